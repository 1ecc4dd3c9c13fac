/*
 * Creates chases of fitting difficulty and keeps the running score of the active one.
 * CreateNewChallenge only returns a bundle; it becomes active through SetCurActiveChallenge or
 * SetChallengeData. After that UpdateScore books each ball, ReverseLastBall may take the latest
 * one back, and CheckChallengeComplete reports whether the chase is over and who won. These
 * methods share curActiveChallenge, while canReverse guards the single undo.
 */
#include "progression/ChallengeManager.h"

#include <cmath>

#include "engine/Game.h"
#include "engine/platform/DataFile.h"
#include "progression/ProfileManager.h"

ChallengeManager::ChallengeManager() {
    // Until a challenge is set, -1 marks these figures as unset, so CheckChallengeComplete's test
    // for 0 balls left does not match them.
    curActiveChallenge.ballToFace = -1;
    curActiveChallenge.runsToMake = -1;
    curActiveChallenge.currentBall = -1;
    curActiveChallenge.currentRun = -1;
}

ChallengeManager* ChallengeManager::GetInstance() {
    return &engine::Game::Current().services().Get<ChallengeManager>();
}

ChallengeDataBundle ChallengeManager::CreateNewChallenge(float completion, TEAM_IDS t1, TEAM_IDS t2, MATCH_TYPE tag,
                                                         TEAM_IDS userTeam) {
    // The history is a percentage and the formulas below want a share, so 50 becomes 0.5.
    return CreateNewChallenge(engine::Game::Current().random(),
                              ProfileManager::GetInstance()->GetWinPercentHistory() / 100.0f, completion, t1, t2, tag,
                              userTeam, curve);
}

ChallengeCurve ChallengeCurve::Read(const engine::DataFile& f) {
    return {f["RatePerWin"].Float(0, 15), f["WicketsPerWin"].Float(0, 5)};
}

// Builds a chase from the player's win share and the tournament progress, both meant as fractions
// from 0 to 1. The random draws are made in a fixed order; moving one changes which value each
// later draw feeds.
ChallengeDataBundle ChallengeManager::CreateNewChallenge(engine::Random& random, float winShare, float completion,
                                                         TEAM_IDS t1, TEAM_IDS t2, MATCH_TYPE tag, TEAM_IDS userTeam,
                                                         const ChallengeCurve& curve) {
    ChallengeDataBundle d;
    const float c = completion;
    const float w = winShare;
    const float avg = (w + c) * 0.5f;

    const float a = random.Range(0.0f, 2.0f);
    const float b = random.Range(0.0f, 6.0f);
    // A tournament's chases grow with its progress; only quick challenges take the curve's weights.
    const bool quick = tag == MATCH_TYPE::QUICK_CHALLENGE;
    // R is the asking rate in runs per over. With completion and win share both 0.5 the fixed part
    // is 1 + 6 + 2 = 9, to which come the curve's rate times 0.5 and the random a.
    const float R = a + ((quick ? curve.ratePerWin : ChallengeCurve{}.ratePerWin) * w + ((2 * c + 6) + 4 * avg));

    float extra;
    if (quick) {
        const int n = random.Range(0, 20);
        extra = 40 * w + static_cast<float>(n);
    } else {
        // In a tournament progress weighs four times as much as the win history: 0.5 for both
        // gives 20 + 5 = 25 balls.
        extra = 40 * c + 10 * w;
    }
    const float raw = (b + 6 + 10 * avg) + extra;
    // The integer division cuts the count down to whole overs. With both shares 0.5 in a
    // tournament and b at 3.5, raw is 39.5, which becomes 39 and then 36 balls.
    d.ballToFace = static_cast<int32_t>(raw) / 6 * 6;

    // The balls already bowled are drawn against what 100 leaves after the balls to face: with 36
    // to face the bounds are 10 and 64, and a draw of 40 becomes 36.
    const int m = random.Range(10, 100 - d.ballToFace);
    d.currentBall = m / 6 * 6;

    // Rate times overs: R of 10 over 36 balls asks for 60 runs.
    d.runsToMake = static_cast<int32_t>(std::fabs(R * static_cast<float>(d.ballToFace) / 6.0f));

    float f, u;
    // f is the share of the asking rate at which the innings has scored so far, and u the upper
    // bound of its random spread. The higher the asking rate, the smaller f, so a hard chase
    // starts from a slow innings.
    if (R < 8) {
        f = 0.9f, u = 1.2f;
    } else if (R < 12) {
        f = 0.7f, u = 1.1f;
    } else if (R < 16) {
        f = 0.5f, u = 1.1f;
    } else if (R < 20) {
        f = 0.3f, u = 1.2f;
    } else {
        f = 0.2f, u = 1.2f;
    }

    const float k = random.Range(0.8f, u);
    // With R at 10 and 36 balls bowled, 6 overs at 7 an over give 42; k from 0.8 to 1.1 makes that
    // 33 to 46 runs.
    d.currentRun = static_cast<int32_t>(k * ((static_cast<float>(d.currentBall) / 6.0f) * (R * f)));
    d.currentRun = CapInningsRuns(random, d.currentRun, d.currentBall);

    if (quick) {
        // The cast drops the fraction, so a sum of 3.9 means 3 wickets down.
        d.currentWicket = static_cast<int32_t>(curve.wicketsPerWin * w + 4 * avg);
    } else {
        const float h = random.Range(0.5f, 1.5f);
        d.currentWicket = static_cast<int32_t>((2 * c + 4 * avg) + h);
    }

    // The user's team always bats. A userTeam that is neither t1 nor t2 is treated as t2.
    if (userTeam == t1) {
        d.battingTeamId = t1;
        d.bowlingTeamId = t2;
    } else {
        d.battingTeamId = t2;
        d.bowlingTeamId = t1;
    }
    d.isTournament = tag == MATCH_TYPE::IPL;

    const int r = random.Range(0, 100);
    d.isFirstInnings = r < 50;
    // With 40 runs scored and 60 to make, the opposition's total is 99, and reaching 100 wins.
    if (!d.isFirstInnings) {
        // The opposition's total is the target less one, so the start card, the pause menu and the
        // result screen add up with "Score N runs ...". The rate R still sets everything drawn.
        d.oppRun = d.currentRun + d.runsToMake - 1;
        d.oppBall = 120;
        d.oppWicket = random.Range(0, 6) + 3;
    } else {
        // In a first innings the opposition has not batted, so its figures are zero.
        d.oppRun = 0;
        d.oppBall = 0;
        d.oppWicket = 0;
    }
    d.isComplete = false;
    d.challengeID = tag;
    return d;
}

int32_t ChallengeManager::CapInningsRuns(int32_t currentRun, int32_t currentBall) {
    return CapInningsRuns(engine::Game::Current().random(), currentRun, currentBall);
}

// Totals up to 200 pass unchanged and use no random draw. A larger one is replaced, not cut to
// 200: 250 after 60 balls is redrawn between 90 and 130, after 30 balls between 40 and 80.
int32_t ChallengeManager::CapInningsRuns(engine::Random& random, int32_t currentRun, int32_t currentBall) {
    if (currentRun <= 200) return currentRun;
    return currentBall > 53 ? random.Range(90, 130) : random.Range(40, 80);
}

void ChallengeManager::SetCurActiveChallenge(const ChallengeDataBundle& bundle) {
    curActiveChallenge = bundle;
    // This copy keeps the challenge as it was at the start, since UpdateScore changes only the
    // active one.
    curBackupeChallenge = bundle;
    canReverse = false;
}

// Replaces the active challenge but leaves the backup as it was. The undo is withdrawn because the
// remembered ball belongs to the previous data.
void ChallengeManager::SetChallengeData(const ChallengeDataBundle& data) {
    curActiveChallenge = data;
    canReverse = false;
}

// Clears the score figures, the id and the win flag; the teams, the opposition's figures and the
// backup keep their values.
void ChallengeManager::ResetChallengeData() {
    curActiveChallenge.ballToFace = -1;
    curActiveChallenge.runsToMake = -1;
    curActiveChallenge.currentBall = -1;
    curActiveChallenge.currentRun = -1;
    curActiveChallenge.currentWicket = 0;
    curActiveChallenge.isComplete = false;
    curActiveChallenge.challengeID = MATCH_TYPE::INVALID_CHALLENGE;
    isChallengeWon = false;
    canReverse = false;
}

void ChallengeManager::UpdateScore(int32_t runs, bool isOut) {
    ChallengeDataBundle& d = curActiveChallenge;
    d.runsToMake -= runs;
    // A six with 2 runs needed leaves 0 here, while currentRun still gains all 6.
    if (d.runsToMake <= 0) d.runsToMake = 0;
    d.ballToFace -= 1;
    d.currentBall += 1;
    d.currentRun += runs;
    if (isOut) d.currentWicket += 1;
    // The ball's runs and wicket are remembered because ReverseLastBall has no other record of
    // them.
    lastBallOut = isOut;
    lastBallRun = runs;
    canReverse = true;
}

void ChallengeManager::ReverseLastBall() {
    // Only the ball counted last can be undone, and only once: a second undo would take away a ball
    // (and its runs and wicket) that was never counted.
    if (!canReverse) return;
    canReverse = false;
    ChallengeDataBundle& d = curActiveChallenge;
    d.ballToFace += 1;
    d.runsToMake += lastBallRun;
    d.currentBall -= 1;
    d.currentRun -= lastBallRun;
    if (lastBallOut) d.currentWicket -= 1;
}

ResultBundle ChallengeManager::CheckChallengeComplete() {
    const ChallengeDataBundle& d = curActiveChallenge;
    ResultBundle result;
    // Any one of these ends the chase: no balls left, target reached or ten wickets down.
    const bool over = d.ballToFace == 0 || d.runsToMake < 1 || d.currentWicket == 10;
    if (over) {
        // Only the runs decide the win, so reaching the target on the last ball, or with the tenth
        // wicket, still counts. While the chase goes on, isChallengeWon is not touched.
        isChallengeWon = d.runsToMake < 1;
        result.isValid = true;
        result.isUserWin = isChallengeWon;
    } else {
        result.isValid = false;
        result.isUserWin = false;
    }
    result.isTournament = d.isTournament;
    result.challengeData = d;
    return result;
}

std::string ChallengeManager::GetChallengeString() const { return GetChallengeString(curActiveChallenge); }

std::string ChallengeManager::GetChallengeString(const ChallengeDataBundle& challenga) {
    return "Score " + std::to_string(challenga.runsToMake) + " runs from " + std::to_string(challenga.ballToFace) +
           " balls";
}
