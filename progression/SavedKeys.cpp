/*
 * Tells from the spelling of a key alone which type its stored value must have. TypeOf tries whole
 * names first, then prefixes with a free tail, then fixed names followed by a bounded decimal, and
 * returns at the first match. The tables hold the names, while the number ranges stand in TypeOf's
 * conditions. No stored value is read here and no state is kept.
 */
#include "progression/SavedKeys.h"

#include <array>
#include <string_view>

#include "progression/TeamData.h"

namespace SavedKeys {

namespace {
using Type = engine::PrefStore::Type;

// `digits` is a decimal from `lo` to `hi` written as the game writes it (no sign, no leading zero).
bool DecimalIn(std::string_view digits, int lo, int hi) {
    // The three-digit cap keeps v below 1000, so the sum cannot overflow. "0" passes but "07" does
    // not, which leaves one accepted spelling per number.
    if (digits.empty() || digits.size() > 3 || (digits.size() > 1 && digits[0] == '0')) return false;
    int v = 0;
    for (char c : digits) {
        if (c < '0' || c > '9') return false;
        v = v * 10 + (c - '0');
    }
    return v >= lo && v <= hi;
}

// substr clamps to the length of `s`, so a key shorter than the prefix compares unequal instead of
// throwing.
bool StartsWith(std::string_view s, std::string_view prefix) { return s.substr(0, prefix.size()) == prefix; }

constexpr int kSeasons = 16;
constexpr std::string_view kFixedInts[] = {"sound_state",          "sfx_state",         "commentry_state",
                                           "first_power_up_intro", "lastSelectedTeam",  "OldPrefChecked",
                                           "TournamentStarted",    "coach_hints_done",  "coach_hints_balls",
                                           "input_offset_ms",      "interstitial_count"};
// The records and the daily chase's days: every key under these prefixes is an integer.
constexpr std::string_view kIntPrefixes[] = {"record_", "daily_"};
constexpr std::string_view kSeasonInts[] = {
    "plTournamentWonTeam",  "plTournamentFinishState", "plTournamentWon",        "LastLeagueMatchIndex",
    "updatedIndex",         "NextChaseStage",          "NextChaseBallToFace",    "NextChaseRunsToMake",
    "NextChaseCurrentBall", "NextChaseCurrentRun",     "NextChaseCurrentWicket", "NextChaseFirstInnings",
    "NextChaseOppRun",      "NextChaseOppBall",        "NextChaseOppWicket"};
constexpr std::string_view kKnockOuts[] = {"Q1Teams", "E1Teams", "Q2Teams", "FinalTeams"};
constexpr std::string_view kStandingInts[] = {"MatchPlayed", "MatchWon", "MatchLost", "TotalPoint"};
}  // namespace

std::optional<Type> TypeOf(const std::string& key) {
    const std::string_view k = key;
    for (std::string_view f : kFixedInts)
        if (k == f) return Type::Int;
    // The size test refuses the bare prefix: "daily_" alone is not a known key.
    for (std::string_view prefix : kIntPrefixes)
        if (StartsWith(k, prefix) && k.size() > prefix.size()) return Type::Int;
    if (k == "application_identifier" || k == "legacy_prefs_root" || k == "pending_tournament_result")
        return Type::String;
    // Each substr offset is the length of the prefix tested beside it, so the two must change
    // together. 4 to 13 are the ten history keys that ProfileManager::HistoryKey makes from index
    // + 4.
    if (StartsWith(k, "PW_Count_") && DecimalIn(k.substr(9), 0, 10)) return Type::Int;
    if (StartsWith(k, "data_") && DecimalIn(k.substr(5), 4, 13)) return Type::Int;
    if (StartsWith(k, "TournamentTeamStarted") && DecimalIn(k.substr(21), 0, kSeasons - 1)) return Type::Int;
    // One name may begin another without harm: "plTournamentWonTeam3" cannot pass as
    // "plTournamentWon", because the tail "Team3" is not a decimal.
    for (std::string_view name : kSeasonInts)
        if (StartsWith(k, name) && DecimalIn(k.substr(name.size()), 0, kSeasons - 1)) return Type::Int;
    // A single 0 or 1 stands between the stage and the season number, so "Q1Teams112" splits into
    // "Q1Teams", 1 and 12. The size test comes first to make sure both parts exist.
    for (std::string_view stage : kKnockOuts)
        if (StartsWith(k, stage) && k.size() > stage.size() + 1 && (k[stage.size()] == '0' || k[stage.size()] == '1') &&
            DecimalIn(k.substr(stage.size() + 1), 0, kSeasons - 1))
            return Type::Int;
    for (int team = 0; team < kSeasons; ++team) {
        const std::string& shortName = TeamData::TeamShortNameList[size_t(team)];
        // After the short name come a field and a season: "MIMatchWon3" is an Int and "MIAvgRR3" a
        // Float.
        if (!StartsWith(k, shortName)) continue;
        const std::string_view rest = k.substr(shortName.size());
        for (std::string_view field : kStandingInts)
            if (StartsWith(rest, field) && DecimalIn(rest.substr(field.size()), 0, kSeasons - 1)) return Type::Int;
        if (StartsWith(rest, "AvgRR") && DecimalIn(rest.substr(5), 0, kSeasons - 1)) return Type::Float;
    }
    return std::nullopt;
}

}  // namespace SavedKeys
