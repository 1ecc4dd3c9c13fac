// Tournament seasons: fixtures, simulated matches, the player's results, knock-outs, the league
// order, and the season as it is kept in the preference store.
#include "progression/IPLTournament.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <climits>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <numeric>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "engine/Game.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/prefs/PrefStore.h"
#include "progression/ChallengeManager.h"

namespace {

namespace fs = std::filesystem;
using FS = IPLTournament::FINISH_STATE;

// Stages go on from the 56 league rows, numbered 0 to 55, so one index covers the whole season. A
// stage below kQ1 is a fixture row, and 59 is also the divisor of the completion value.
constexpr int kQ1 = 56, kE1 = 57, kQ2 = 58, kFinal = 59;

int Id(TEAM_IDS t) { return static_cast<int>(t); }
TEAM_IDS Team(int id) { return static_cast<TEAM_IDS>(id); }

// Short names of the sixteen season teams, as they appear in the standings keys.
const char* const kShort[16] = {"KKR", "MI",  "CSK", "RCB", "DD", "KXIP", "RR",  "SRH",
                                "IND", "AUS", "PAK", "SA",  "SL", "ENG",  "BAN", "NZ"};

// Every key of the season of `tag`, with whether it holds a float.
std::map<std::string, bool> SeasonKeys(int tag) {
    // The team id is the suffix of each key, so the sixteen possible seasons share one store
    // without touching each other.
    const std::string t = std::to_string(tag);
    std::map<std::string, bool> keys;
    for (const char* k : {"plTournamentWon", "updatedIndex", "LastLeagueMatchIndex", "plTournamentWonTeam",
                          "plTournamentFinishState"}) {
        keys[k + t] = false;
    }
    // Ids 0 to 7 form one league and 8 to 15 the other. A slot is the id less this base, so team
    // 11 has slot 3 in the second league.
    const int base = tag < 8 ? 0 : 8;
    for (int s = 0; s < 8; ++s) {
        const std::string S = kShort[base + s];
        for (const char* f : {"MatchPlayed", "MatchWon", "MatchLost", "TotalPoint"}) keys[S + f + t] = false;
        keys[S + "AvgRR" + t] = true;
    }
    for (int i = 0; i < 2; ++i) {
        // The position in the pair comes before the team id: "FinalTeams17" is the second finalist
        // in the season of team 7. Together with the five single keys and the forty standings keys
        // this makes 53 keys a season.
        for (const char* k : {"Q1Teams", "E1Teams", "Q2Teams", "FinalTeams"}) keys[k + std::to_string(i) + t] = false;
    }
    return keys;
}

// The saved chase of the season's next match.
std::set<std::string> ChaseKeys(int tag) {
    std::set<std::string> keys;
    for (const char* k : {"NextChaseStage", "NextChaseBallToFace", "NextChaseRunsToMake", "NextChaseCurrentBall",
                          "NextChaseCurrentRun", "NextChaseCurrentWicket", "NextChaseFirstInnings", "NextChaseOppRun",
                          "NextChaseOppBall", "NextChaseOppWicket"})
        keys.insert(k + std::to_string(tag));
    return keys;
}

// These sixteen keys belong to no single season. They are written when the tournament object is
// created, which is why they are kept apart from SeasonKeys.
std::set<std::string> StartedMarkers() {
    std::set<std::string> keys;
    for (int n = 0; n < 16; ++n) keys.insert("TournamentTeamStarted" + std::to_string(n));
    return keys;
}

// A temporary data directory, removed at the end of the test.
struct TempDir {
    fs::path path;
    // The process id keeps test processes running side by side apart, and the counter does the
    // same for several directories in one process. Anything left under the same name is cleared
    // first, so each directory starts empty.
    TempDir() {
        static int counter = 0;
        path = fs::temp_directory_path() /
               ("runchase_tournament_" + std::to_string(::getpid()) + "_" + std::to_string(counter++));
        fs::remove_all(path);
        fs::create_directories(path);
    }
    // Uses the overload with an error code, because a failed removal must not throw out of a
    // destructor.
    ~TempDir() {
        std::error_code ec;
        fs::remove_all(path, ec);
    }
    // Must name the file the game itself uses inside its data directory, since tests open a second
    // store on it and copy it while the game runs.
    std::string prefsFile() const { return (path / "preferences.json").string(); }
};

// The seed fixes the draws of the game's random source, which lets tests repeat them with a Random
// of their own. A test that passes no directory works on the store in memory and does not look at
// a file.
std::unique_ptr<engine::Game> MakeGame(uint64_t seed, const std::string& dataDir = "") {
    engine::GameOptions options;
    options.seed = seed;
    options.dataDir = dataDir;
    return std::make_unique<engine::Game>(options);
}

IPLTournament& Tour() { return *IPLTournament::GetInstance(); }

// The drawn part of a chase.
std::array<int32_t, 8> ChaseOf(const ChallengeDataBundle& c) {
    return {c.ballToFace, c.runsToMake, c.currentBall, c.currentRun, c.currentWicket, c.oppRun, c.oppBall, c.oppWicket};
}
ChallengeManager& Challenges() { return *ChallengeManager::GetInstance(); }
engine::PrefStore& Prefs() { return engine::Game::Current().prefs(); }

// Everything the tournament holds in memory, for comparisons.
struct Snapshot {
    IPLTournament::Fixtures leagueMatches;
    std::array<int32_t, 8> played, won, lost, points;
    std::array<float, 8> avg;
    IPLTournament::Pair q1, e1, q2, fin;
    int32_t last, id, count, lastSel;
    std::array<int32_t, 16> started;
    bool complete;
    TEAM_IDS user;
    // Compares every field, so a field added here takes part in all the before-and-after checks at
    // once.
    bool operator==(const Snapshot&) const = default;
};

Snapshot Take() {
    const IPLTournament& t = Tour();
    return {t.LeagueMatches,
            t.MatchPlayed,
            t.MatchWon,
            t.MatchLost,
            t.TotalPoint,
            t.AvgRR,
            t.Q1Teams,
            t.E1Teams,
            t.Q2Teams,
            t.FinalTeams,
            t.LastLeagueMatchIndex,
            t.tournamentId,
            t.playingTeamCount,
            t.TournamentLastTeamSel,
            t.TournamentTeamStarted,
            t.TournamentComplete(),
            t.UserTeam()};
}

// Keys whose value in the running game's store differs from what the file on disk holds.
std::set<std::string> UnflushedKeys(const std::string& file) {
    // A separate store reads the file as it is now, so writes the running game has not flushed are
    // missing from it.
    const engine::PrefStore onDisk(file);
    std::set<std::string> keys;
    for (const auto& [key, value] : Prefs().Values()) {
        auto it = onDisk.Values().find(key);
        if (it == onDisk.Values().end() || it->second != value) keys.insert(key);
    }
    // The second pass finds keys that were deleted in memory but are still on disk; the first pass
    // walks only the keys in memory and cannot see them.
    for (const auto& [key, value] : onDisk.Values()) {
        if (!Prefs().HasKey(key)) keys.insert(key);
    }
    return keys;
}

// Any stage outside 56 to 58 yields the final's pair, so the caller must sort out league rows
// first, as PlaySeason does with stage < kQ1.
IPLTournament::Pair StagePair(const IPLTournament& t, int stage) {
    switch (stage) {
        case kQ1: return t.Q1Teams;
        case kE1: return t.E1Teams;
        case kQ2: return t.Q2Teams;
        default: return t.FinalTeams;
    }
}

// Returns p[0] when the team is not in the pair at all. The checks therefore pair it with InPair
// or use it where membership is already known.
TEAM_IDS OtherOf(const IPLTournament::Pair& p, TEAM_IDS me) { return p[0] == me ? p[1] : p[0]; }
bool InPair(const IPLTournament::Pair& p, TEAM_IDS t) { return p[0] == t || p[1] == t; }

// How the player does in a season: a result per league match (0 to 13), then the knock-outs in order.
struct Plan {
    // The argument counts the league results given in one PlaySeason call from 0, not the fixture
    // row. Once knockOuts is used up, PlaySeason gives a loss.
    std::function<bool(int)> league;
    std::vector<bool> knockOuts;
};

bool AllWins(int) { return true; }
bool AllLosses(int) { return false; }
bool EveryOther(int i) { return i % 2 == 0; }

// One season played from InitTournament to its end.
struct SeasonRun {
    std::vector<int> stages;  // the stage of every match the player played, in order
    std::vector<bool> returns;
    int leagueEndCall = -1;  // index of the call that finished the player's league
    Snapshot atLeagueEnd{};
    std::vector<TEAM_IDS> orderAtLeagueEnd;
};

// Plays the season of `team`; every offered match must be the player's next one, against the other
// team of the fixture or knock-out pair that the call then records as played.
SeasonRun PlaySeason(int team, const Plan& plan) {
    SeasonRun run;
    IPLTournament& t = Tour();
    const TEAM_IDS me = Team(team);
    t.InitTournament(team);
    int league = 0;
    size_t ko = 0;
    // The longest season takes 17 calls, fourteen league matches and then E1, Q2 and the final.
    // The limit only stops a season that never reports its end from looping for ever.
    for (int guard = 0; guard < 20; ++guard) {
        // Copied before UpdateResult, because that call puts the next match in its place.
        const ChallengeDataBundle offered = Challenges().tournamentChallenge;
        EXPECT_EQ(Challenges().CurrentChallenge(), offered);
        EXPECT_EQ(offered.battingTeamId, me);
        EXPECT_EQ(offered.challengeID, MATCH_TYPE::IPL);
        EXPECT_TRUE(offered.isTournament);
        const IPLTournament::Fixtures fixtures = t.LeagueMatches;
        // Counts the results of this run, not of the season. A season resumed after six results
        // still has inLeague true during its knock-outs, which are then answered by plan.league.
        const bool inLeague = league < 14;
        const bool win = inLeague ? plan.league(league) : (ko < plan.knockOuts.size() && plan.knockOuts[ko]);
        const bool more = t.UpdateResult(team, win);
        inLeague ? ++league : ++ko;
        // After the call this index names the match just recorded, so the offer taken beforehand
        // can be checked against the row or pair it came from.
        const int stage = t.LastLeagueMatchIndex;
        const IPLTournament::Pair pair = stage < kQ1 ? fixtures[stage] : StagePair(t, stage);
        EXPECT_TRUE(InPair(pair, me)) << "stage " << stage;
        EXPECT_EQ(offered.bowlingTeamId, OtherOf(pair, me)) << "stage " << stage;
        run.stages.push_back(stage);
        run.returns.push_back(more);
        // Taken once, straight after the fourteenth result. That call also counts the remaining
        // league rows and fills Q1Teams and E1Teams, so the snapshot shows the table before any
        // further result from the player.
        if (league == 14 && run.leagueEndCall < 0) {
            run.leagueEndCall = static_cast<int>(run.stages.size()) - 1;
            run.atLeagueEnd = Take();
            run.orderAtLeagueEnd = t.GetLeagueTeamOrder();
        }
        // Both conditions are needed: a player who goes out in the league gets true from the last
        // call although the season is complete, while the last knock-out call returns false.
        if (!more || t.TournamentComplete()) break;
    }
    return run;
}

}  // namespace

TEST(IPLTournamentFixtures, DoubleRoundRobinInBothLeagues) {
    auto game = MakeGame(1);
    const IPLTournament& t = Tour();
    // Rows quoted from the fixture list.
    EXPECT_EQ(t.LeagueMatchesIPL[0], (IPLTournament::Pair{TEAM_IDS::MI, TEAM_IDS::CSK}));
    EXPECT_EQ(t.LeagueMatchesIPL[2], (IPLTournament::Pair{TEAM_IDS::KKR, TEAM_IDS::RCB}));
    EXPECT_EQ(t.LeagueMatchesIPL[36], (IPLTournament::Pair{TEAM_IDS::MI, TEAM_IDS::KKR}));
    EXPECT_EQ(t.LeagueMatchesIPL[55], (IPLTournament::Pair{TEAM_IDS::CSK, TEAM_IDS::KXIP}));
    // Eight teams make 8 * 7 = 56 ordered pairs. With 56 rows and no team against itself, 56
    // distinct entries mean that each pair meets once in each order, which also gives every team 2
    // * 7 = 14 matches.
    std::set<std::pair<int, int>> ordered;
    std::array<int, 8> perTeam{};
    for (int row = 0; row < 56; ++row) {
        const int a = Id(t.LeagueMatchesIPL[row][0]), b = Id(t.LeagueMatchesIPL[row][1]);
        ASSERT_NE(a, b);
        ordered.insert({a, b});
        ++perTeam[a];
        ++perTeam[b];
        // The second league's list is the first one with 8 added to each id, so the checks on the
        // first hold for both.
        EXPECT_EQ(Id(t.LeagueMatchesCountry[row][0]), a + 8);
        EXPECT_EQ(Id(t.LeagueMatchesCountry[row][1]), b + 8);
    }
    EXPECT_EQ(ordered.size(), 56u);  // every pair once in each order
    for (int n : perTeam) EXPECT_EQ(n, 14);
}

// A new season simulates the rows before the player's first match, in order, each with an integer
// draw and then a float draw, and offers the first match with completion 2/59.
TEST(IPLTournamentSeason, NewSeasonSimulatesUpToThePlayersFirstMatch) {
    struct Case {
        TEAM_IDS team;
        TEAM_IDS opponent;
        uint64_t seed;
    };
    for (const Case c : {Case{TEAM_IDS::KKR, TEAM_IDS::RCB, 11}, Case{TEAM_IDS::KKR, TEAM_IDS::RCB, 12},
                         Case{TEAM_IDS::INDIA, TEAM_IDS::SOUTHAFRICA, 13}}) {
        SCOPED_TRACE(Id(c.team));
        auto game = MakeGame(c.seed);
        IPLTournament& t = Tour();
        t.InitTournament(Id(c.team));

        // Rows 0 (MI-CSK) and 1 (KXIP-DD), by slot.
        engine::Random ref(c.seed);
        std::array<int, 8> won{}, lost{};
        std::array<float, 8> avg{};
        for (auto [first, second] : {std::pair{1, 2}, std::pair{5, 4}}) {
            const int r = ref.Range(0, 100);
            const float x = ref.Range(0.01f, 1.5f);
            const int w = r < 50 ? first : second, l = r < 50 ? second : first;
            ++won[w];
            ++lost[l];
            avg[w] = (x + avg[w]) * 0.5f;
            avg[l] = (avg[l] - x) * 0.5f;
        }
        for (int s = 0; s < 8; ++s) {
            const bool inRows = s == 1 || s == 2 || s == 4 || s == 5;
            EXPECT_EQ(t.MatchPlayed[s], inRows ? 1 : 0) << s;
            EXPECT_EQ(t.MatchWon[s], won[s]) << s;
            EXPECT_EQ(t.MatchLost[s], lost[s]) << s;
            EXPECT_EQ(t.TotalPoint[s], 2 * won[s]) << s;
            EXPECT_FLOAT_EQ(t.AvgRR[s], avg[s]) << s;
        }
        const std::string tag = std::to_string(Id(c.team));
        EXPECT_EQ(Prefs().GetInt("updatedIndex" + tag, -99), 1);
        EXPECT_EQ(t.LastLeagueMatchIndex, -1);
        EXPECT_EQ(t.UserTeam(), c.team);
        EXPECT_EQ(t.playingTeamCount, 8);
        EXPECT_FALSE(t.TournamentComplete());

        const ChallengeDataBundle offered = Challenges().tournamentChallenge;
        EXPECT_EQ(offered.battingTeamId, c.team);
        EXPECT_EQ(offered.bowlingTeamId, c.opponent);
        EXPECT_EQ(Challenges().CurrentChallenge(), offered);
        EXPECT_EQ(Challenges().CurrentChallengeBackUp(), offered);
        // The same challenge is made from the draws that follow the four of the simulated rows.
        game->random().Seed(c.seed);
        for (int i = 0; i < 2; ++i) {
            game->random().Range(0, 100);
            game->random().Range(0.01f, 1.5f);
        }
        EXPECT_EQ(Challenges().CreateNewChallenge(2.0f / 59.0f, c.team, c.opponent, MATCH_TYPE::IPL, c.team), offered);
    }
}

TEST(IPLTournamentSeason, InitTournamentAgainChangesNoStandings) {
    auto game = MakeGame(5);
    IPLTournament& t = Tour();
    t.InitTournament(0);
    for (int i = 0; i < 3; ++i) t.UpdateResult(0, i != 1);
    const Snapshot first = Take();
    const auto stored = Prefs().Values();
    const ChallengeDataBundle offered = Challenges().tournamentChallenge;
    t.InitTournament(0);
    t.InitTournament(0);
    EXPECT_EQ(Take(), first);
    EXPECT_EQ(Prefs().Values(), stored);
    // Only the opponent is compared. Each InitTournament makes the offered match again from fresh
    // draws, so its other details may differ while the standings stay the same.
    EXPECT_EQ(Challenges().tournamentChallenge.bowlingTeamId, offered.bowlingTeamId);
}

TEST(IPLTournamentSeason, LeagueOrderByWinsThenRunRateThenSlot) {
    struct Case {
        const char* name;
        std::array<int32_t, 8> won;
        std::array<float, 8> avg;
        std::array<int, 8> slots;  // expected order, by slot
    };
    const Case cases[] = {
        {"by wins", {1, 7, 3, 9, 0, 5, 2, 4}, {}, {3, 1, 5, 7, 2, 6, 0, 4}},
        {"equal wins by run rate",
         {4, 4, 6, 4, 2, 2, 0, 0},
         {0.1f, 0.5f, -1, 0.3f, -0.2f, 0.2f, 0, 0},
         {2, 1, 3, 0, 5, 4, 6, 7}},
        {"all equal by slot", {}, {}, {0, 1, 2, 3, 4, 5, 6, 7}},
        {"equal in both by slot",
         {5, 5, 5, 5, 3, 3, 3, 3},
         {0.2f, 0.4f, 0.4f, 0.2f, 0, 0, 0, 0},
         {1, 2, 0, 3, 4, 5, 6, 7}},
        {"wins beat run rate", {3, 4, 0, 0, 0, 0, 0, 0}, {1.4f, -1.4f, 0, 0, 0, 0, 0, 0}, {1, 0, 2, 3, 4, 5, 6, 7}},
    };
    for (int team : {0, 9}) {
        auto game = MakeGame(3);
        IPLTournament& t = Tour();
        EXPECT_TRUE(t.GetLeagueTeamOrder().empty());  // no season loaded yet
        t.InitTournament(team);
        const int base = team < 8 ? 0 : 8;
        for (const Case& c : cases) {
            SCOPED_TRACE(c.name);
            t.MatchWon = c.won;
            t.AvgRR = c.avg;
            std::vector<TEAM_IDS> expected;
            for (int s : c.slots) expected.push_back(Team(s + base));
            EXPECT_EQ(t.GetLeagueTeamOrder(), expected);
        }
    }
}

namespace {

void CheckFinishedSeason(const SeasonRun& run, int team, FS finish) {
    const IPLTournament& t = Tour();
    const TEAM_IDS me = Team(team);
    const int base = team < 8 ? 0 : 8;
    const std::string tag = std::to_string(team);

    // The player's league matches are the fourteen fixture rows with the team, in order.
    std::vector<int> rows;
    for (int row = 0; row < 56; ++row) {
        if (InPair(t.LeagueMatches[row], me)) rows.push_back(row);
    }
    ASSERT_GE(run.stages.size(), 14u);
    EXPECT_EQ(std::vector<int>(run.stages.begin(), run.stages.begin() + 14), rows);
    EXPECT_EQ(run.leagueEndCall, 13);

    // The standings add up when the league ends and do not move in the knock-outs.
    const Snapshot& end = run.atLeagueEnd;
    int wins = 0, losses = 0;
    for (int s = 0; s < 8; ++s) {
        EXPECT_EQ(end.played[s], 14) << s;
        EXPECT_EQ(end.won[s] + end.lost[s], 14) << s;
        EXPECT_EQ(end.points[s], 2 * end.won[s]) << s;
        wins += end.won[s];
        losses += end.lost[s];
    }
    EXPECT_EQ(wins, 56);
    EXPECT_EQ(losses, 56);
    EXPECT_EQ(t.MatchWon, end.won);
    EXPECT_EQ(t.AvgRR, end.avg);

    // The pairs follow the final order and the knock-out results.
    const std::vector<TEAM_IDS>& order = run.orderAtLeagueEnd;
    ASSERT_EQ(order.size(), 8u);
    for (TEAM_IDS id : order) EXPECT_TRUE(Id(id) >= base && Id(id) < base + 8);
    EXPECT_EQ(end.q1, (IPLTournament::Pair{order[0], order[1]}));
    EXPECT_EQ(end.e1, (IPLTournament::Pair{order[2], order[3]}));
    EXPECT_EQ(t.Q1Teams, end.q1);
    EXPECT_EQ(t.E1Teams, end.e1);
    EXPECT_TRUE(InPair(t.Q1Teams, t.FinalTeams[0]));
    EXPECT_EQ(t.Q2Teams[0], OtherOf(t.Q1Teams, t.FinalTeams[0]));
    EXPECT_TRUE(InPair(t.E1Teams, t.Q2Teams[1]));
    EXPECT_TRUE(InPair(t.Q2Teams, t.FinalTeams[1]));
    const TEAM_IDS winner = t.GetWinnerTeam();
    EXPECT_TRUE(InPair(t.FinalTeams, winner));

    // The outcome.
    EXPECT_TRUE(t.TournamentComplete());
    EXPECT_EQ(t.GetUserFinishState(), finish);
    EXPECT_EQ(Prefs().GetInt("plTournamentWon" + tag), 1);
    for (size_t i = 0; i + 1 < run.returns.size(); ++i) EXPECT_TRUE(run.returns[i]) << i;
    EXPECT_EQ(run.returns.back(), finish == FS::LEAGUE_STAGE);
    const auto top4 = std::vector<TEAM_IDS>(order.begin(), order.begin() + 4);
    const bool inTop4 = std::find(top4.begin(), top4.end(), me) != top4.end();
    switch (finish) {
        case FS::LEAGUE_STAGE:
            EXPECT_FALSE(inTop4);
            EXPECT_EQ(Challenges().tournamentChallenge.battingTeamId, me);  // last offered match stays
            break;
        case FS::E1_LOST:
            EXPECT_TRUE(InPair(t.E1Teams, me));
            EXPECT_EQ(t.Q2Teams[1], OtherOf(t.E1Teams, me));
            break;
        case FS::Q2_LOST:
            EXPECT_TRUE(InPair(t.Q2Teams, me));
            EXPECT_EQ(t.FinalTeams[1], OtherOf(t.Q2Teams, me));
            break;
        case FS::RUNNER_UP:
            EXPECT_TRUE(InPair(t.FinalTeams, me));
            EXPECT_EQ(winner, OtherOf(t.FinalTeams, me));
            break;
        case FS::CHAMPION: EXPECT_EQ(winner, me); break;
    }
    EXPECT_NE(winner == me, finish != FS::CHAMPION);

    // A finished season takes no more results, whichever way they go.
    const Snapshot done = Take();
    const auto stored = Prefs().Values();
    for (bool win : {true, false}) {
        EXPECT_FALSE(Tour().UpdateResult(team, win));
        EXPECT_EQ(Take(), done);
        EXPECT_EQ(Prefs().Values(), stored);
    }
}

}  // namespace

TEST(IPLTournamentSeason, WholeSeasonsReachEveryFinish) {
    struct Case {
        const char* name;
        int team;
        bool (*league)(int);
        std::vector<bool> knockOuts;
        std::vector<int> stages;  // knock-out stages played
        FS finish;
    };
    const Case cases[] = {
        {"Q1 won, final won", Id(TEAM_IDS::KKR), AllWins, {true, true}, {kQ1, kFinal}, FS::CHAMPION},
        {"Q1 won, final lost", Id(TEAM_IDS::SRH), AllWins, {true, false}, {kQ1, kFinal}, FS::RUNNER_UP},
        {"Q1 lost, Q2 lost", Id(TEAM_IDS::INDIA), AllWins, {false, false}, {kQ1, kQ2}, FS::Q2_LOST},
        {"Q1 lost, Q2 won, final won",
         Id(TEAM_IDS::NEWZEALAND),
         AllWins,
         {false, true, true},
         {kQ1, kQ2, kFinal},
         FS::CHAMPION},
        {"out in the league", Id(TEAM_IDS::CSK), AllLosses, {}, {}, FS::LEAGUE_STAGE},
        {"out in the national league", Id(TEAM_IDS::PAKISTAN), AllLosses, {}, {}, FS::LEAGUE_STAGE},
    };
    for (const Case& c : cases) {
        for (uint64_t seed : {21u, 22u}) {
            SCOPED_TRACE(std::string(c.name) + " seed " + std::to_string(seed));
            auto game = MakeGame(seed);
            const SeasonRun run = PlaySeason(c.team, {c.league, c.knockOuts});
            EXPECT_EQ(std::vector<int>(run.stages.begin() + std::min<size_t>(14, run.stages.size()), run.stages.end()),
                      c.stages);
            CheckFinishedSeason(run, c.team, c.finish);
        }
    }
}

// The eliminator is reached by a team finishing third or fourth, which the simulated matches decide;
// the seed is searched for.
TEST(IPLTournamentSeason, EliminatorPaths) {
    struct Case {
        const char* name;
        std::vector<bool> knockOuts;
        std::vector<int> stages;
        FS finish;
    };
    const Case cases[] = {
        {"E1 lost", {false}, {kE1}, FS::E1_LOST},
        {"E1 won, Q2 won, final lost", {true, true, false}, {kE1, kQ2, kFinal}, FS::RUNNER_UP},
        {"E1 won, Q2 lost", {true, false}, {kE1, kQ2}, FS::Q2_LOST},
    };
    for (int team : {Id(TEAM_IDS::MI), Id(TEAM_IDS::ENGLAND)}) {
        std::optional<uint64_t> found;
        for (uint64_t seed = 1; seed < 200 && !found; ++seed) {
            auto game = MakeGame(seed);
            Tour().InitTournament(team);
            // Winning every other match gives 7 wins of 14, a middle place that can be third or
            // fourth depending on the simulated rows. The fourteenth call fills E1Teams, which is
            // read next.
            for (int i = 0; i < 14; ++i) Tour().UpdateResult(team, EveryOther(i));
            if (InPair(Tour().E1Teams, Team(team))) found = seed;
        }
        ASSERT_TRUE(found) << "no seed puts team " << team << " into the eliminator";
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.name) + " team " + std::to_string(team));
            // The same seed with the same league results repeats the same draws, so each case
            // reaches the eliminator again and only the knock-out answers differ.
            auto game = MakeGame(*found);
            const SeasonRun run = PlaySeason(team, {EveryOther, c.knockOuts});
            ASSERT_GE(run.stages.size(), 14u);
            EXPECT_EQ(std::vector<int>(run.stages.begin() + 14, run.stages.end()), c.stages);
            CheckFinishedSeason(run, team, c.finish);
        }
    }
}

namespace {

// A saved KKR season waiting for the player's match at a knock-out stage (or at its last league
// match), written straight into the store.
struct KoState {
    // The last stage the player played, while updated is the last stage counted for anyone. Before
    // Q1 they are 53 and 55: the player's league ended at row 53 and rows 54 and 55 were
    // simulated.
    int last;     // LastLeagueMatchIndex
    int updated;  // updatedIndex
    IPLTournament::Pair q1, e1, q2, fin;
    std::array<int, 8> won;
};

void WriteSeason(const KoState& s) {
    engine::PrefStore& p = Prefs();
    p.SetInt("LastLeagueMatchIndex0", s.last);
    p.SetInt("updatedIndex0", s.updated);
    const char* names[4] = {"Q1Teams", "E1Teams", "Q2Teams", "FinalTeams"};
    const IPLTournament::Pair* pairs[4] = {&s.q1, &s.e1, &s.q2, &s.fin};
    for (int k = 0; k < 4; ++k) {
        for (int i = 0; i < 2; ++i) p.SetInt(names[k] + std::to_string(i) + "0", Id((*pairs[k])[i]));
    }
    // Standings as a season holds them: every match played so far won.
    for (int slot = 0; slot < 8; ++slot) {
        p.SetInt(std::string(kShort[slot]) + "MatchPlayed0", s.won[slot]);
        p.SetInt(std::string(kShort[slot]) + "MatchWon0", s.won[slot]);
        p.SetInt(std::string(kShort[slot]) + "TotalPoint0", 2 * s.won[slot]);
    }
}

constexpr TEAM_IDS N = TEAM_IDS::NONE;

}  // namespace

// Each knock-out result takes its draws in the written order with the written thresholds; seeds are
// chosen so that every decisive draw also lands on 50, the value where 50 and 51 part.
TEST(IPLTournamentSeason, KnockOutDrawsInOrder) {
    using P = IPLTournament::Pair;
    struct Expect {
        P q2, fin;
        TEAM_IDS winner;
    };  // winner NONE: season goes on
    struct Case {
        const char* name;
        KoState state;
        bool win;
        int sims;  // simulated league rows before the knock-out draws
        int draws;
        std::function<Expect(const std::vector<int>&)> expect;  // from the integer draws
        bool more;
        FS finish;
    };
    const TEAM_IDS K = TEAM_IDS::KKR, M = TEAM_IDS::MI, C = TEAM_IDS::CSK, R = TEAM_IDS::RCB, D = TEAM_IDS::DD;
    const Case cases[] = {
        {"Q1 won",
         {53, 55, {K, M}, {C, R}, {N, N}, {N, N}, {}},
         true,
         0,
         2,
         [&](const std::vector<int>& d) {
             const TEAM_IDS e1 = d[0] < 51 ? R : C;
             return Expect{{M, e1}, {K, d[1] < 51 ? e1 : M}, N};
         },
         true,
         FS::CHAMPION},
        {"Q1 lost",
         {53, 55, {M, K}, {C, R}, {N, N}, {N, N}, {}},
         false,
         0,
         1,
         [&](const std::vector<int>& d) {
             return Expect{{K, d[0] < 51 ? R : C}, {M, N}, N};
         },
         true,
         FS::CHAMPION},
        {"E1 won",
         {53, 56, {M, C}, {R, K}, {N, N}, {N, N}, {}},
         true,
         0,
         1,
         [&](const std::vector<int>& d) {
             return d[0] < 50 ? Expect{{M, K}, {C, N}, N} : Expect{{C, K}, {M, N}, N};
         },
         true,
         FS::CHAMPION},
        {"E1 lost",
         {53, 56, {M, C}, {K, R}, {N, N}, {N, N}, {}},
         false,
         0,
         3,
         [&](const std::vector<int>& d) {
             const P q2 = d[0] < 50 ? P{M, R} : P{C, R};
             const P fin = {d[0] < 50 ? C : M, d[1] >= 50 ? q2[1] : q2[0]};
             return Expect{q2, fin, d[2] < 50 ? fin[1] : fin[0]};
         },
         false,
         FS::E1_LOST},
        {"Q2 lost",
         {56, 57, {M, K}, {C, R}, {K, C}, {M, N}, {}},
         false,
         0,
         1,
         [&](const std::vector<int>& d) {
             return Expect{{K, C}, {M, C}, d[0] < 50 ? C : M};
         },
         false,
         FS::Q2_LOST},
        {"out in the league",
         {48, 52, {N, N}, {N, N}, {N, N}, {N, N}, {0, 14, 10, 7, 4, 1, 0, 1}},
         false,
         2,
         4,
         [&](const std::vector<int>& d) {
             const P fin0 = d[0] < 50 ? P{M, C} : P{C, M};  // {Final[0], Q2[0]}
             const TEAM_IDS e1 = d[1] >= 50 ? D : R;
             const TEAM_IDS f1 = d[2] >= 50 ? e1 : fin0[1];
             return Expect{{fin0[1], e1}, {fin0[0], f1}, d[3] < 50 ? f1 : fin0[0]};
         },
         true,
         FS::LEAGUE_STAGE},
    };
    // The integer draws of one call: x first, then the simulated rows, then the knock-out draws.
    auto drawsOf = [](uint64_t seed, int sims, int draws) {
        engine::Random ref(seed);
        ref.Range(0.01f, 1.5f);
        for (int i = 0; i < sims; ++i) {
            ref.Range(0, 100);
            ref.Range(0.01f, 1.5f);
        }
        std::vector<int> d;
        for (int i = 0; i < draws; ++i) d.push_back(ref.Range(0, 100));
        return d;
    };
    for (const Case& c : cases) {
        std::vector<uint64_t> seeds = {1, 2, 3, 4, 5, 6, 7, 8};
        for (int k = 0; k < c.draws; ++k) {
            for (uint64_t seed = 100; seed < 100000; ++seed) {
                if (drawsOf(seed, c.sims, c.draws)[k] == 50) {
                    seeds.push_back(seed);
                    break;
                }
            }
        }
        ASSERT_EQ(seeds.size(), 8u + c.draws);
        for (uint64_t seed : seeds) {
            SCOPED_TRACE(std::string(c.name) + " seed " + std::to_string(seed));
            auto game = MakeGame(1);
            WriteSeason(c.state);
            IPLTournament& t = Tour();
            t.InitTournament(0);
            game->random().Seed(seed);
            const bool more = t.UpdateResult(0, c.win);
            const Expect e = c.expect(drawsOf(seed, c.sims, c.draws));
            EXPECT_EQ(more, c.more);
            EXPECT_EQ(t.Q2Teams, e.q2);
            EXPECT_EQ(t.FinalTeams, e.fin);
            if (c.name == std::string("out in the league")) {
                EXPECT_EQ(t.Q1Teams, (P{M, C}));
                EXPECT_EQ(t.E1Teams, (P{R, D}));
            }
            EXPECT_EQ(t.TournamentComplete(), e.winner != N);
            if (e.winner != N) {
                EXPECT_EQ(t.GetWinnerTeam(), e.winner);
                EXPECT_EQ(t.GetUserFinishState(), c.finish);
                EXPECT_EQ(Prefs().GetInt("updatedIndex0"), 59);
            }
        }
    }
}

TEST(IPLTournamentPersistence, SeasonSurvivesARestart) {
    TempDir dir;
    Snapshot before{};
    TEAM_IDS nextOpponent{};
    {
        auto game = MakeGame(31, dir.path.string());
        Tour().InitTournament(Id(TEAM_IDS::RR));
        // Gives loss, win, win twice over, so both kinds of result are stored before the restart.
        for (int i = 0; i < 6; ++i) Tour().UpdateResult(Id(TEAM_IDS::RR), i % 3 != 0);
        before = Take();
        nextOpponent = Challenges().tournamentChallenge.bowlingTeamId;
    }
    // A new game on the same file, with other draws, carries on where the old one stopped.
    {
        auto game = MakeGame(32, dir.path.string());
        Tour().InitTournament(Id(TEAM_IDS::RR));
        Snapshot after = Take();
        std::array<int32_t, 16> ones;
        ones.fill(1);
        EXPECT_EQ(after.started, ones);  // read as 1 now, as 0 on the first run
        // The markers differ by design between a first and a second run, so they are evened out
        // before the rest of the snapshot is compared as a whole.
        after.started = before.started;
        EXPECT_EQ(after, before);
        EXPECT_EQ(Challenges().tournamentChallenge.bowlingTeamId, nextOpponent);
        // PlaySeason counts its own calls from 0, so all ten matches here fall under its league
        // plan. AllWins answers Q1 and the final as well, and the knock-out list is not consulted.
        const SeasonRun rest = PlaySeason(Id(TEAM_IDS::RR), {AllWins, {true, true}});
        EXPECT_EQ(rest.stages.size(), 8u + 2u);  // the eight league matches left, Q1 and the final
    }
    // After the season, another restart still shows it finished with its winner.
    {
        auto game = MakeGame(33, dir.path.string());
        Tour().InitTournament(Id(TEAM_IDS::RR));
        EXPECT_TRUE(Tour().TournamentComplete());
        EXPECT_EQ(Tour().GetWinnerTeam(), TEAM_IDS::RR);
        EXPECT_EQ(Tour().GetUserFinishState(), FS::CHAMPION);
        EXPECT_FALSE(Tour().UpdateResult(Id(TEAM_IDS::RR), false));
        EXPECT_EQ(Tour().GetUserFinishState(), FS::CHAMPION);
    }
}

TEST(IPLTournamentPersistence, RestartBeforeTheFinalResumesAtTheFinal) {
    TempDir dir;
    const int dd = Id(TEAM_IDS::DD);
    TEAM_IDS finalOpponent{};
    {
        auto game = MakeGame(41, dir.path.string());
        Tour().InitTournament(dd);
        for (int i = 0; i < 14; ++i) Tour().UpdateResult(dd, true);
        ASSERT_TRUE(Tour().UpdateResult(dd, true));  // Q1 won
        // The Q1 winner holds the first place, so the opponent is in the second. It is already
        // known because the Q1 win also settles E1 and Q2 by draws.
        finalOpponent = Tour().FinalTeams[1];
        EXPECT_EQ(Challenges().tournamentChallenge.bowlingTeamId, finalOpponent);
    }
    {
        auto game = MakeGame(42, dir.path.string());
        Tour().InitTournament(dd);
        EXPECT_FALSE(Tour().TournamentComplete());
        // Stage 58, the second qualifier, has been counted without the player, so the next stage
        // offered is 59, the final.
        EXPECT_EQ(Prefs().GetInt("updatedIndex4"), 58);
        EXPECT_EQ(Challenges().tournamentChallenge.bowlingTeamId, finalOpponent);
        EXPECT_FALSE(Tour().UpdateResult(dd, false));
        EXPECT_EQ(Tour().GetUserFinishState(), FS::RUNNER_UP);
        EXPECT_EQ(Tour().GetWinnerTeam(), finalOpponent);
    }
}

TEST(IPLTournamentPersistence, FreshInstallReadsEverySeasonAsNew) {
    TempDir dir;
    auto game = MakeGame(51, dir.path.string());
    IPLTournament& t = Tour();
    for (int team = 0; team < 16; ++team) {
        SCOPED_TRACE(team);
        // Checked just before each team's first InitTournament, so it also shows that the seasons
        // started earlier in the loop wrote nothing under this team's keys.
        for (const auto& [key, isFloat] : SeasonKeys(team)) EXPECT_FALSE(Prefs().HasKey(key)) << key;
        t.InitTournament(team);
        EXPECT_FALSE(t.TournamentComplete());
        EXPECT_EQ(t.LastLeagueMatchIndex, -1);
        for (const auto& pair : {t.Q1Teams, t.E1Teams, t.Q2Teams, t.FinalTeams}) {
            EXPECT_EQ(pair, (IPLTournament::Pair{N, N}));
        }
        // Before any season has ended, these getters answer with the team itself and CHAMPION.
        // Only TournamentComplete tells whether they describe a real result.
        EXPECT_EQ(t.GetWinnerTeam(), Team(team));
        EXPECT_EQ(t.GetUserFinishState(), FS::CHAMPION);
        // Only the rows before the team's first match were counted.
        int first = 0;
        while (!InPair(t.LeagueMatches[first], Team(team))) ++first;
        int played = 0;
        for (int s = 0; s < 8; ++s) played += t.MatchPlayed[s];
        // Each counted row adds one match to two teams. For KKR the first match is row 2, so four
        // are counted and the index is 1; MI plays in row 0, which gives none and -1.
        EXPECT_EQ(played, 2 * first);
        EXPECT_EQ(Prefs().GetInt("updatedIndex" + std::to_string(team)), first - 1);
    }
}

TEST(IPLTournamentPersistence, StartedMarkersAreSetAtCreation) {
    TempDir dir;
    {
        auto game = MakeGame(52, dir.path.string());
        // Stored before the first Tour() call of this game, because creating the tournament reads
        // these values and then sets the missing markers to 1.
        Prefs().SetInt("TournamentTeamStarted5", 3);
        Prefs().SetInt("TournamentStarted", 12);
        IPLTournament& t = Tour();
        for (int n = 0; n < 16; ++n) {
            EXPECT_EQ(Prefs().GetInt("TournamentTeamStarted" + std::to_string(n)), n == 5 ? 3 : 1) << n;
            // Memory keeps the value from before the marker was written: 0 for a missing key,
            // although the store already holds 1. An existing 3 is kept in both places.
            EXPECT_EQ(t.TournamentTeamStarted[n], n == 5 ? 3 : 0) << n;  // the value read
        }
        EXPECT_EQ(t.TournamentLastTeamSel, 12);
        // Removed so that the second game finds no such key and must fall back to -1.
        Prefs().DeleteKey("TournamentStarted");
    }
    {
        auto game = MakeGame(53, dir.path.string());
        IPLTournament& t = Tour();
        for (int n = 0; n < 16; ++n) EXPECT_EQ(t.TournamentTeamStarted[n], n == 5 ? 3 : 1) << n;
        EXPECT_EQ(t.TournamentLastTeamSel, -1);
        EXPECT_FALSE(Prefs().HasKey("TournamentStarted"));  // read, never written
        t.InitTournament(9);
        EXPECT_EQ(t.TournamentTeamStarted[9], 1);
        EXPECT_EQ(t.TournamentLastTeamSel, 9);
    }
}

// Every key a season writes is one of its own, composed as listed, with its type.
TEST(IPLTournamentPersistence, SeasonKeysAsComposed) {
    struct Case {
        int team;
        Plan plan;
        const char* example;
    };
    const Case cases[] = {
        {Id(TEAM_IDS::KKR), {AllWins, {true, true}}, "RCBMatchWon0"},
        {Id(TEAM_IDS::SRH), {AllWins, {false, true, false}}, "FinalTeams17"},
        {Id(TEAM_IDS::INDIA), {AllLosses, {}}, "SAAvgRR8"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.team);
        auto game = MakeGame(61);
        Tour();
        const auto baseline = Prefs().Values();
        PlaySeason(c.team, c.plan);
        const auto expected = SeasonKeys(c.team);
        const auto chase = ChaseKeys(c.team);
        ASSERT_TRUE(expected.count(c.example));
        EXPECT_TRUE(Prefs().HasKey(c.example));
        for (const auto& [key, value] : Prefs().Values()) {
            if (baseline.count(key) || (chase.count(key) && std::holds_alternative<int>(value))) continue;
            ASSERT_TRUE(expected.count(key)) << "unexpected key " << key;
            EXPECT_EQ(std::holds_alternative<float>(value), expected.at(key)) << key;
            EXPECT_TRUE(expected.at(key) || std::holds_alternative<int>(value)) << key;
        }
        for (const auto& [key, isFloat] : expected) EXPECT_TRUE(Prefs().HasKey(key)) << key;
        // The saved standings and pairs are the ones in memory.
        const IPLTournament& t = Tour();
        const std::string tag = std::to_string(c.team);
        const int base = c.team < 8 ? 0 : 8;
        for (int s = 0; s < 8; ++s) {
            const std::string S = kShort[base + s];
            EXPECT_EQ(Prefs().GetInt(S + "MatchPlayed" + tag, -1), t.MatchPlayed[s]);
            EXPECT_EQ(Prefs().GetInt(S + "MatchWon" + tag, -1), t.MatchWon[s]);
            EXPECT_EQ(Prefs().GetInt(S + "MatchLost" + tag, -1), t.MatchLost[s]);
            EXPECT_EQ(Prefs().GetInt(S + "TotalPoint" + tag, -1), t.TotalPoint[s]);
            EXPECT_EQ(Prefs().GetFloat(S + "AvgRR" + tag, -9), t.AvgRR[s]);
        }
        for (int i = 0; i < 2; ++i) {
            const std::string it = std::to_string(i) + tag;
            EXPECT_EQ(Prefs().GetInt("Q1Teams" + it), Id(t.Q1Teams[i]));
            EXPECT_EQ(Prefs().GetInt("E1Teams" + it), Id(t.E1Teams[i]));
            EXPECT_EQ(Prefs().GetInt("Q2Teams" + it), Id(t.Q2Teams[i]));
            EXPECT_EQ(Prefs().GetInt("FinalTeams" + it), Id(t.FinalTeams[i]));
        }
        EXPECT_EQ(Prefs().GetInt("LastLeagueMatchIndex" + tag), t.LastLeagueMatchIndex);
        EXPECT_EQ(Prefs().GetInt("plTournamentWonTeam" + tag), Id(t.GetWinnerTeam()));
    }
}

TEST(IPLTournamentPersistence, ResetClearsOneSeasonAndKeepsItsWinner) {
    TempDir dir;
    auto game = MakeGame(71, dir.path.string());
    IPLTournament& t = Tour();
    const int kkr = Id(TEAM_IDS::KKR), mi = Id(TEAM_IDS::MI), india = Id(TEAM_IDS::INDIA);
    // Losing the final makes another team the winner, so the kept winner cannot be confused with
    // the player's own id.
    PlaySeason(kkr, {AllWins, {true, false}});  // runner-up
    const TEAM_IDS oldWinner = t.GetWinnerTeam();
    ASSERT_NE(oldWinner, TEAM_IDS::KKR);
    t.InitTournament(mi);
    for (int i = 0; i < 4; ++i) t.UpdateResult(mi, true);
    t.InitTournament(india);
    t.UpdateResult(india, false);
    // Collects the stored values of one season, leaving out absent keys, so that a key added or
    // removed by the reset would show as well as a changed one.
    auto keysOf = [](int tag) {
        std::map<std::string, engine::PrefStore::Value> values;
        for (const auto& [key, isFloat] : SeasonKeys(tag)) {
            auto it = Prefs().Values().find(key);
            if (it != Prefs().Values().end()) values[key] = it->second;
        }
        return values;
    };
    const auto miBefore = keysOf(mi);
    const auto indiaBefore = keysOf(india);
    // Read from disk before KKR is loaded again, so the later comparison covers both
    // InitTournament on a finished season and the reset: neither may flush.
    const auto fileBefore = engine::PrefStore(dir.prefsFile()).Values();

    // Reset KKR while the national season of INDIA is the one loaded.
    t.InitTournament(kkr);
    ASSERT_TRUE(t.TournamentComplete());
    t.ResetTournamentForTeam(kkr);
    EXPECT_FALSE(t.TournamentComplete());
    EXPECT_EQ(keysOf(mi), miBefore);
    EXPECT_EQ(keysOf(india), indiaBefore);
    for (const auto& [key, isFloat] : SeasonKeys(kkr)) {
        if (key == "plTournamentWonTeam0") {
            EXPECT_EQ(Prefs().GetInt(key), Id(oldWinner));
        } else if (key == "plTournamentFinishState0") {
            EXPECT_EQ(Prefs().GetInt(key), static_cast<int>(FS::RUNNER_UP));
        } else if (isFloat) {
            EXPECT_EQ(Prefs().GetFloat(key, -9), 0.0f) << key;
        } else {
            // Team places and the two indexes use -1 for "none yet", while counts and the won flag
            // go back to 0. The search for "Teams" does not match plTournamentWonTeam, and rfind
            // with position 0 tests only the start of the key.
            const bool minusOne = key.find("Teams") != std::string::npos || key.rfind("updatedIndex", 0) == 0 ||
                                  key.rfind("LastLeagueMatchIndex", 0) == 0;
            EXPECT_EQ(Prefs().GetInt(key, -9), minusOne ? -1 : 0) << key;
        }
    }
    EXPECT_EQ(engine::PrefStore(dir.prefsFile()).Values(), fileBefore);  // not flushed

    // The season starts again as new; the old winner shows until it ends again.
    t.InitTournament(kkr);
    EXPECT_FALSE(t.TournamentComplete());
    EXPECT_EQ(t.LastLeagueMatchIndex, -1);
    // Rows 0 and 1 are simulated again at once, which gives slots 1, 2, 4 and 5 one match each.
    EXPECT_EQ(t.MatchPlayed, (std::array<int32_t, 8>{0, 1, 1, 0, 1, 1, 0, 0}));
    EXPECT_EQ(t.GetWinnerTeam(), oldWinner);
    PlaySeason(kkr, {AllWins, {true, true}});
    EXPECT_EQ(t.GetWinnerTeam(), TEAM_IDS::KKR);
    EXPECT_EQ(t.GetUserFinishState(), FS::CHAMPION);
}

// Which writes reach the file at once: a second store opened on the file sees the flushed state only.
TEST(IPLTournamentPersistence, UnflushedWritesAreExactlyTheListedOnes) {
    const std::set<std::string> markers = StartedMarkers();
    // The forty standings keys: the season's keys less its five single keys and eight pair keys.
    std::set<std::string> standings;
    for (const auto& [key, isFloat] : SeasonKeys(0)) {
        if (!std::isupper(static_cast<unsigned char>(key[0])) || key.find("Teams") != std::string::npos) continue;
        if (key.rfind("LastLeague", 0) != 0) standings.insert(key);
    }
    ASSERT_EQ(standings.size(), 40u);
    auto join = [](std::set<std::string> a, const std::set<std::string>& b) {
        a.insert(b.begin(), b.end());
        return a;
    };
    const std::set<std::string> none;
    const std::set<std::string> finalResult = {"LastLeagueMatchIndex0", "plTournamentWon0", "plTournamentWonTeam0",
                                               "plTournamentFinishState0"};
    {
        SCOPED_TRACE("league, Q1 won, final");
        TempDir dir;
        auto game = MakeGame(81, dir.path.string());
        IPLTournament& t = Tour();
        EXPECT_EQ(UnflushedKeys(dir.prefsFile()), markers);
        // The first match's chase is saved with the season, and with it what loading the season wrote.
        t.InitTournament(0);
        EXPECT_EQ(UnflushedKeys(dir.prefsFile()), none);
        // A result that continues the season reaches the disk whole, its counted index included.
        for (int i = 0; i < 14; ++i) {
            ASSERT_TRUE(t.UpdateResult(0, true));
            EXPECT_EQ(UnflushedKeys(dir.prefsFile()), none) << i;
        }
        t.InitTournament(0);  // resuming writes the same values
        EXPECT_EQ(UnflushedKeys(dir.prefsFile()), none);
        ASSERT_TRUE(t.UpdateResult(0, true));  // Q1
        EXPECT_EQ(UnflushedKeys(dir.prefsFile()), none);
        EXPECT_FALSE(t.UpdateResult(0, true));  // final
        EXPECT_EQ(UnflushedKeys(dir.prefsFile()), finalResult);
        t.ResetTournamentForTeam(0);
        std::set<std::string> reset = ChaseKeys(0);
        for (const auto& [key, isFloat] : SeasonKeys(0)) {
            if (key != "plTournamentWonTeam0" && key != "plTournamentFinishState0") reset.insert(key);
        }
        // Keys that already held their new-season value on disk do not show as changed.
        std::set<std::string> changed = UnflushedKeys(dir.prefsFile());
        for (const std::string& key : changed) EXPECT_TRUE(reset.count(key) || finalResult.count(key)) << key;
        EXPECT_TRUE(changed.count("updatedIndex0") && changed.count("KKRMatchPlayed0") && changed.count("Q1Teams00"));
    }
    struct Case {
        const char* name;
        int team;
        Plan plan;
        std::set<std::string> afterLast;
    };
    // The last call of each season: an eliminator or second-qualifier loss and the end in the
    // league flush everything.
    for (const Case& c :
         {Case{"Q2 lost", 0, {AllWins, {false, false}}, none}, Case{"out in the league", 0, {AllLosses, {}}, none}}) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        auto game = MakeGame(82, dir.path.string());
        PlaySeason(c.team, c.plan);
        EXPECT_EQ(UnflushedKeys(dir.prefsFile()), c.afterLast);
    }
    {
        SCOPED_TRACE("E1 lost");
        TempDir dir;
        auto game = MakeGame(83, dir.path.string());
        WriteSeason({53, 56, {TEAM_IDS::MI, TEAM_IDS::CSK}, {TEAM_IDS::KKR, TEAM_IDS::RCB}, {N, N}, {N, N}, {}});
        Tour().InitTournament(0);
        EXPECT_FALSE(Tour().UpdateResult(0, false));
        EXPECT_EQ(Tour().GetUserFinishState(), FS::E1_LOST);
        EXPECT_EQ(UnflushedKeys(dir.prefsFile()), none);
    }
}

// A kill -9 right after a result leaves on disk only what was flushed. Resumed from that file the
// season counts every match once: the player's team has played exactly the results it gave, every
// team ends the league with its fourteen fixtures, and the points are twice the wins.
TEST(IPLTournamentPersistence, KillAfterAResultResumesWithoutCountingTwice) {
    for (int team : {0, 9}) {
        for (int results : {1, 3, 8, 14}) {
            SCOPED_TRACE("team " + std::to_string(team) + ", killed after result " + std::to_string(results));
            TempDir live, killed;
            {
                auto game = MakeGame(uint64_t(300 + results), live.path.string());
                Tour().InitTournament(team);
                // Holds for the fourteenth result too, since ending the league returns true
                // whether or not the player goes on.
                for (int i = 0; i < results; ++i) ASSERT_TRUE(Tour().UpdateResult(team, EveryOther(i)));
                // What the disk holds at this instant is all a kill leaves behind.
                fs::copy_file(live.prefsFile(), killed.prefsFile());
            }
            auto game = MakeGame(uint64_t(400 + results), killed.path.string());
            IPLTournament& t = Tour();
            t.InitTournament(team);
            // The slot within the league, so team 9 is slot 1.
            const int mine = team % 8;
            EXPECT_EQ(t.MatchPlayed[size_t(mine)], results);
            // Goes on with the same index, so wins still fall on the even numbers and the player
            // ends with 7 whatever the point of the kill.
            for (int i = results; i < 14; ++i) ASSERT_TRUE(t.UpdateResult(team, EveryOther(i)));
            int wins = 0;
            for (int slot = 0; slot < 8; ++slot) {
                // A row counted both before the kill and after the restart would push two teams
                // above 14, and a lost row would leave two below.
                EXPECT_EQ(t.MatchPlayed[size_t(slot)], 14) << "slot " << slot;
                EXPECT_EQ(t.MatchWon[size_t(slot)] + t.MatchLost[size_t(slot)], 14) << "slot " << slot;
                EXPECT_EQ(t.TotalPoint[size_t(slot)], 2 * t.MatchWon[size_t(slot)]) << "slot " << slot;
                wins += t.MatchWon[size_t(slot)];
            }
            EXPECT_EQ(wins, 56);
            EXPECT_EQ(t.MatchWon[size_t(mine)], 7);
        }
    }
}

// Every flush is a state a kill may leave behind: none may hold a league that is over without the
// knock-out pairs drawn from its table, or new standings without the index that counts them.
TEST(IPLTournamentPersistence, EveryFlushOfASeasonIsAStateItCanResumeFrom) {
    for (const Plan& plan : {Plan{AllLosses, {}}, Plan{AllWins, {true, true}}, Plan{EveryOther, {false, false}}}) {
        TempDir dir;
        auto game = MakeGame(111, dir.path.string());
        std::vector<std::string> faults;
        Prefs().afterFlush = [&] {
            const engine::PrefStore disk(dir.prefsFile());
            const int updated = disk.GetInt("updatedIndex0", -1);
            int played = 0;
            for (int s = 0; s < 8; ++s) played += disk.GetInt(std::string(kShort[s]) + "MatchPlayed0", 0);
            if (disk.HasKey("updatedIndex0") && played != 2 * std::min(updated + 1, 56))
                faults.push_back(std::to_string(played) + " matches played with updatedIndex " +
                                 std::to_string(updated));
            if (updated >= 55 && (disk.GetInt("Q1Teams00", -1) < 0 || disk.GetInt("E1Teams10", -1) < 0))
                faults.push_back("the league is over without its knock-out pairs");
        };
        PlaySeason(0, plan);
        Prefs().afterFlush = nullptr;
        EXPECT_TRUE(faults.empty()) << faults.front();
    }
}

// A team that has no season, or a result for a season other than the one loaded, changes nothing in
// memory or in the store and leaves one log line.
TEST(IPLTournamentSeason, BadTeamChangesNothing) {
    struct Op {
        const char* name;
        std::function<void(int)> call;
    };
    const Op ops[] = {
        {"InitTournament", [](int team) { Tour().InitTournament(team); }},
        {"UpdateResult won", [](int team) { EXPECT_FALSE(Tour().UpdateResult(team, true)); }},
        {"UpdateResult lost", [](int team) { EXPECT_FALSE(Tour().UpdateResult(team, false)); }},
        {"ResetTournamentForTeam", [](int team) { Tour().ResetTournamentForTeam(team); }},
    };
    struct Case {
        int team;
        bool seasonLoaded;
        bool onlyUpdate;
    };
    const Case cases[] = {
        {-1, true, false},  {16, true, false},  {17, true, false}, {1000, true, false}, {INT_MIN, true, false},
        {-1, false, false}, {16, false, false}, {1, true, true},  // a valid team whose season is not the one loaded
        {0, false, true},                                         // a result before any season was loaded
    };
    for (const Case& c : cases) {
        for (const Op& op : ops) {
            if (c.onlyUpdate && std::string(op.name).rfind("UpdateResult", 0) != 0) continue;
            SCOPED_TRACE(std::string(op.name) + " team " + std::to_string(c.team) +
                         (c.seasonLoaded ? " loaded" : " fresh"));
            auto game = MakeGame(91);
            Tour();
            if (c.seasonLoaded) {
                Tour().InitTournament(0);
                Tour().UpdateResult(0, true);
            }
            const Snapshot before = Take();
            const auto stored = Prefs().Values();
            const ChallengeDataBundle offered = Challenges().tournamentChallenge;
            const ChallengeDataBundle active = Challenges().CurrentChallenge();
            engine::Random drawsBefore = game->random();
            engine::Log::SetStderrLevel(engine::LogLevel::Error);  // the expected lines stay off stderr
            engine::Log::BeginCapture();
            op.call(c.team);
            const std::vector<std::string> lines = engine::Log::EndCapture();
            engine::Log::SetStderrLevel(engine::LogLevel::Info);
            EXPECT_EQ(lines.size(), 1u);
            EXPECT_EQ(Take(), before);
            EXPECT_EQ(Prefs().Values(), stored);
            EXPECT_EQ(Challenges().tournamentChallenge, offered);
            EXPECT_EQ(Challenges().CurrentChallenge(), active);
            EXPECT_EQ(game->random().NextU64(), drawsBefore.NextU64());  // no draw taken
        }
    }
}

// The offered match of stage q is made with completion q / 59 and the pair of that stage in order;
// resuming from these saved states takes no draw before the match is made.
TEST(IPLTournamentSeason, PreparedMatchUsesTheStageCompletion) {
    using P = IPLTournament::Pair;
    const TEAM_IDS K = TEAM_IDS::KKR, M = TEAM_IDS::MI, C = TEAM_IDS::CSK, R = TEAM_IDS::RCB;
    struct Case {
        const char* name;
        KoState state;
        int stage;
        TEAM_IDS t1, t2;
    };
    const Case cases[] = {
        {"league row 25", {17, 24, {N, N}, {N, N}, {N, N}, {N, N}, {}}, 25, TEAM_IDS::DD, K},
        {"league row 53", {48, 52, {N, N}, {N, N}, {N, N}, {N, N}, {}}, 53, TEAM_IDS::SRH, K},
        {"Q1", {53, 55, P{M, K}, P{C, R}, {N, N}, {N, N}, {}}, 56, M, K},
        {"E1", {53, 56, P{M, C}, P{K, R}, {N, N}, {N, N}, {}}, 57, K, R},
        {"Q2", {56, 57, P{M, K}, P{C, R}, P{K, C}, P{M, N}, {}}, 58, K, C},
        {"final", {58, 58, P{K, M}, P{C, R}, P{M, R}, P{K, R}, {}}, 59, K, R},
    };
    for (const Case& c : cases) {
        for (uint64_t seed : {1u, 2u, 3u, 4u, 5u}) {
            SCOPED_TRACE(std::string(c.name) + " seed " + std::to_string(seed));
            auto game = MakeGame(seed);
            WriteSeason(c.state);
            const engine::Random start = game->random();
            Tour().InitTournament(0);
            const ChallengeDataBundle offered = Challenges().tournamentChallenge;
            EXPECT_EQ(offered.bowlingTeamId, c.t1 == K ? c.t2 : c.t1);
            game->random() = start;
            EXPECT_EQ(
                Challenges().CreateNewChallenge(static_cast<float>(c.stage) / 59.0f, c.t1, c.t2, MATCH_TYPE::IPL, K),
                offered);
        }
    }
}

// A saved season that no season can hold (a damaged or edited file) starts again, with a log line
// naming the key and the save kept aside; values at the edge of what a season holds load as they are.
TEST(IPLTournamentPersistence, ASavedSeasonOutsideWhatASeasonHoldsStartsAgain) {
    struct Case {
        const char* name;
        std::vector<std::pair<std::string, engine::PrefStore::Value>> values;
        bool damaged;
    };
    const Case cases[] = {
        {"updatedIndex INT_MIN", {{"updatedIndex3", INT_MIN}}, true},
        {"updatedIndex -2", {{"updatedIndex3", -2}}, true},
        {"updatedIndex 60", {{"updatedIndex3", 60}}, true},
        {"LastLeagueMatchIndex 1000", {{"LastLeagueMatchIndex3", 1000}}, true},
        {"LastLeagueMatchIndex INT_MAX", {{"LastLeagueMatchIndex3", INT_MAX}}, true},
        {"played INT_MAX", {{"KKRMatchPlayed3", INT_MAX}, {"KKRMatchWon3", INT_MAX}, {"KKRTotalPoint3", -2}}, true},
        {"played 15", {{"MIMatchPlayed3", 15}, {"MIMatchWon3", 15}, {"MITotalPoint3", 30}}, true},
        {"won + lost is not played",
         {{"MIMatchPlayed3", 3}, {"MIMatchWon3", 1}, {"MIMatchLost3", 1}, {"MITotalPoint3", 2}},
         true},
        {"lost below 0", {{"MIMatchPlayed3", 1}, {"MIMatchWon3", 2}, {"MIMatchLost3", -1}, {"MITotalPoint3", 4}}, true},
        {"points not twice the wins",
         {{"MIMatchPlayed3", 2}, {"MIMatchWon3", 1}, {"MIMatchLost3", 1}, {"MITotalPoint3", 3}},
         true},
        {"run rate past 1.5", {{"SRHAvgRR3", 1.6f}}, true},
        {"run rate below -1.5", {{"SRHAvgRR3", -1.6f}}, true},
        {"a national team in a franchise pair", {{"Q1Teams03", 9}}, true},
        {"no team at all", {{"FinalTeams13", -2}}, true},
        {"a winner from another league", {{"plTournamentWonTeam3", 12}}, true},
        {"a finish state past CHAMPION", {{"plTournamentFinishState3", 5}}, true},
        {"a won flag of 2", {{"plTournamentWon3", 2}}, true},
        {"the edges of a season",
         {{"updatedIndex3", 8},
          {"LastLeagueMatchIndex3", -1},
          {"MIMatchPlayed3", 4},
          {"MIMatchWon3", 4},
          {"MITotalPoint3", 8},
          {"SRHAvgRR3", -1.5f},
          {"KKRAvgRR3", 1.5f},
          {"Q1Teams03", 7},
          {"FinalTeams13", -1}},
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        auto game = MakeGame(95, dir.path.string());
        Tour();
        // Another season, which must come through untouched.
        Tour().InitTournament(8);
        ASSERT_TRUE(Tour().UpdateResult(8, true));
        std::map<std::string, engine::PrefStore::Value> other;
        for (const auto& [key, value] : Prefs().Values())
            if (SeasonKeys(8).count(key)) other[key] = value;
        for (const auto& [key, value] : c.values) {
            if (const int* i = std::get_if<int>(&value)) Prefs().SetInt(key, *i);
            else Prefs().SetFloat(key, std::get<float>(value));
        }
        Prefs().Flush();
        engine::Log::BeginCapture();
        Tour().InitTournament(3);
        const std::vector<std::string> lines = engine::Log::EndCapture();
        const bool said = std::any_of(lines.begin(), lines.end(), [&](const std::string& l) {
            return l.find("is damaged") != std::string::npos &&
                   std::any_of(c.values.begin(), c.values.end(),
                               [&](const auto& v) { return l.find(v.first) != std::string::npos; });
        });
        EXPECT_EQ(said, c.damaged);
        EXPECT_EQ(fs::exists(dir.prefsFile() + ".damaged.1"), c.damaged);
        if (c.damaged) {
            // A new season: the first fixture of RCB is row 2, nothing counted twice, nothing out of range.
            EXPECT_FALSE(Tour().TournamentComplete());
            EXPECT_EQ(Tour().LastLeagueMatchIndex, -1);
            EXPECT_EQ(Prefs().GetInt("updatedIndex3"), 1);
            EXPECT_EQ(std::accumulate(Tour().MatchPlayed.begin(), Tour().MatchPlayed.end(), 0), 4);
            EXPECT_EQ(Challenges().tournamentChallenge.bowlingTeamId, TEAM_IDS::KKR);
            EXPECT_EQ(engine::PrefStore(dir.prefsFile()).GetInt("updatedIndex3"), 1) << "the new season is saved";
        }
        for (const auto& [key, value] : other) EXPECT_EQ(Prefs().Values().at(key), value) << key;
        EXPECT_TRUE(Tour().UpdateResult(3, true));
        Tour().InitTournament(3);
        EXPECT_FALSE(fs::exists(dir.prefsFile() + ".damaged.2")) << "a restarted season loads as it is";
    }
}

// The next match's chase is saved with the season: a reload or a restart plays the same chase, a new
// stage or a reset draws a new one, and a damaged saved chase is drawn again.
TEST(IPLTournamentPersistence, TheNextChaseComesBackTheSameAfterARestart) {
    TempDir dir;
    ChallengeDataBundle first, second;
    {
        auto game = MakeGame(101, dir.path.string());
        Tour().InitTournament(0);
        first = Challenges().tournamentChallenge;
        ASSERT_TRUE(Tour().UpdateResult(0, true));
        second = Challenges().tournamentChallenge;
        EXPECT_NE(ChaseOf(second), ChaseOf(first));
    }
    for (uint64_t seed : {102u, 103u}) {
        auto game = MakeGame(seed, dir.path.string());  // another seed would draw another chase
        Tour().InitTournament(0);
        EXPECT_EQ(Challenges().tournamentChallenge, second);
        EXPECT_EQ(Challenges().CurrentChallenge(), second);
    }
    {
        auto game = MakeGame(104, dir.path.string());
        Prefs().SetInt("NextChaseCurrentWicket0", 10);
        engine::Log::BeginCapture();
        Tour().InitTournament(0);
        EXPECT_FALSE(engine::Log::EndCapture().empty());
        EXPECT_NE(ChaseOf(Challenges().tournamentChallenge), ChaseOf(second));
        EXPECT_LT(Challenges().tournamentChallenge.currentWicket, 10);
        const ChallengeDataBundle redrawn = Challenges().tournamentChallenge;
        Tour().ResetTournamentForTeam(0);
        Tour().InitTournament(0);
        EXPECT_NE(ChaseOf(Challenges().tournamentChallenge), ChaseOf(redrawn));
    }
}
