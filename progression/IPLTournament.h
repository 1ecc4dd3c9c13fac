#pragma once
// The tournament season of the player's team: an eight-team double round-robin league whose other
// matches are simulated, then the first qualifier, the eliminator, the second qualifier and the
// final. Each team of the franchise league (0 to 7) and of the national league (8 to 15) keeps its
// own season in the preference store under keys ending with its identifier.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/Game.h"
#include "progression/ChallengeManager.h"
#include "progression/TeamData.h"

// Runs, saves and reloads the seasons of the tournament mode; one instance per running game.
class IPLTournament {
public:
    // The player's finish in a season (values are saved).
    enum class FINISH_STATE : int32_t {
        LEAGUE_STAGE = 0,
        E1_LOST = 1,
        Q2_LOST = 2,
        RUNNER_UP = 3,
        CHAMPION = 4,
    };

    static constexpr int LEAGUE_MATCH_COUNT = 56;
    static constexpr int LEAGUE_TEAM_COUNT = 8;
    static constexpr int SEASON_COUNT = 16;
    // Stage indexes after the league matches 0 to 55.
    static constexpr int STAGE_Q1 = 56;
    static constexpr int STAGE_E1 = 57;
    static constexpr int STAGE_Q2 = 58;
    static constexpr int STAGE_FINAL = 59;
    static constexpr int STAGE_LEAGUE_OUT = 60;

    using Pair = std::array<TEAM_IDS, 2>;
    using Fixtures = std::array<Pair, LEAGUE_MATCH_COUNT>;

    // Builds both fixture tables and reads the started markers of every season.
    IPLTournament();

    static IPLTournament* GetInstance() { return &engine::Game::Current().services().Get<IPLTournament>(); }

    // Loads or starts the season of `team` (0 to 15), simulates the other matches up to the player's
    // next one and makes that match the tournament challenge.
    void InitTournament(int32_t team);
    // Records the player's result in the match just played, simulates what follows up to the next
    // match of the player, saves and prepares that match. False when the season ended through this
    // call by an eliminator, second-qualifier or final result, or was already over.
    bool UpdateResult(int32_t team, bool win);
    // Team identifiers of the loaded league, best first.
    std::vector<TEAM_IDS> GetLeagueTeamOrder() const;
    // Clears the saved season of `team` except its winner and finish; does not flush.
    void ResetTournamentForTeam(int32_t team);
    // The saved winner of the loaded season, or the player's team when none is saved.
    TEAM_IDS GetWinnerTeam() const;
    // The player's saved finish in the loaded season, or CHAMPION when none is saved.
    FINISH_STATE GetUserFinishState() const;

    bool TournamentComplete() const { return isCompletePlaying; }
    TEAM_IDS UserTeam() const { return teamId; }

    // Writes the standings of the eight slots under the season tag `tid`, then flushes.
    void SaveLeagueData(const std::string& tid);
    // Writes the four knock-out pairs under the season tag of `team`, then flushes.
    void SaveKoStageData(int32_t team);

    Fixtures LeagueMatchesIPL{};
    Fixtures LeagueMatchesCountry{};
    Fixtures LeagueMatches{};  // the table of the loaded season

    std::array<int32_t, LEAGUE_TEAM_COUNT> MatchPlayed{};
    std::array<int32_t, LEAGUE_TEAM_COUNT> MatchWon{};
    std::array<int32_t, LEAGUE_TEAM_COUNT> MatchLost{};
    std::array<int32_t, LEAGUE_TEAM_COUNT> TotalPoint{};
    std::array<float, LEAGUE_TEAM_COUNT> AvgRR{};

    Pair Q1Teams{TEAM_IDS::NONE, TEAM_IDS::NONE};
    Pair E1Teams{TEAM_IDS::NONE, TEAM_IDS::NONE};
    Pair Q2Teams{TEAM_IDS::NONE, TEAM_IDS::NONE};
    Pair FinalTeams{TEAM_IDS::NONE, TEAM_IDS::NONE};

    int32_t LastLeagueMatchIndex = -1;
    int32_t tournamentId = -1;
    int32_t playingTeamCount = 0;

    std::array<int32_t, SEASON_COUNT> TournamentTeamStarted{};
    int32_t TournamentLastTeamSel = -1;

private:
    static bool IsSeasonTeam(int32_t team) { return team >= 0 && team < SEASON_COUNT; }
    // Identifier of slot `slot` in the league of `team`.
    static TEAM_IDS SlotTeam(int32_t team, int slot);
    static int SlotOf(TEAM_IDS team) { return static_cast<int>(team) % LEAGUE_TEAM_COUNT; }
    static bool InPair(const Pair& pair, TEAM_IDS team) { return pair[0] == team || pair[1] == team; }
    static TEAM_IDS Other(const Pair& pair, TEAM_IDS team) { return pair[0] == team ? pair[1] : pair[0]; }

    // Keys of the season of `team`.
    static std::string StandingKey(int32_t team, int slot, const char* field);
    static std::string KoKey(const char* stage, int i, int32_t team);
    static std::string SeasonKey(const char* name, int32_t team);

    // The player's first fixture row after `p`, or 56 when none is left.
    int NextLeagueMatch(int p) const;
    // The player's latest knock-out stage, or -1 when the team is in no pair.
    int LatestKnockOutStage() const;
    // The player's next match after `p`: a fixture row, else the latest knock-out stage (56 when
    // the team is in no pair).
    int NextMatch(int p) const;
    const Pair& StagePair(int stage) const;

    void ApplyResult(TEAM_IDS winner, TEAM_IDS loser, float x);
    void SimulateMatch(int row);
    void SimulateRange(int from, int to);
    // One integer draw in [0, 100) from the game's random source.
    static int Draw();

    // Reads the standings, the pairs and the last played stage of the loaded season.
    void LoadSeason();
    // What in the saved season of `team` (loaded by LoadSeason) no season can hold, or "" when
    // nothing: stage indexes -1 to 59, 0 to 14 played per team with won + lost = played and points
    // = 2 x won, run rates within +-1.5, and team identifiers of that league.
    std::string SeasonProblem(int32_t team) const;
    // A damaged season starts again: the save is kept aside, the season reset, saved and reloaded.
    void RestartDamagedSeason(int32_t team, const std::string& problem);
    bool IsLeagueTeam(int32_t team, int id) const;
    // The chase saved for the player's match at `stage` between `match`, when one is saved for that
    // stage and reads as a chase; a reload or a restart then plays the same chase.
    std::optional<ChallengeDataBundle> SavedChase(int stage, const Pair& match) const;
    void SaveChase(int stage, const ChallengeDataBundle& chase);
    void ClearSavedChase(int32_t team);
    // Writes the standings under the keys of `team` (no flush).
    void WriteStandings(int32_t team);
    // Writes the four knock-out pairs under the keys of `team` (no flush).
    void WriteKoStage(int32_t team);
    // Makes the match of `stage` the tournament challenge (60: keeps the previous one) and makes
    // it active.
    void PrepareMatch(int stage);
    // Ends the season: saves its winner, the player's finish and the won flag (no flush).
    void SaveWinner(TEAM_IDS winner, FINISH_STATE finish);

    bool isCompletePlaying = false;
    TEAM_IDS teamId = TEAM_IDS::NONE;
};
