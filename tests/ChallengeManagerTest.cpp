/*
 * Checks how challenges are generated and how the manager keeps the score of the active one. The
 * generator tests feed a win history, a tournament completion and a seed, then compare the bundle
 * with the same arithmetic redone here or with the limits that follow from it. Two random sources
 * on one seed must stay in step, so a draw added, dropped or moved in the generator shows up as a
 * mismatch. The later tests follow one challenge from activation through counted balls to the
 * result, the undo, the retry and the reset. Each test needs a live Game before it reaches for the
 * manager.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <set>

#include "engine/Game.h"
#include "engine/core/Random.h"
#include "engine/prefs/PrefStore.h"
#include "progression/ChallengeManager.h"
#include "progression/ProfileManager.h"

namespace {

// Writes a win history with `wins` wins before the profile is first read.
void SetWinHistory(engine::Game& game, int wins) {
    // Losses are written as 0 instead of being left out, so the share of wins does not depend on
    // what a missing key reads as. The tests below take that share as wins / 10.
    for (int i = 0; i < ProfileManager::MATCH_HISTORY_COUNT; ++i)
        game.prefs().SetInt(ProfileManager::HistoryKey(i), i < wins ? 1 : 0);
}

// A tournament chase standing at 80 runs after 60 balls. Only what is left to do varies, so the
// expected totals below can be read off directly: a four makes it 84 after 61.
ChallengeDataBundle Chase(int ballToFace, int runsToMake, int wickets = 0) {
    ChallengeDataBundle d;
    d.ballToFace = ballToFace;
    d.runsToMake = runsToMake;
    d.currentBall = 60;
    d.currentRun = 80;
    d.currentWicket = wickets;
    d.battingTeamId = TEAM_IDS::CSK;
    d.bowlingTeamId = TEAM_IDS::MI;
    d.isTournament = true;
    d.challengeID = MATCH_TYPE::IPL;
    return d;
}

// With the seed given at construction, the long sweeps below meet the same cases on every run and
// their set comparisons cannot pass by luck one time and fail the next.
engine::GameOptions Seeded(uint64_t seed) {
    engine::GameOptions o;
    o.seed = seed;
    return o;
}

// One input to the generator: the tournament completion, the wins in the history out of ten, and
// the match type, which selects the quick or the tournament formulas.
struct GenCase {
    float completion;
    int wins;
    MATCH_TYPE tag;
};

}  // namespace

// The generator, worked through by hand with a second random source of the same seed: every draw in
// the given order, nothing else drawn.
TEST(ChallengeManager, CreateNewChallengeDrawsInTheGivenOrder) {
    // The rates these inputs give run from 8 to 10, 11.5 to 13.5, 7.5 to 9.5 and 14.6 to 16.6, so
    // the pace thresholds at 8, 12 and 16 are each approached from both sides.
    const GenCase cases[] = {{0.5f, 0, MATCH_TYPE::QUICK_CHALLENGE},
                             {0.5f, 7, MATCH_TYPE::QUICK_CHALLENGE},
                             {0.0f, 3, MATCH_TYPE::IPL},
                             {0.9f, 10, MATCH_TYPE::IPL}};
    for (const GenCase& gc : cases) {
        for (uint64_t seed = 1; seed <= 40; ++seed) {
            engine::Game game;
            SetWinHistory(game, gc.wins);
            // Seeding comes after the setup, so anything drawn up to here cannot shift the
            // sequence that ref has to match.
            game.random().Seed(seed);
            ChallengeDataBundle got = ChallengeManager::GetInstance()->CreateNewChallenge(
                gc.completion, TEAM_IDS::RR, TEAM_IDS::DD, gc.tag, TEAM_IDS::RR);
            engine::Random ref(seed);
            const float w = gc.wins / 10.0f, c = gc.completion, avg = (w + c) * 0.5f;
            // Each draw that is always made gets a statement of its own. C++ does not fix the
            // order in which the operands of + are evaluated, so two draws in one expression could
            // swap their values.
            const float a = ref.Range(0.0f, 2.0f);
            const float b = ref.Range(0.0f, 6.0f);
            // The required rate in runs per over. With no wins and completion 0.5, avg is 0.25 and
            // R is a + 7 + 1, so it lies between 8 and 10.
            const float R = a + (3 * w + ((2 * c + 6) + 4 * avg));
            const bool quick = gc.tag == MATCH_TYPE::QUICK_CHALLENGE;
            // Only a quick challenge draws here; a tournament match uses fixed terms. The
            // whole-number bounds matter too: an integer draw leaves out its upper bound, so this
            // adds 0 to 19.
            const float extra = quick ? 40 * w + ref.Range(0, 20) : 40 * c + 10 * w;
            // The cast applies before the division, and dividing then multiplying by 6 cuts to
            // whole overs. With b = 3, avg = 0.25, no wins and a quick draw of 10, the sum is
            // 21.5, which becomes 21 and then 18 balls.
            const int balls = static_cast<int>((b + 6 + 10 * avg) + extra) / 6 * 6;
            // The upper bound depends on the balls just computed, so this draw has to follow them.
            // With 18 balls to face it gives 10 to 81, and a draw of 50 is cut to 48.
            const int faced = ref.Range(10, 100 - balls) / 6 * 6;
            // The share of the required rate at which the innings has scored so far; the harder
            // the chase, the smaller the share. At R = 9 over 8 overs with k = 1 it gives 8 * 9 *
            // 0.7 = 50.4, so 50 runs.
            const float f = R < 8 ? 0.9f : R < 12 ? 0.7f : R < 16 ? 0.5f : R < 20 ? 0.3f : 0.2f;
            const float u = (R < 8 || R >= 16) ? 1.2f : 1.1f;
            const float k = ref.Range(0.8f, u);
            const int runs = static_cast<int>(k * ((faced / 6.0f) * (R * f)));
            // A quick challenge takes its wickets without a draw: 7 wins and completion 0.5 give
            // 1.4 + 2.4 = 3.8, cut to 3. A tournament match draws once here, before the innings is
            // decided.
            const int wickets =
                quick ? static_cast<int>(2 * w + 4 * avg) : static_cast<int>((2 * c + 4 * avg) + ref.Range(0.5f, 1.5f));
            const bool first = ref.Range(0, 100) < 50;

            SCOPED_TRACE(testing::Message() << "seed " << seed << " c " << c << " wins " << gc.wins);
            EXPECT_EQ(got.ballToFace, balls);
            EXPECT_EQ(got.currentBall, faced);
            EXPECT_EQ(got.runsToMake, static_cast<int>(std::fabs(R * balls / 6.0f)));
            EXPECT_EQ(got.currentRun, runs);
            EXPECT_EQ(got.currentWicket, wickets);
            EXPECT_EQ(got.isFirstInnings, first);
            if (first) {
                EXPECT_EQ(got.oppRun, 0);
                EXPECT_EQ(got.oppBall, 0);
                EXPECT_EQ(got.oppWicket, 0);
            } else {
                // With 50 on the board and 27 to make, the target is 77 and the opposition made
                // 76.
                EXPECT_EQ(got.oppRun, got.currentRun + got.runsToMake - 1);
                EXPECT_EQ(got.oppBall, 120);
                // This draw belongs to a second innings only. It sits inside the check, which
                // evaluates it once, and it must stay ahead of the NextU64 comparison or the two
                // sources fall out of step.
                EXPECT_EQ(got.oppWicket, ref.Range(0, 6) + 3);
            }
            // Nothing else was drawn.
            EXPECT_EQ(game.random().NextU64(), ref.NextU64());
        }
    }
}

// The curve weighs the win history of quick challenges only: a new player's challenge and every
// tournament match are the same with any curve, and with wins a quick challenge's rate and wickets
// down grow by the curve's terms, from the same draws (the balls do not depend on it).
TEST(ChallengeManager, TheCurveScalesTheWinHistorysShare) {
    // These take the place of the weights 3, for the rate, and 2, for the wickets, that the test
    // above finds in use by default.
    const ChallengeCurve steep{15, 5};
    for (const float w : {0.0f, 0.7f, 1.0f})
        for (const MATCH_TYPE tag : {MATCH_TYPE::QUICK_CHALLENGE, MATCH_TYPE::IPL})
            for (uint64_t seed = 1; seed <= 20; ++seed) {
                // Both generator calls get a source of their own on the same seed, so any
                // difference between the bundles comes from the curve. The third source repeats
                // only the first draw, the one that enters R.
                engine::Random plainDraws(seed), steepDraws(seed), ref(seed);
                const ChallengeDataBundle plain = ChallengeManager::CreateNewChallenge(
                    plainDraws, w, 0.5f, TEAM_IDS::RR, TEAM_IDS::DD, tag, TEAM_IDS::RR);
                const ChallengeDataBundle got = ChallengeManager::CreateNewChallenge(
                    steepDraws, w, 0.5f, TEAM_IDS::RR, TEAM_IDS::DD, tag, TEAM_IDS::RR, steep);
                SCOPED_TRACE(testing::Message()
                             << "w " << w << " seed " << seed << " quick " << (tag == MATCH_TYPE::QUICK_CHALLENGE));
                // Equal next values mean both calls used up the same number of draws, whatever the
                // curve.
                EXPECT_EQ(plainDraws.NextU64(), steepDraws.NextU64());
                if (w == 0 || tag == MATCH_TYPE::IPL) {
                    EXPECT_EQ(got, plain);
                    continue;
                }
                const float avg = (w + 0.5f) * 0.5f;
                // At w = 0.7 avg is 0.6, so R runs from 19.9 to 21.9 where the default weight
                // gives 11.5 to 13.5. The wickets go from 3 to 5, as 3.5 + 2.4 is cut to 5.
                const float R = ref.Range(0.0f, 2.0f) + (15 * w + ((2 * 0.5f + 6) + 4 * avg));
                EXPECT_EQ(got.ballToFace, plain.ballToFace);
                EXPECT_EQ(got.currentBall, plain.currentBall);
                EXPECT_EQ(got.runsToMake, static_cast<int>(R * got.ballToFace / 6.0f));
                EXPECT_EQ(got.currentWicket, static_cast<int>(5 * w + 4 * avg));
            }
    // The game's own generator uses the manager's curve.
    engine::Game game;
    SetWinHistory(game, 10);
    game.random().Seed(5);
    // The changed curve must not outlast this game: the range test below counts on the default
    // weights again.
    ChallengeManager::GetInstance()->curve = steep;
    engine::Random ref(5);
    // The two sides draw from separate sources, so the order in which the arguments are evaluated
    // does not matter. Ten wins in the history match the share of 1.0 passed by hand.
    EXPECT_EQ(ChallengeManager::GetInstance()->CreateNewChallenge(0.5f, TEAM_IDS::RR, TEAM_IDS::DD,
                                                                  MATCH_TYPE::QUICK_CHALLENGE, TEAM_IDS::RR),
              ChallengeManager::CreateNewChallenge(ref, 1.0f, 0.5f, TEAM_IDS::RR, TEAM_IDS::DD,
                                                   MATCH_TYPE::QUICK_CHALLENGE, TEAM_IDS::RR, steep));
}

TEST(ChallengeManager, GeneratedChallengesStayInTheirRanges) {
    const GenCase cases[] = {{0.0f, 0, MATCH_TYPE::QUICK_CHALLENGE},
                             {0.5f, 0, MATCH_TYPE::QUICK_CHALLENGE},
                             {1.0f, 10, MATCH_TYPE::QUICK_CHALLENGE},
                             {0.0f, 0, MATCH_TYPE::IPL},
                             {0.5f, 5, MATCH_TYPE::IPL},
                             {1.0f, 10, MATCH_TYPE::IPL}};
    for (const GenCase& gc : cases) {
        engine::Game game(Seeded(12345));
        SetWinHistory(game, gc.wins);
        const bool quick = gc.tag == MATCH_TYPE::QUICK_CHALLENGE;
        const float w = gc.wins / 10.0f, avg = (w + gc.completion) * 0.5f;
        std::set<int> oppWickets, innings;
        for (int n = 0; n < 2000; ++n) {
            ChallengeDataBundle d = ChallengeManager::GetInstance()->CreateNewChallenge(
                gc.completion, TEAM_IDS::INDIA, TEAM_IDS::NEPAL, gc.tag, TEAM_IDS::NEPAL);
            SCOPED_TRACE(testing::Message() << "draw " << n << " c " << gc.completion << " wins " << gc.wins);
            ASSERT_EQ(d.ballToFace % 6, 0);
            ASSERT_GE(d.ballToFace, 6);
            // The largest quick sum is 6 + 6 + 10 + 40 + 19 = 81, cut to 78; the largest
            // tournament sum is 6 + 6 + 10 + 40 + 10 = 72.
            ASSERT_LE(d.ballToFace, quick ? 78 : 72);
            ASSERT_EQ(d.currentBall % 6, 0);
            ASSERT_GE(d.currentBall, 6);
            // At least 6 balls are left to face, so the draw stays below 94 and at most 93 is cut
            // to 90.
            ASSERT_LE(d.currentBall, 90);
            ASSERT_LT(d.currentBall, 100 - d.ballToFace);
            // R lies in [6, 17] (and in [8, 10] for a new player's quick challenge), so the runs to make do.
            const float lo = quick && gc.wins == 0 && gc.completion == 0.5f ? 8 : 6;
            const float hi = quick && gc.wins == 0 && gc.completion == 0.5f ? 10 : 17;
            // The top of 17 is 2 + 3 + 8 + 4, with every term at its largest. The extra run on
            // either side allows for float rounding: 18 balls at 8 to 10 an over accept 23 to 31
            // runs.
            ASSERT_GE(d.runsToMake, static_cast<int>(lo * d.ballToFace / 6) - 1);
            ASSERT_LE(d.runsToMake, static_cast<int>(hi * d.ballToFace / 6) + 1);
            if (quick) {
                ASSERT_EQ(d.currentWicket, static_cast<int>(2 * w + 4 * avg));
            } else {
                // The tournament draw adds between 0.5 and 1.5 before the cut, so full completion
                // with ten wins gives 6 or 7 wickets.
                ASSERT_GE(d.currentWicket, static_cast<int>(2 * gc.completion + 4 * avg + 0.5f));
                ASSERT_LE(d.currentWicket, static_cast<int>(2 * gc.completion + 4 * avg + 1.5f));
            }
            ASSERT_GE(d.currentRun, 0);
            ASSERT_LE(d.currentRun, 200);
            // The player's side bats.
            ASSERT_EQ(d.battingTeamId, TEAM_IDS::NEPAL);
            ASSERT_EQ(d.bowlingTeamId, TEAM_IDS::INDIA);
            ASSERT_EQ(d.isTournament, !quick);
            ASSERT_EQ(d.challengeID, gc.tag);
            ASSERT_FALSE(d.isComplete);
            innings.insert(d.isFirstInnings);
            if (d.isFirstInnings) {
                ASSERT_EQ(d.oppRun + d.oppBall + d.oppWicket, 0);
            } else {
                ASSERT_EQ(d.oppBall, 120);
                // The chase adds up: the opposition made the target less one.
                ASSERT_EQ(d.oppRun, d.currentRun + d.runsToMake - 1);
                oppWickets.insert(d.oppWicket);
            }
        }
        EXPECT_EQ(innings.size(), 2u);
        // A draw of 0 to 5 plus 3. Comparing the whole set also proves that each value turns up
        // within the 2000 draws.
        EXPECT_EQ(oppWickets, (std::set<int>{3, 4, 5, 6, 7, 8}));
    }
}

TEST(ChallengeManager, NewPlayersQuickChallengeUsesTheMiddlePaceRow) {
    // w = 0, c = 0.5: R in [8, 10], so the innings so far scores k * overs * R * 0.7 with k in [0.8, 1.1].
    engine::Game game(Seeded(99));
    // No history is written here, so the limits also require an unwritten history to count as no
    // wins.
    for (int n = 0; n < 500; ++n) {
        ChallengeDataBundle d = ChallengeManager::GetInstance()->CreateNewChallenge(
            0.5f, TEAM_IDS::KKR, TEAM_IDS::MI, MATCH_TYPE::QUICK_CHALLENGE, TEAM_IDS::KKR);
        const float overs = d.currentBall / 6.0f;
        // For ten overs this accepts about 43 to 78 runs.
        ASSERT_GE(d.currentRun, static_cast<int>(0.8f * overs * 8 * 0.7f) - 1) << n;
        ASSERT_LE(d.currentRun, static_cast<int>(1.1f * overs * 10 * 0.7f) + 1) << n;
        ASSERT_EQ(d.currentWicket, 1);  // truncate(4 * 0.25)
        ASSERT_EQ(d.battingTeamId, TEAM_IDS::KKR);
    }
}

TEST(ChallengeManager, OverlargeInningsTotalsAreReplaced) {
    engine::Game game(Seeded(7));
    struct Case {
        int run, ball, lo, hi;
    };
    // A total above 200 is redrawn by the balls it took: 40 to 79 below 54 balls, 90 to 129 from
    // 54 on. The first two cases sit on either side of that limit.
    const Case cases[] = {{201, 54, 90, 130}, {201, 53, 40, 80}, {5000, 90, 90, 130}, {1000, 6, 40, 80}};
    for (const Case& c : cases)
        for (int n = 0; n < 200; ++n) {
            int r = ChallengeManager::CapInningsRuns(c.run, c.ball);
            ASSERT_GE(r, c.lo);
            ASSERT_LT(r, c.hi);
        }
    // 200 and below stay, without a draw.
    engine::Random ref(game.random().GetSeed());
    // The loop above has moved the game's source on; seeding again puts it back at the start,
    // level with ref.
    game.random().Seed(ref.GetSeed());
    EXPECT_EQ(ChallengeManager::CapInningsRuns(200, 90), 200);
    // Only the top is capped: a negative total comes back unchanged.
    EXPECT_EQ(ChallengeManager::CapInningsRuns(-3, 0), -3);
    EXPECT_EQ(game.random().NextU64(), ref.NextU64());

    // A huge tournament completion drives the rate far up: the generated total is replaced, and with
    // the balls to face so large only 6 balls count as faced.
    for (int n = 0; n < 200; ++n) {
        // R comes to about 4006, so even a single over at the lowest pace gives some 640 runs.
        // That is above 200 and off fewer than 54 balls, hence the range 40 to 79.
        ChallengeDataBundle d = ChallengeManager::GetInstance()->CreateNewChallenge(
            1000.0f, TEAM_IDS::KKR, TEAM_IDS::MI, MATCH_TYPE::IPL, TEAM_IDS::MI);
        ASSERT_EQ(d.currentBall, 6);
        ASSERT_GE(d.currentRun, 40);
        ASSERT_LT(d.currentRun, 80);
        ASSERT_EQ(d.battingTeamId, TEAM_IDS::MI);
        ASSERT_EQ(d.bowlingTeamId, TEAM_IDS::KKR);
    }
}

TEST(ChallengeManager, StartsWithAnUnsetActiveChallenge) {
    engine::Game game;
    ChallengeManager* cm = ChallengeManager::GetInstance();
    ChallengeDataBundle a = cm->CurrentChallenge();
    // Minus one marks a count as unset. Wickets start at 0 instead, so they cannot tell an unset
    // challenge from a new one.
    EXPECT_EQ(a.ballToFace, -1);
    EXPECT_EQ(a.runsToMake, -1);
    EXPECT_EQ(a.currentBall, -1);
    EXPECT_EQ(a.currentRun, -1);
    EXPECT_EQ(a.currentWicket, 0);
    EXPECT_EQ(a.challengeID, MATCH_TYPE::INVALID_CHALLENGE);
    EXPECT_EQ(cm->CurrentChallengeBackUp(), ChallengeDataBundle{});
    EXPECT_EQ(cm->LastBallRun(), -1);
    EXPECT_FALSE(cm->IsChallengeWon());
}

TEST(ChallengeManager, ActiveChallengeBackupAndReset) {
    engine::Game game;
    ChallengeManager* cm = ChallengeManager::GetInstance();
    ChallengeDataBundle d = Chase(30, 42, 2);
    d.isFirstInnings = false;
    d.oppRun = 150;
    d.oppBall = 120;
    d.oppWicket = 5;
    // Activating fills the current data and the backup alike. Counting balls then changes only the
    // current data, which is what makes a retry possible.
    cm->SetCurActiveChallenge(d);
    EXPECT_EQ(cm->GetChallengeString(), "Score 42 runs from 30 balls");
    cm->UpdateScore(4, false);
    cm->UpdateScore(0, true);
    EXPECT_EQ(cm->GetBallCount(), 62);
    EXPECT_EQ(cm->GetScore(), 84);
    EXPECT_EQ(cm->GetWicketCount(), 3);
    EXPECT_EQ(cm->GetBattingTeamID(), TEAM_IDS::CSK);
    EXPECT_EQ(cm->GetBowlingTeamID(), TEAM_IDS::MI);
    EXPECT_EQ(cm->CurrentChallengeBackUp(), d);

    // Retry: the chase starts again from the backup.
    cm->SetChallengeData(cm->CurrentChallengeBackUp());
    EXPECT_EQ(cm->CurrentChallenge(), d);

    // The reset clears the counts and the challenge ID but keeps the teams, the flags, the
    // opposition's innings and the backup, so code that asks whether a challenge is active has to
    // look at the ID.
    cm->ResetChallengeData();
    ChallengeDataBundle r = cm->CurrentChallenge();
    EXPECT_EQ(r.ballToFace, -1);
    EXPECT_EQ(r.runsToMake, -1);
    EXPECT_EQ(r.currentBall, -1);
    EXPECT_EQ(r.currentRun, -1);
    EXPECT_EQ(r.currentWicket, 0);
    EXPECT_EQ(r.challengeID, MATCH_TYPE::INVALID_CHALLENGE);
    EXPECT_EQ(r.battingTeamId, TEAM_IDS::CSK);
    EXPECT_EQ(r.bowlingTeamId, TEAM_IDS::MI);
    EXPECT_TRUE(r.isTournament);
    EXPECT_FALSE(r.isFirstInnings);
    EXPECT_EQ(r.oppRun, 150);
    EXPECT_EQ(r.oppBall, 120);
    EXPECT_EQ(r.oppWicket, 5);
    EXPECT_EQ(cm->CurrentChallengeBackUp(), d);
    // The static form words the bundle it is given, not the active challenge, which has just been
    // reset.
    EXPECT_EQ(ChallengeManager::GetChallengeString(Chase(6, 0)), "Score 0 runs from 6 balls");
}

TEST(ChallengeManager, TheRunTestDecidesTheResult) {
    struct Ball {
        int runs;
        bool out;
    };
    struct Case {
        const char* what;
        ChallengeDataBundle start;
        std::vector<Ball> balls;
        bool over, won;
        // Runs to make stop at 0 when a hit overshoots: a six with four needed leaves 0, not -2.
        int runsLeft;
    };
    const Case cases[] = {
        {"six when four are needed", Chase(12, 4), {{6, false}}, true, true, 0},
        {"exactly the target", Chase(12, 4), {{4, false}}, true, true, 0},
        {"tenth wicket with runs still needed", Chase(12, 4, 9), {{0, true}}, true, false, 4},
        {"target and tenth wicket on one ball", Chase(12, 4, 9), {{4, true}}, true, true, 0},
        {"target on the last ball", Chase(1, 2), {{2, false}}, true, true, 0},
        {"last ball short of the target", Chase(1, 2), {{1, false}}, true, false, 1},
        {"balls, runs and wickets remain", Chase(12, 10, 3), {{1, false}, {0, true}}, false, false, 9},
    };
    for (const Case& c : cases) {
        engine::Game game;
        ChallengeManager* cm = ChallengeManager::GetInstance();
        cm->SetCurActiveChallenge(c.start);
        for (const Ball& b : c.balls) cm->UpdateScore(b.runs, b.out);
        // A match is over when the runs are made, the balls are used up or the tenth wicket falls.
        // The runs alone decide the winner, so reaching the target wins even if the same ball
        // takes the last wicket.
        ResultBundle r = cm->CheckChallengeComplete();
        EXPECT_EQ(r.isValid, c.over) << c.what;
        EXPECT_EQ(r.isUserWin, c.won) << c.what;
        EXPECT_EQ(cm->IsChallengeWon(), c.won) << c.what;
        EXPECT_EQ(r.challengeData.runsToMake, c.runsLeft) << c.what;
        EXPECT_TRUE(r.isTournament) << c.what;
        EXPECT_EQ(r.challengeData, cm->CurrentChallenge()) << c.what;
    }
}

TEST(ChallengeManager, UnfinishedCheckKeepsTheLastResult) {
    engine::Game game;
    ChallengeManager* cm = ChallengeManager::GetInstance();
    cm->SetCurActiveChallenge(Chase(6, 1));
    cm->UpdateScore(1, false);
    ASSERT_TRUE(cm->CheckChallengeComplete().isUserWin);
    ChallengeDataBundle next = Chase(30, 40);
    // The two challenges differ in this flag, so a value carried over from the first would show in
    // the result.
    next.isTournament = false;
    cm->SetCurActiveChallenge(next);
    ResultBundle r = cm->CheckChallengeComplete();
    EXPECT_FALSE(r.isValid);
    EXPECT_FALSE(r.isUserWin);
    EXPECT_FALSE(r.isTournament);
    // IsChallengeWon still reports the last finished match, while the returned bundle describes
    // the current one. A caller has to check isValid before relying on either.
    EXPECT_TRUE(cm->IsChallengeWon());
}

TEST(ChallengeManager, OneReversePerCountedBall) {
    engine::Game game;
    ChallengeManager* cm = ChallengeManager::GetInstance();
    const ChallengeDataBundle start = Chase(12, 4, 9);
    cm->SetCurActiveChallenge(start);

    cm->ReverseLastBall();  // nothing counted yet
    EXPECT_EQ(cm->CurrentChallenge(), start);

    cm->UpdateScore(1, false);
    cm->UpdateScore(6, true);  // tenth wicket, target reached: runs to make clamp to 0
    ChallengeDataBundle afterTwo = cm->CurrentChallenge();
    EXPECT_EQ(afterTwo.runsToMake, 0);
    EXPECT_EQ(afterTwo.currentWicket, 10);

    // Only the second ball is taken back: balls to face go from 10 to 11, balls bowled from 62 to
    // 61, the score from 87 to 81 and the wickets from 10 to 9.
    cm->ReverseLastBall();
    ChallengeDataBundle once = cm->CurrentChallenge();
    EXPECT_EQ(once.ballToFace, 11);
    EXPECT_EQ(once.currentBall, 61);
    EXPECT_EQ(once.currentRun, 81);
    EXPECT_EQ(once.currentWicket, 9);
    EXPECT_EQ(once.runsToMake, 6);  // the undone six is added back to the clamped 0
    EXPECT_FALSE(cm->CanReverseLastBall());

    cm->ReverseLastBall();  // the same ball again: nothing changes
    EXPECT_EQ(cm->CurrentChallenge(), once);
    // Undoing does not erase what the last ball was; only the permission to undo it again is gone.
    EXPECT_EQ(cm->LastBallRun(), 6);
    EXPECT_TRUE(cm->LastBallOut());

    cm->UpdateScore(2, false);  // a new ball can be undone again
    cm->ReverseLastBall();
    EXPECT_EQ(cm->CurrentChallenge(), once);

    // A ball of the previous challenge is never undone on a new one.
    cm->UpdateScore(0, true);
    const ChallengeDataBundle fresh = Chase(24, 30);
    // Activating a challenge withdraws that permission, although a ball was counted just before.
    // Otherwise the old wicket would be subtracted from the new chase.
    cm->SetCurActiveChallenge(fresh);
    cm->ReverseLastBall();
    EXPECT_EQ(cm->CurrentChallenge(), fresh);
}
