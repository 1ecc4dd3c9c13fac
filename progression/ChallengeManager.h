#pragma once
// Makes run-chase challenges, holds the one being played, counts it ball by ball, undoes the last
// ball on request and decides when the chase is over and who won. One instance per running game.
#include <cstdint>
#include <string>

#include "progression/TeamData.h"

namespace engine {
class DataFile;
class Random;
}  // namespace engine

// Kind of a challenge.
enum class MATCH_TYPE : int32_t {
    INVALID_CHALLENGE = 0,
    QUICK_CHALLENGE = 1,
    IPL = 2,  // a tournament match, franchise or national
};

// One run chase, copied whole when passed or returned.
struct ChallengeDataBundle {
    int32_t ballToFace = 0;     // balls the batting side still has
    int32_t runsToMake = 0;     // runs still required, never below 0
    int32_t currentBall = 0;    // balls already faced in the innings
    int32_t currentRun = 0;     // runs already scored in the innings
    int32_t currentWicket = 0;  // wickets already lost
    TEAM_IDS battingTeamId = TEAM_IDS::KKR;
    TEAM_IDS bowlingTeamId = TEAM_IDS::KKR;
    bool isTournament = false;
    bool isFirstInnings = false;  // false: the opposition's innings is given by the next three fields
    int32_t oppRun = 0;
    int32_t oppBall = 0;
    int32_t oppWicket = 0;
    bool isComplete = false;
    MATCH_TYPE challengeID = MATCH_TYPE::INVALID_CHALLENGE;

    bool operator==(const ChallengeDataBundle&) const = default;
};

// How strongly the win history raises a new quick challenge: at a full history its run rate gains
// `ratePerWin` runs an over and it starts `wicketsPerWin` more wickets down (both scale with the
// history's share). The defaults are the generator's own, which tournament matches keep; the game
// reads data/challenges.json.
struct ChallengeCurve {
    float ratePerWin = 3;     // 0 to 15
    float wicketsPerWin = 2;  // 0 to 5: a quick challenge at a full history keeps two wickets in hand

    // "RatePerWin" and "WicketsPerWin"; engine::DataError names a missing or out-of-range one.
    static ChallengeCurve Read(const engine::DataFile& f);
};

// What the completion check returns.
struct ResultBundle {
    bool isValid = false;    // the challenge is over
    bool isUserWin = false;  // the batting side reached the target
    bool isTournament = false;
    ChallengeDataBundle challengeData;
};

class ChallengeManager {
public:
    using _ChallengeDataBundle = ChallengeDataBundle;
    using _ResultBundle = ResultBundle;

    ChallengeManager();
    static ChallengeManager* GetInstance();

    // Copies of the active challenge and of its backup taken when it was made active.
    ChallengeDataBundle CurrentChallenge() const { return curActiveChallenge; }
    ChallengeDataBundle CurrentChallengeBackUp() const { return curBackupeChallenge; }

    // A new challenge from the win history and `completion` (0..1); stored nowhere.
    ChallengeDataBundle CreateNewChallenge(float completion, TEAM_IDS t1, TEAM_IDS t2, MATCH_TYPE tag,
                                           TEAM_IDS userTeam);
    // The generator itself: every draw comes from `random`, and `winShare` (0..1) stands for the win
    // history's share, so the same source state and arguments always give the same chase.
    static ChallengeDataBundle CreateNewChallenge(engine::Random& random, float winShare, float completion, TEAM_IDS t1,
                                                  TEAM_IDS t2, MATCH_TYPE tag, TEAM_IDS userTeam,
                                                  const ChallengeCurve& curve = {});
    // Makes `bundle` the active challenge and its backup.
    void SetCurActiveChallenge(const ChallengeDataBundle& bundle);
    // Replaces the active challenge only (the backup stays).
    void SetChallengeData(const ChallengeDataBundle& data);
    // Clears the active challenge's counts and kind; teams, innings and opposition fields stay.
    void ResetChallengeData();

    // Counts one ball of the active challenge.
    void UpdateScore(int32_t runs, bool isOut);
    // Undoes the last counted ball; only once per counted ball.
    void ReverseLastBall();
    // Whether the active chase is over and who won.
    ResultBundle CheckChallengeComplete();

    // A generated innings total above 200 is replaced by a draw from [90, 130) when more than 53 balls
    // were faced, else from [40, 80); anything else is returned as it is (no draw).
    static int32_t CapInningsRuns(int32_t currentRun, int32_t currentBall);
    static int32_t CapInningsRuns(engine::Random& random, int32_t currentRun, int32_t currentBall);

    // "Score <runsToMake> runs from <ballToFace> balls" of the active or the given challenge.
    std::string GetChallengeString() const;
    static std::string GetChallengeString(const ChallengeDataBundle& challenga);

    int32_t GetBallCount() const { return curActiveChallenge.currentBall; }
    int32_t GetScore() const { return curActiveChallenge.currentRun; }
    int32_t GetWicketCount() const { return curActiveChallenge.currentWicket; }
    TEAM_IDS GetBattingTeamID() const { return curActiveChallenge.battingTeamId; }
    TEAM_IDS GetBowlingTeamID() const { return curActiveChallenge.bowlingTeamId; }

    bool IsChallengeWon() const { return isChallengeWon; }
    int32_t LastBallRun() const { return lastBallRun; }
    bool LastBallOut() const { return lastBallOut; }
    // True while the last counted ball can still be undone.
    bool CanReverseLastBall() const { return canReverse; }

    // The quick challenge offered on the quick-challenge screen.
    ChallengeDataBundle quickChallenge{};
    // The player's next tournament match.
    ChallengeDataBundle tournamentChallenge{};
    // The win history's weight in the challenges made from it.
    ChallengeCurve curve{};

private:
    ChallengeDataBundle curActiveChallenge{};
    ChallengeDataBundle curBackupeChallenge{};
    bool isChallengeWon = false;
    int32_t lastBallRun = -1;
    bool lastBallOut = false;
    bool canReverse = false;  // a ball was counted and not yet undone
};
