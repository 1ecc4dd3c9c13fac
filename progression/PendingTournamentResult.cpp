/*
 * Keeps one tournament result in the preference store as JSON until it is booked into its season.
 * Save records the stage the season had reached, Read checks the stored fields, and Book hands the
 * result to UpdateResult only while the season still stands at that stage. BookLeftBehind takes
 * the same path at start-up and then resets the challenge.
 */
#include "progression/PendingTournamentResult.h"

#include <nlohmann/json.hpp>

#include "engine/Game.h"
#include "engine/core/Log.h"
#include "engine/prefs/PrefStore.h"
#include "progression/ChallengeRecordJson.h"
#include "progression/IPLTournament.h"

namespace {
engine::PrefStore& Prefs() { return engine::Game::Current().prefs(); }

// An integer entry of `j` within [lo, hi], or nothing.
std::optional<int32_t> IntIn(const nlohmann::json& j, const char* key, int lo, int hi) {
    auto it = j.find(key);
    if (it == j.end() || !it->is_number_integer()) return std::nullopt;
    // Read as 64 bits so the range is tested before narrowing: 4294967296 is refused here, where a
    // direct cast to int32_t would turn it into 0.
    const auto v = it->get<int64_t>();
    if (v < lo || v > hi) return std::nullopt;
    return int32_t(v);
}
}  // namespace

void PendingTournamentResult::Save(const ResultBundle& result, const ChallengeDataBundle& backup) {
    const nlohmann::json j = {{"team", int(result.challengeData.battingTeamId)},
                              {"win", result.isUserWin},
                              {"stage", IPLTournament::GetInstance()->LastLeagueMatchIndex},
                              {"challenge", ChallengeRecordJson(result.challengeData)},
                              {"backup", ChallengeRecordJson(backup)}};
    Prefs().SetString(KEY, j.dump());
    Prefs().Flush();
}

std::optional<PendingTournamentResult::Record> PendingTournamentResult::Read() {
    const std::string text = Prefs().GetString(KEY, "");
    if (text.empty()) return std::nullopt;
    // With exceptions switched off, malformed text gives a discarded value. That is not an object,
    // so the checks below end in nothing being returned.
    const nlohmann::json j = nlohmann::json::parse(text, nullptr, false);
    Record r;
    const auto team = j.is_object() ? IntIn(j, "team", 0, IPLTournament::SEASON_COUNT - 1) : std::nullopt;
    const auto stage = j.is_object() ? IntIn(j, "stage", -1, IPLTournament::STAGE_FINAL) : std::nullopt;
    const auto win = j.is_object() ? j.find("win") : j.end();
    if (!team || !stage || win == j.end() || !win->is_boolean()) {
        engine::Log::Warning(std::string("Pending tournament result does not read as one; dropped: ") + KEY);
        return std::nullopt;
    }
    r.team = *team;
    r.stage = *stage;
    r.win = win->get<bool>();
    return r;
}

void PendingTournamentResult::Clear() {
    if (Prefs().HasKey(KEY)) Prefs().DeleteKey(KEY);
}

bool PendingTournamentResult::Book() {
    const std::optional<Record> r = Read();
    if (!r) {
        // Read returns nothing both for an absent record and for one that fails its checks. A key
        // still present is the second case, and is removed so the next start does not meet it
        // again.
        if (Prefs().HasKey(KEY)) {
            Clear();
            Prefs().Flush();
        }
        return false;
    }
    IPLTournament* tournament = IPLTournament::GetInstance();
    // The season must be loaded before the stage is compared, since LastLeagueMatchIndex belongs
    // to whichever season is loaded.
    if (tournament->tournamentId != r->team || tournament->playingTeamCount == 0) tournament->InitTournament(r->team);
    Clear();
    bool booked = false;
    if (tournament->LastLeagueMatchIndex != r->stage) {
        // The season has moved past the stage the result was saved at: it is booked already.
        engine::Log::Warning("Pending tournament result of team " + std::to_string(r->team) + " is for stage " +
                             std::to_string(r->stage) + ", the season is at " +
                             std::to_string(tournament->LastLeagueMatchIndex) + "; dropped");
    } else {
        // Dropping the record and booking the result reach the file in the same flush.
        tournament->UpdateResult(r->team, r->win);
        booked = true;
    }
    Prefs().Flush();
    return booked;
}

void PendingTournamentResult::BookLeftBehind() {
    if (!Prefs().HasKey(KEY)) return;
    if (Book()) engine::Log::Info("Booked the tournament result left pending by the last run");
    // Reached whether Book booked the record or dropped it; only an absent key leaves the
    // challenge as it was.
    ChallengeManager::GetInstance()->ResetChallengeData();
}
