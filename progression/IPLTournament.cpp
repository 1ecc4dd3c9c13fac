/*
 * Plays one tournament season per team: a fixed list of league fixtures, then knock-outs, with the
 * matches of other teams decided by random draws. InitTournament loads and checks the saved
 * season, simulates up to the player's next match and prepares its chase. UpdateResult takes the
 * result, simulates on and prepares the next match, until SaveWinner closes the season.
 * LastLeagueMatchIndex remembers the player's last stage and the saved updatedIndex the last one
 * counted. Memory holds the standings and pairs of one season at a time, saved under keys that end
 * in its team number.
 */
#include "progression/IPLTournament.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/prefs/PrefStore.h"
#include "progression/ChallengeManager.h"

namespace {

// The franchise fixtures in playing order; the national league adds 8 to every entry.
constexpr int kFixtures[IPLTournament::LEAGUE_MATCH_COUNT][2] = {
    {1, 2}, {5, 4}, {0, 3}, {7, 6}, {2, 0}, {6, 4}, {7, 1}, {3, 5}, {1, 4}, {0, 7}, {3, 6}, {5, 2}, {0, 4}, {1, 3},
    {6, 0}, {5, 7}, {2, 6}, {0, 5}, {3, 4}, {7, 2}, {6, 1}, {4, 5}, {1, 7}, {3, 2}, {7, 5}, {4, 0}, {2, 1}, {6, 7},
    {3, 0}, {2, 4}, {3, 1}, {4, 6}, {0, 2}, {5, 1}, {2, 3}, {7, 4}, {1, 0}, {5, 6}, {7, 3}, {6, 5}, {0, 1}, {4, 7},
    {6, 2}, {5, 0}, {4, 3}, {2, 7}, {1, 6}, {5, 3}, {0, 6}, {1, 5}, {3, 7}, {4, 2}, {6, 3}, {7, 0}, {4, 1}, {2, 5},
};

// The key prefixes that a reset clears; they must match the names used in LoadSeason and
// WriteKoStage.
constexpr const char* kKoStages[4] = {"Q1Teams", "E1Teams", "Q2Teams", "FinalTeams"};

// The saved chase of the player's next match: its stage, then each count with the range a chase can
// hold (a value outside it means the chase is drawn again).
constexpr const char* kChaseStageKey = "NextChaseStage";
// Ties a saved key to the field it fills and its allowed range. SavedChase, SaveChase and
// ClearSavedChase walk the same list, so a field added there is saved, checked and cleared
// together with the others.
struct ChaseField {
    const char* key;
    int32_t ChallengeDataBundle::*field;
    int lo, hi;
};
constexpr ChaseField kChaseFields[] = {
    {"NextChaseBallToFace", &ChallengeDataBundle::ballToFace, 1, 120},
    {"NextChaseRunsToMake", &ChallengeDataBundle::runsToMake, 0, 1000},
    {"NextChaseCurrentBall", &ChallengeDataBundle::currentBall, 0, 119},
    {"NextChaseCurrentRun", &ChallengeDataBundle::currentRun, 0, 1000},
    {"NextChaseCurrentWicket", &ChallengeDataBundle::currentWicket, 0, 9},
    {"NextChaseOppRun", &ChallengeDataBundle::oppRun, 0, 10000},
    {"NextChaseOppBall", &ChallengeDataBundle::oppBall, 0, 120},
    {"NextChaseOppWicket", &ChallengeDataBundle::oppWicket, 0, 10},
};
constexpr const char* kChaseFirstInningsKey = "NextChaseFirstInnings";

engine::PrefStore& Prefs() { return engine::Game::Current().prefs(); }

TEAM_IDS Team(int id) { return static_cast<TEAM_IDS>(id); }
int Id(TEAM_IDS team) { return static_cast<int>(team); }

}  // namespace

// Builds both leagues from one table: the pair {5, 4} becomes teams 13 and 12 in the national
// league. No season is loaded yet; InitTournament picks the league that the team plays in.
IPLTournament::IPLTournament() {
    for (int row = 0; row < LEAGUE_MATCH_COUNT; ++row) {
        LeagueMatchesIPL[row] = {Team(kFixtures[row][0]), Team(kFixtures[row][1])};
        LeagueMatchesCountry[row] = {Team(kFixtures[row][0] + 8), Team(kFixtures[row][1] + 8)};
    }
    LeagueMatches = LeagueMatchesIPL;

    engine::PrefStore& prefs = Prefs();
    for (int n = 0; n < SEASON_COUNT; ++n) {
        const std::string key = "TournamentTeamStarted" + std::to_string(n);
        const int started = prefs.GetInt(key, 0);
        if (started == 0) prefs.SetInt(key, 1);
        // Keeps the value as it was read, so on the very first start this holds 0 while the saved
        // key already says 1.
        TournamentTeamStarted[n] = started;
    }
    TournamentLastTeamSel = prefs.GetInt("TournamentStarted", -1);
}

// Slots run from 0 to 7 within a league, and a season team of 8 or more means the national one:
// slot 3 is team 3 or team 11.
TEAM_IDS IPLTournament::SlotTeam(int32_t team, int slot) { return Team(team < 8 ? slot : slot + 8); }

// The short name tells whose standing it is and the trailing number whose season, so a team has a
// separate row in each season of its league.
std::string IPLTournament::StandingKey(int32_t team, int slot, const char* field) {
    return TeamData::TeamShortNameList[Id(SlotTeam(team, slot))] + field + std::to_string(team);
}

// The place is 0 or 1, a single digit, which keeps the key unambiguous: place 1 in the season of
// team 12 ends in 112.
std::string IPLTournament::KoKey(const char* stage, int i, int32_t team) {
    return stage + std::to_string(i) + std::to_string(team);
}

std::string IPLTournament::SeasonKey(const char* name, int32_t team) { return name + std::to_string(team); }

// Finds the first row after `p` with the player's team, or gives STAGE_Q1 when none is left. A
// negative `p` starts at row 0, and a large one is capped before 1 is added, so the sum cannot
// overflow. For team 0 the rows are 2, 4, 9 and so on.
int IPLTournament::NextLeagueMatch(int p) const {
    const int from = p < 0 ? 0 : std::min(p, LEAGUE_MATCH_COUNT - 1) + 1;
    for (int row = from; row < LEAGUE_MATCH_COUNT; ++row) {
        if (InPair(LeagueMatches[row], teamId)) return row;
    }
    return STAGE_Q1;
}

// Searched from the final backwards, because a team that moves on keeps its place in the earlier
// pairs. A team in no pair gives -1.
int IPLTournament::LatestKnockOutStage() const {
    if (InPair(FinalTeams, teamId)) return STAGE_FINAL;
    if (InPair(Q2Teams, teamId)) return STAGE_Q2;
    if (InPair(E1Teams, teamId)) return STAGE_E1;
    if (InPair(Q1Teams, teamId)) return STAGE_Q1;
    return -1;
}

// Once the league rows are used up the answer is at least STAGE_Q1, even for a team that stands in
// no pair.
int IPLTournament::NextMatch(int p) const {
    const int q = NextLeagueMatch(p);
    if (q < STAGE_Q1) return q;
    return std::max(LatestKnockOutStage(), static_cast<int>(STAGE_Q1));
}

const IPLTournament::Pair& IPLTournament::StagePair(int stage) const {
    switch (stage) {
        case STAGE_Q1: return Q1Teams;
        case STAGE_E1: return E1Teams;
        case STAGE_Q2: return Q2Teams;
        default: return FinalTeams;
    }
}

int IPLTournament::Draw() { return engine::Game::Current().random().Range(0, 100); }

// `x` is averaged into both sides: with AvgRR at 0.4 for each and `x` at 1.0, the winner goes to
// 0.7 and the loser to -0.3. As `x` is at most 1.5, AvgRR stays within 1.5 either way.
// SeasonProblem checks that limit, and that wins and losses add up to the matches played and
// points are twice the wins, so a change here must be matched there.
void IPLTournament::ApplyResult(TEAM_IDS winner, TEAM_IDS loser, float x) {
    const int w = SlotOf(winner);
    const int l = SlotOf(loser);
    MatchPlayed[w] += 1;
    MatchWon[w] += 1;
    TotalPoint[w] += 2;
    AvgRR[w] = (x + AvgRR[w]) * 0.5f;
    MatchPlayed[l] += 1;
    MatchLost[l] += 1;
    AvgRR[l] = (AvgRR[l] - x) * 0.5f;
}

// Each simulated match takes two draws, the winner first and then the margin; changing their order
// changes the seasons that a given random state produces.
void IPLTournament::SimulateMatch(int row) {
    const int r = Draw();
    const float x = engine::Game::Current().random().Range(0.01f, 1.5f);
    const Pair& match = LeagueMatches[row];
    if (r < 50) ApplyResult(match[0], match[1], x);
    else ApplyResult(match[1], match[0], x);
}

// Both ends are included. Rows outside the table are left out, and a range that ends before it
// starts does nothing.
void IPLTournament::SimulateRange(int from, int to) {
    for (int row = std::max(from, 0); row <= to && row < LEAGUE_MATCH_COUNT; ++row) SimulateMatch(row);
}

// Reads by tournamentId, which must be set first. Missing keys give a season not yet played: zeros
// in the standings, and -1 for the last match and for each undecided place.
void IPLTournament::LoadSeason() {
    const engine::PrefStore& prefs = Prefs();
    const int32_t tag = tournamentId;
    for (int slot = 0; slot < LEAGUE_TEAM_COUNT; ++slot) {
        MatchPlayed[slot] = prefs.GetInt(StandingKey(tag, slot, "MatchPlayed"), 0);
        MatchWon[slot] = prefs.GetInt(StandingKey(tag, slot, "MatchWon"), 0);
        MatchLost[slot] = prefs.GetInt(StandingKey(tag, slot, "MatchLost"), 0);
        TotalPoint[slot] = prefs.GetInt(StandingKey(tag, slot, "TotalPoint"), 0);
        AvgRR[slot] = prefs.GetFloat(StandingKey(tag, slot, "AvgRR"), 0.0f);
    }
    for (int i = 0; i < 2; ++i) {
        Q1Teams[i] = Team(prefs.GetInt(KoKey("Q1Teams", i, tag), -1));
        E1Teams[i] = Team(prefs.GetInt(KoKey("E1Teams", i, tag), -1));
        Q2Teams[i] = Team(prefs.GetInt(KoKey("Q2Teams", i, tag), -1));
        FinalTeams[i] = Team(prefs.GetInt(KoKey("FinalTeams", i, tag), -1));
    }
    LastLeagueMatchIndex = prefs.GetInt(SeasonKey("LastLeagueMatchIndex", tag), -1);
}

// Teams 0 to 7 belong to seasons of teams below 8, and 8 to 15 to the others.
bool IPLTournament::IsLeagueTeam(int32_t team, int id) const {
    const int first = team < 8 ? 0 : 8;
    return id >= first && id < first + LEAGUE_TEAM_COUNT;
}

// Checks the members that LoadSeason filled as well as keys it does not load, so LoadSeason must
// run first. Returns the first value that does not fit, with its key, or an empty string.
std::string IPLTournament::SeasonProblem(int32_t team) const {
    const engine::PrefStore& prefs = Prefs();
    // Whole numbers are shown without decimals, 15 rather than 15.000000. The size limit keeps the
    // conversion to long long in range.
    auto bad = [](const std::string& key, double v) {
        std::string text = std::to_string(v);
        if (v == std::floor(v) && std::fabs(v) < 1e15) text = std::to_string(static_cast<long long>(v));
        return key + " = " + text;
    };
    for (const char* name : {"updatedIndex", "LastLeagueMatchIndex"}) {
        const int v = prefs.GetInt(SeasonKey(name, team), -1);
        if (v < -1 || v > STAGE_FINAL) return bad(SeasonKey(name, team), v);
    }
    if (const int v = prefs.GetInt(SeasonKey("plTournamentWon", team), 0); v != 0 && v != 1)
        return bad(SeasonKey("plTournamentWon", team), v);
    if (const std::string key = SeasonKey("plTournamentWonTeam", team);
        prefs.HasKey(key) && !IsLeagueTeam(team, prefs.GetInt(key)))
        return bad(key, prefs.GetInt(key));
    if (const std::string key = SeasonKey("plTournamentFinishState", team); prefs.HasKey(key)) {
        const int v = prefs.GetInt(key, -1);
        if (v < static_cast<int>(FINISH_STATE::LEAGUE_STAGE) || v > static_cast<int>(FINISH_STATE::CHAMPION))
            return bad(key, v);
    }
    for (int slot = 0; slot < LEAGUE_TEAM_COUNT; ++slot) {
        // Widened to 64 bits, since adding or doubling arbitrary saved numbers could overflow 32.
        const int64_t played = MatchPlayed[slot], won = MatchWon[slot], lost = MatchLost[slot];
        const std::string name = TeamData::TeamShortNameList[Id(SlotTeam(team, slot))];
        const std::string tag = std::to_string(team);
        // Each team stands in exactly 14 rows of the fixture table.
        if (played < 0 || played > 14) return bad(name + "MatchPlayed" + tag, double(played));
        if (won < 0 || lost < 0 || won + lost != played)
            return bad(name + "MatchWon" + tag, double(won)) + " and " + bad(name + "MatchLost" + tag, double(lost)) +
                   " do not add up to " + std::to_string(played) + " played";
        if (int64_t(TotalPoint[slot]) != 2 * won)
            return bad(name + "TotalPoint" + tag, TotalPoint[slot]) + " is not twice the wins";
        // Written as a negated comparison so that NaN, for which `<=` is false, is reported too.
        if (!(std::fabs(AvgRR[slot]) <= 1.5f)) return bad(name + "AvgRR" + tag, AvgRR[slot]);
    }
    const std::pair<const char*, const Pair*> pairs[] = {
        {"Q1Teams", &Q1Teams}, {"E1Teams", &E1Teams}, {"Q2Teams", &Q2Teams}, {"FinalTeams", &FinalTeams}};
    for (const auto& [stage, pair] : pairs)
        for (int i = 0; i < 2; ++i) {
            const int id = Id((*pair)[i]);
            if (id != Id(TEAM_IDS::NONE) && !IsLeagueTeam(team, id)) return bad(KoKey(stage, i, team), id);
        }
    return {};
}

// The copy must be taken before the reset overwrites the saved values. The reset leaves the
// standings and pairs in memory alone, so the season is loaded again before the flush.
void IPLTournament::RestartDamagedSeason(int32_t team, const std::string& problem) {
    engine::PrefStore& prefs = Prefs();
    const std::string aside = prefs.KeepCopyAside();
    engine::Log::Error("Tournament: the saved season of " + TeamData::TeamShortNameList[team] + " is damaged (" +
                       problem + "); the season starts again" +
                       (aside.empty() ? std::string() : ", and the save as it was is kept as " + aside));
    ResetTournamentForTeam(team);
    // Reset keeps a season's winner and finish; damaged ones go too.
    if (const std::string key = SeasonKey("plTournamentWonTeam", team);
        prefs.HasKey(key) && !IsLeagueTeam(team, prefs.GetInt(key)))
        prefs.DeleteKey(key);
    if (const std::string key = SeasonKey("plTournamentFinishState", team); prefs.HasKey(key)) {
        const int v = prefs.GetInt(key, -1);
        if (v < static_cast<int>(FINISH_STATE::LEAGUE_STAGE) || v > static_cast<int>(FINISH_STATE::CHAMPION))
            prefs.DeleteKey(key);
    }
    LoadSeason();
    prefs.Flush();
}

// Gives back the chase saved for this stage, or nothing when it belongs to another stage or fails
// a check; PrepareMatch then draws a new one. The teams are not saved but taken from `match`, with
// the player's team batting whichever place it has in the pair.
std::optional<ChallengeDataBundle> IPLTournament::SavedChase(int stage, const Pair& match) const {
    const engine::PrefStore& prefs = Prefs();
    const std::string tag = std::to_string(tournamentId);
    if (prefs.GetInt(kChaseStageKey + tag, -1) != stage) return std::nullopt;
    ChallengeDataBundle chase;
    for (const ChaseField& f : kChaseFields) {
        // A missing key reads as one below the lowest allowed value, so it is refused just like a
        // damaged one.
        const int v = prefs.GetInt(f.key + tag, f.lo - 1);
        if (v < f.lo || v > f.hi) {
            engine::Log::Warning("Tournament: the saved chase has " + std::string(f.key) + tag + " = " +
                                 std::to_string(v) + "; a new chase is drawn");
            return std::nullopt;
        }
        chase.*f.field = v;
    }
    const int first = prefs.GetInt(kChaseFirstInningsKey + tag, -1);
    // Balls faced and balls left share an innings of 120: 90 and 30 pass, 90 and 40 do not.
    if ((first != 0 && first != 1) || chase.ballToFace + chase.currentBall > 120) {
        engine::Log::Warning("Tournament: the saved chase does not read as a chase; a new chase is drawn");
        return std::nullopt;
    }
    chase.isFirstInnings = first == 1;
    chase.battingTeamId = match[0] == teamId ? match[0] : match[1];
    chase.bowlingTeamId = match[0] == teamId ? match[1] : match[0];
    chase.isTournament = true;
    chase.isComplete = false;
    chase.challengeID = MATCH_TYPE::IPL;
    return chase;
}

// Does not flush. The caller does, once the counts and the stage they belong to are all set.
void IPLTournament::SaveChase(int stage, const ChallengeDataBundle& chase) {
    engine::PrefStore& prefs = Prefs();
    const std::string tag = std::to_string(tournamentId);
    for (const ChaseField& f : kChaseFields) prefs.SetInt(f.key + tag, chase.*f.field);
    prefs.SetInt(kChaseFirstInningsKey + tag, chase.isFirstInnings ? 1 : 0);
    prefs.SetInt(kChaseStageKey + tag, stage);
}

// A restarted season reaches the same stages again; without this, SavedChase would hand it the
// chase of the season before.
void IPLTournament::ClearSavedChase(int32_t team) {
    engine::PrefStore& prefs = Prefs();
    const std::string tag = std::to_string(team);
    prefs.DeleteKey(kChaseStageKey + tag);
    for (const ChaseField& f : kChaseFields) prefs.DeleteKey(f.key + tag);
    prefs.DeleteKey(kChaseFirstInningsKey + tag);
}

// `team` must be the loaded season, as the values come from memory. Nothing is flushed here.
void IPLTournament::WriteStandings(int32_t team) {
    engine::PrefStore& prefs = Prefs();
    for (int slot = 0; slot < LEAGUE_TEAM_COUNT; ++slot) {
        prefs.SetInt(StandingKey(team, slot, "MatchPlayed"), MatchPlayed[slot]);
        prefs.SetInt(StandingKey(team, slot, "MatchWon"), MatchWon[slot]);
        prefs.SetInt(StandingKey(team, slot, "MatchLost"), MatchLost[slot]);
        prefs.SetInt(StandingKey(team, slot, "TotalPoint"), TotalPoint[slot]);
        prefs.SetFloat(StandingKey(team, slot, "AvgRR"), AvgRR[slot]);
    }
}

// The names come from the loaded season and the key ending from `tid`, so both must mean the same
// season. The flush also carries preferences set earlier, which UpdateResult relies on.
void IPLTournament::SaveLeagueData(const std::string& tid) {
    engine::PrefStore& prefs = Prefs();
    for (int slot = 0; slot < LEAGUE_TEAM_COUNT; ++slot) {
        const std::string& name = TeamData::TeamShortNameList[Id(SlotTeam(tournamentId, slot))];
        prefs.SetInt(name + "MatchPlayed" + tid, MatchPlayed[slot]);
        prefs.SetInt(name + "MatchWon" + tid, MatchWon[slot]);
        prefs.SetInt(name + "MatchLost" + tid, MatchLost[slot]);
        prefs.SetInt(name + "TotalPoint" + tid, TotalPoint[slot]);
        prefs.SetFloat(name + "AvgRR" + tid, AvgRR[slot]);
    }
    prefs.Flush();
}

// Kept apart from the flush so that UpdateResult can set the pairs before SaveLeagueData flushes.
void IPLTournament::WriteKoStage(int32_t team) {
    engine::PrefStore& prefs = Prefs();
    for (int i = 0; i < 2; ++i) {
        prefs.SetInt(KoKey("Q1Teams", i, team), Id(Q1Teams[i]));
        prefs.SetInt(KoKey("E1Teams", i, team), Id(E1Teams[i]));
        prefs.SetInt(KoKey("Q2Teams", i, team), Id(Q2Teams[i]));
        prefs.SetInt(KoKey("FinalTeams", i, team), Id(FinalTeams[i]));
    }
}

void IPLTournament::SaveKoStageData(int32_t team) {
    WriteKoStage(team);
    Prefs().Flush();
}

// The won flag set here is what makes UpdateResult refuse further results. Nothing is flushed.
void IPLTournament::SaveWinner(TEAM_IDS winner, FINISH_STATE finish) {
    engine::PrefStore& prefs = Prefs();
    prefs.SetInt(SeasonKey("plTournamentWonTeam", tournamentId), Id(winner));
    isCompletePlaying = true;
    prefs.SetInt(SeasonKey("plTournamentWon", tournamentId), 1);
    prefs.SetInt(SeasonKey("plTournamentFinishState", tournamentId), static_cast<int>(finish));
}

// Makes the chase of a league row or knock-out stage the active one, reusing the saved chase so
// that a restart offers the same. STAGE_LEAGUE_OUT has no match, so the chase already held in
// tournamentChallenge becomes active again.
void IPLTournament::PrepareMatch(int stage) {
    ChallengeManager* challenges = ChallengeManager::GetInstance();
    if (stage < STAGE_LEAGUE_OUT) {
        const Pair match = stage < STAGE_Q1 ? LeagueMatches[stage] : StagePair(stage);
        if (std::optional<ChallengeDataBundle> saved = SavedChase(stage, match)) {
            challenges->tournamentChallenge = *saved;
        } else {
            // The share of the season already behind the player, which the generator takes as a
            // value from 0 up: row 0 gives 0 and row 2 about 0.034.
            const float completion = static_cast<float>(stage) / 59.0f;
            challenges->tournamentChallenge =
                challenges->CreateNewChallenge(completion, match[0], match[1], MATCH_TYPE::IPL, teamId);
            // The chase is on disk before it is shown, so leaving the game cannot draw another.
            SaveChase(stage, challenges->tournamentChallenge);
            Prefs().Flush();
        }
    }
    challenges->SetCurActiveChallenge(challenges->tournamentChallenge);
}

// The team and tournamentId are set before anything is read, because the keys depend on them, and
// playingTeamCount tells UpdateResult that a season is loaded. A new season of team 0 has its
// first match in row 2, so rows 0 and 1 are simulated, 1 is saved as the counted index and row 2
// is prepared.
void IPLTournament::InitTournament(int32_t team) {
    if (!IsSeasonTeam(team)) {
        engine::Log::Warning("Tournament: no season for team " + std::to_string(team) + "; nothing loaded");
        return;
    }
    engine::PrefStore& prefs = Prefs();
    teamId = Team(team);
    LeagueMatches = team < 8 ? LeagueMatchesIPL : LeagueMatchesCountry;
    playingTeamCount = LEAGUE_TEAM_COUNT;
    tournamentId = team;
    TournamentTeamStarted[team] = 1;
    TournamentLastTeamSel = team;

    // Saved values are outside data: a season no league can produce starts again.
    LoadSeason();
    if (const std::string problem = SeasonProblem(team); !problem.empty()) RestartDamagedSeason(team, problem);

    const std::string wonKey = SeasonKey("plTournamentWon", team);
    const std::string updatedKey = SeasonKey("updatedIndex", team);
    isCompletePlaying = prefs.GetInt(wonKey, 0) == 1;
    const int updated = prefs.GetInt(updatedKey, -1);
    // A counted index past STAGE_Q2 means the season is over, so the won flag is brought in line
    // with it.
    if (updated > STAGE_Q2) {
        isCompletePlaying = true;
        prefs.SetInt(wonKey, 1);
    }

    int q = NextLeagueMatch(LastLeagueMatchIndex);
    // Compared as `updated + 1 < q` would be, without overflow on a damaged saved value.
    if (updated < q - 1 && updated < STAGE_Q1 - 1) SimulateRange(updated + 1, q - 1);
    // Every row before the player's match is now counted. On the next start `updated` equals q -
    // 1, so nothing is simulated twice.
    if (updated < STAGE_Q1) prefs.SetInt(updatedKey, q - 1);
    if (q > 55) q = std::max(LatestKnockOutStage(), static_cast<int>(STAGE_Q1));

    WriteStandings(team);
    PrepareMatch(q);
}

// Takes the player's result for the prepared match, plays the other matches up to the player's
// next one and prepares that. False means that the result was ignored or that it ended the season
// in the knock-outs. True also comes back when the player has just gone out in the league;
// isCompletePlaying is set then.
bool IPLTournament::UpdateResult(int32_t team, bool win) {
    if (!IsSeasonTeam(team)) {
        engine::Log::Warning("Tournament: no season for team " + std::to_string(team) + "; result ignored");
        return false;
    }
    // The standings in memory belong to the season loaded last; a result for any other season would
    // write them under that season's keys.
    if (playingTeamCount == 0 || team != tournamentId) {
        engine::Log::Warning("Tournament: the season of team " + std::to_string(team) +
                             " is not the one loaded; result ignored");
        return false;
    }
    engine::PrefStore& prefs = Prefs();
    const std::string wonKey = SeasonKey("plTournamentWon", team);
    const std::string updatedKey = SeasonKey("updatedIndex", team);

    // A finished season takes no more results. A season decided by its final keeps the stage of the
    // final as its counted index, so the won flag tells it apart.
    const int u = prefs.GetInt(updatedKey, -1);
    if (u > STAGE_Q2 || prefs.GetInt(wonKey, 0) == 1) {
        isCompletePlaying = true;
        prefs.SetInt(wonKey, 1);
        return false;
    }

    const TEAM_IDS me = teamId;
    // Found before LastLeagueMatchIndex moves on, because the search starts from it. Once a
    // knock-out stage is stored there, NextLeagueMatch finds no more rows and the pairs alone
    // decide the stage.
    const int j = NextMatch(LastLeagueMatchIndex);
    const TEAM_IDS opp = Other(j < STAGE_Q1 ? LeagueMatches[j] : StagePair(j), me);
    LastLeagueMatchIndex = j;
    prefs.SetInt(SeasonKey("LastLeagueMatchIndex", team), j);
    engine::Random& random = engine::Game::Current().random();
    const float x = random.Range(0.01f, 1.5f);

    if (j < STAGE_Q1) {
        if (win) ApplyResult(me, opp, x);
        else ApplyResult(opp, me, x);
    }
    // The counted index with the match just played. In the league this is row `j` itself, since
    // the index was left right before it.
    int s = u + 1;

    switch (j) {
        // A win puts the player in the final, so the rest of Q2Teams and its winner are drawn at
        // once. After a loss the player stands in Q2Teams against a side drawn from E1Teams, and
        // LatestKnockOutStage finds STAGE_Q2 next.
        case STAGE_Q1: {
            const int r = Draw();
            if (win) {
                FinalTeams[0] = me;
                Q2Teams[0] = opp;
                Q2Teams[1] = r < 51 ? E1Teams[1] : E1Teams[0];
                const int r2 = Draw();
                FinalTeams[1] = r2 < 51 ? Q2Teams[1] : Q2Teams[0];
                s = STAGE_Q2;
            } else {
                FinalTeams[0] = opp;
                Q2Teams[0] = me;
                Q2Teams[1] = r < 51 ? E1Teams[1] : E1Teams[0];
                s = STAGE_E1;
            }
            break;
        }
        // The player was not in Q1Teams, so a draw settles that pair: one side goes to the final
        // and the other into Q2Teams. After a loss the remaining matches are drawn too, and the
        // season ends here.
        case STAGE_E1: {
            Q2Teams[1] = win ? me : opp;
            if (Draw() < 50) {
                Q2Teams[0] = Q1Teams[0];
                FinalTeams[0] = Q1Teams[1];
            } else {
                Q2Teams[0] = Q1Teams[1];
                FinalTeams[0] = Q1Teams[0];
            }
            if (win) {
                s = STAGE_Q2;
                break;
            }
            FinalTeams[1] = Draw() >= 50 ? Q2Teams[1] : Q2Teams[0];
            const TEAM_IDS winner = Draw() < 50 ? FinalTeams[1] : FinalTeams[0];
            SaveWinner(winner, FINISH_STATE::E1_LOST);
            prefs.SetInt(updatedKey, STAGE_FINAL);
            SaveKoStageData(team);
            return false;
        }
        case STAGE_Q2: {
            // After a loss this value stays and closes the season. After a win it is replaced by q
            // - 1 further down, which leaves the final still to be played.
            prefs.SetInt(updatedKey, STAGE_FINAL);
            if (win) {
                FinalTeams[1] = me;
                s = STAGE_FINAL;
                break;
            }
            FinalTeams[1] = opp;
            const TEAM_IDS winner = Draw() < 50 ? FinalTeams[1] : FinalTeams[0];
            SaveWinner(winner, FINISH_STATE::Q2_LOST);
            SaveKoStageData(team);
            return false;
        }
        case STAGE_FINAL:
            SaveWinner(win ? me : opp, win ? FINISH_STATE::CHAMPION : FINISH_STATE::RUNNER_UP);
            return false;
        default: break;
    }

    int q = NextLeagueMatch(LastLeagueMatchIndex);
    const bool leagueDone = q > 55;
    // Plays the rows between the player's match and the next one. For team 0 after row 2, `s` is 2
    // and `q` is 4, so only row 3 runs; after its last row, 53, the league is finished with rows
    // 54 and 55.
    if (s + 1 < q && s + 1 < STAGE_Q1) SimulateRange(s + 1, std::min(q - 1, 55));

    if (leagueDone) {
        // Fills the pairs once, when the league has just ended; later knock-out results must not
        // overwrite them. It has to follow the simulation above, because the order needs complete
        // standings.
        if (s < STAGE_Q1 && (Q1Teams[0] == TEAM_IDS::NONE || E1Teams[0] == TEAM_IDS::NONE)) {
            const std::vector<TEAM_IDS> order = GetLeagueTeamOrder();
            Q1Teams = {order[0], order[1]};
            E1Teams = {order[2], order[3]};
        }
        q = LatestKnockOutStage();
        if (q < 0) {
            // Out in the league: the knock-outs are decided without the player.
            if (Draw() < 50) {
                FinalTeams[0] = Q1Teams[0];
                Q2Teams[0] = Q1Teams[1];
            } else {
                FinalTeams[0] = Q1Teams[1];
                Q2Teams[0] = Q1Teams[0];
            }
            Q2Teams[1] = Draw() >= 50 ? E1Teams[1] : E1Teams[0];
            FinalTeams[1] = Draw() >= 50 ? Q2Teams[1] : Q2Teams[0];
            const TEAM_IDS winner = Draw() < 50 ? FinalTeams[1] : FinalTeams[0];
            SaveWinner(winner, FINISH_STATE::LEAGUE_STAGE);
            // PrepareMatch draws no chase for this stage, and the index saved below from it marks
            // the league and knock-outs as counted.
            q = STAGE_LEAGUE_OUT;
        }
    }

    // The counted index goes out with the standings it counts and the knock-out pairs drawn from them,
    // in one flush: a flush holding the new standings and the old index would count these results
    // again on the next start, and one holding a finished league without its pairs would end the
    // season with no knock-outs.
    prefs.SetInt(updatedKey, q - 1);
    WriteKoStage(team);
    SaveLeagueData(std::to_string(team));
    SaveKoStageData(team);
    PrepareMatch(q);
    return true;
}

// Best team first: more wins, then the higher AvgRR, then the lower slot, since a later slot must
// be strictly better to take over. Nine wins at 0.2 come before eight at 1.1. Points are twice the
// wins and would give the same order. The list is empty while playingTeamCount is 0.
std::vector<TEAM_IDS> IPLTournament::GetLeagueTeamOrder() const {
    std::vector<TEAM_IDS> order;
    std::array<bool, LEAGUE_TEAM_COUNT> picked{};
    // With no more rounds than slots, each round still finds one not picked, so `best` does not
    // stay at -1 when it is used as an index.
    const int count = std::clamp(static_cast<int>(playingTeamCount), 0, static_cast<int>(LEAGUE_TEAM_COUNT));
    for (int n = 0; n < count; ++n) {
        int best = -1;
        for (int slot = 0; slot < LEAGUE_TEAM_COUNT; ++slot) {
            if (picked[slot]) continue;
            if (best < 0 || MatchWon[slot] > MatchWon[best] ||
                (MatchWon[slot] == MatchWon[best] && AvgRR[slot] > AvgRR[best])) {
                best = slot;
            }
        }
        picked[best] = true;
        order.push_back(SlotTeam(tournamentId, best));
    }
    return order;
}

// Works on the preferences: the standings and pairs in memory keep their values until LoadSeason
// runs, and flushing is left to the caller.
void IPLTournament::ResetTournamentForTeam(int32_t team) {
    if (!IsSeasonTeam(team)) {
        engine::Log::Warning("Tournament: no season for team " + std::to_string(team) + "; nothing reset");
        return;
    }
    engine::PrefStore& prefs = Prefs();
    // The standings keys carry the short names of the league that `team` plays in.
    for (int slot = 0; slot < LEAGUE_TEAM_COUNT; ++slot) {
        prefs.SetInt(StandingKey(team, slot, "MatchPlayed"), 0);
        prefs.SetInt(StandingKey(team, slot, "MatchWon"), 0);
        prefs.SetInt(StandingKey(team, slot, "MatchLost"), 0);
        prefs.SetInt(StandingKey(team, slot, "TotalPoint"), 0);
        prefs.SetFloat(StandingKey(team, slot, "AvgRR"), 0.0f);
    }
    for (int i = 0; i < 2; ++i) {
        for (const char* stage : kKoStages) prefs.SetInt(KoKey(stage, i, team), -1);
    }
    prefs.SetInt(SeasonKey("updatedIndex", team), -1);
    prefs.SetInt(SeasonKey("LastLeagueMatchIndex", team), -1);
    prefs.SetInt(SeasonKey("plTournamentWon", team), 0);
    ClearSavedChase(team);
    isCompletePlaying = false;
}

// Without a saved winner the player's own team comes back, so ask only once the season is decided.
// A reset keeps the key, so until then it may still name the winner of the season before.
TEAM_IDS IPLTournament::GetWinnerTeam() const {
    if (!IsSeasonTeam(tournamentId)) return teamId;
    return Team(Prefs().GetInt(SeasonKey("plTournamentWonTeam", tournamentId), Id(teamId)));
}

// The default of CHAMPION agrees with GetWinnerTeam, which falls back to the player's own team;
// neither tells a season still being played from one that was won.
IPLTournament::FINISH_STATE IPLTournament::GetUserFinishState() const {
    if (!IsSeasonTeam(tournamentId)) return FINISH_STATE::CHAMPION;
    return static_cast<FINISH_STATE>(
        Prefs().GetInt(SeasonKey("plTournamentFinishState", tournamentId), static_cast<int>(FINISH_STATE::CHAMPION)));
}
