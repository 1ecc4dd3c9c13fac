// The ball flight against hand-computed ticks: deliveries (straight, swing, spin, pitching, stumps,
// keeper), the struck ball (bounce, landing points, four and six, camera follow), throws and the
// trail. Expected values were worked out tick by tick from the flight rules, in double precision.
#include <cmath>

#include "tests/BallTestScene.h"

using engine::Vec2;
using engine::Vec3;
using BT = BowlerAttribute::BOWLER_TYPE;
using OUT = GamePlayController::OUT_TYPE;
using State = BallDynamics::BALL_STATE;
using PW = PW_ID;

namespace {
constexpr float kTol = 0.01f;
}

class BallDynamicsTest : public BallTestScene {};

// Release at (30, 460) height 60, pitch (40, 200), speed factor 0.5, flight speed 50: v = 350 per
// second, a = 280, d = 260, tP = 0.599228 s.
TEST_F(BallDynamicsTest, DeliverySetUpGivesPerTickSpeeds) {
    Bowl({40, 200, 0}, 0.5f, 0, 0, 50);
    EXPECT_EQ(ball->BallState, State::BOWLER_BALL);
    EXPECT_NEAR(ball->curBallSpeed.y, 7.0f, 1e-4);
    EXPECT_NEAR(ball->curBallAccr, 5.6f, 1e-4);
    EXPECT_NEAR(ball->curBallSpeed.x, 0.333763f, 1e-5);
    EXPECT_NEAR(ball->curBallSpeed.z, 50.0f, 1e-5);
    EXPECT_NEAR(ball->curBallGravity, -167.3117f, 1e-2);
    EXPECT_FLOAT_EQ(ball->whiteBallHeight, 60);
    // The indicator gets the profile's swing times the swing factor and speed times speed factor.
    ASSERT_EQ(ShownIndicator(), pitch->SwingIndecators[size_t(PitchPoint::MovementClass(0))]);
    EXPECT_EQ(ShownIndicator()->color, PitchPoint::SpeedColor(0.5f, BT::FAST));
    // The marker is shown with its depth scale.
    EXPECT_TRUE(marker->ActiveSelf());
    EXPECT_NEAR(marker->localScale.x, 1 - 2 * 0.0227f, 1e-6);
}

TEST_F(BallDynamicsTest, ReleasePointByBowlerTypeAndSide) {
    ball->BowlingPosFast[1] = {-30, 465, 64};
    ball->BowlingPosOffSpin[1] = {-25, 455, 52};
    struct Case {
        BT type;
        bool fromLeft;
        Vec3 point;
    };
    const Case cases[] = {
        {BT::FAST, true, {30, 460, 60}},       {BT::FAST, false, {-30, 465, 64}},
        {BT::OFF_SPIN, true, {25, 450, 50}},   {BT::OFF_SPIN, false, {-25, 455, 52}},
        {static_cast<BT>(5), true, {0, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.type) * 10 + c.fromLeft);
        ball->SetBowlerParameters({c.type, 80, 40, 60, 100}, c.fromLeft);
        EXPECT_EQ(BallPos(), (Vec3{c.point.x, c.point.y, 0}));
        EXPECT_EQ(ball->Ball->localPosition, (Vec3{0, c.point.z, 0}));
        EXPECT_FLOAT_EQ(ball->whiteBallHeight, c.point.z);
        EXPECT_FLOAT_EQ(ball->curBallSpeed.y, 0.8f);
        EXPECT_FLOAT_EQ(ball->curBallSwingAmount, 0.4f);
        EXPECT_FLOAT_EQ(ball->curBallSpinAmount, 0.6f);
    }
}

TEST_F(BallDynamicsTest, StraightDeliveryTicksPitchStumpsLineAndKeeper) {
    Bowl({40, 200, 0}, 0.5f, 0, 0, 50);
    Tick();
    EXPECT_NEAR(BallPos().x, 30.33376f, kTol);
    EXPECT_NEAR(BallPos().y, 452.888f, kTol);
    EXPECT_NEAR(Height(), 58.96654f, kTol);
    EXPECT_NEAR(ball->Ball->localScale.x, 1 - 4.52888f * 0.0227f, 1e-4);
    Tick(9);
    EXPECT_NEAR(BallPos().x, 33.33763f, kTol);
    EXPECT_NEAR(BallPos().y, 383.84f, kTol);
    EXPECT_NEAR(Height(), 46.65377f, kTol);
    // Without swing the sideways step is the same every tick.
    EXPECT_NEAR(BallPos().x - 30, 10 * ball->curBallSpeed.x, 1e-3);

    Tick(18);  // tick 28: not yet pitched
    EXPECT_FALSE(ball->isPitchPointReached);
    Tick();  // tick 29: pitches, snaps to the marker
    EXPECT_TRUE(ball->isPitchPointReached);
    EXPECT_EQ(BallPos(), (Vec3{40, 200, 0}));
    EXPECT_FLOAT_EQ(Height(), 0);

    Tick(23);  // tick 52 reaches the stumps line; (47.36, -14.21) misses the stumps
    EXPECT_NEAR(BallPos().x, 47.35567f, kTol);
    EXPECT_NEAR(BallPos().y, -58.336f, kTol);
    EXPECT_NEAR(Height(), 44.12357f, kTol);
    EXPECT_TRUE(ev.results.empty());

    Tick(7);  // tick 59: still short of the keeper line
    EXPECT_EQ(ball->BallState, State::BOWLER_BALL);
    Tick();  // tick 60: past the keeper line: a dot ball
    EXPECT_EQ(ball->BallState, State::INVISIBLE);
    ASSERT_EQ(ev.results.size(), 1u);
    EXPECT_EQ(ev.results[0].score, 0);
    EXPECT_EQ(ev.results[0].outState, OUT::NOT_OUT);
    EXPECT_FALSE(ball->Ball->ActiveSelf());
    EXPECT_FALSE(ball->Shadow->ActiveSelf());
    Tick(10);
    EXPECT_EQ(ev.results.size(), 1u);
}

TEST_F(BallDynamicsTest, SwingBulgesMostHalfWayAndVanishesAtThePitch) {
    // Swing factor 0.5: swing 200, move factor 2 * 200 / tP.
    Bowl({40, 200, 0}, 0.5f, 0.5f, 0, 50);
    EXPECT_NEAR(ball->curBallSwingAmount, 200, 1e-3);
    EXPECT_NEAR(ball->curBallMoveFactor, 667.526f, 0.05f);
    Tick();
    EXPECT_NEAR(BallPos().x, 34.20026f, kTol);
    Tick(14);  // t = 0.3 s, about half of tP: offset = swing * tP / 4 = 29.96
    EXPECT_NEAR(BallPos().x, 64.96778f, kTol);
    EXPECT_NEAR(BallPos().x - ball->curBallLinearPos.x, 200 * 0.599228f / 4, 0.05f);
    Tick(14);  // tick 29: on the marker
    EXPECT_EQ(BallPos(), (Vec3{40, 200, 0}));
    // After the pitch the ball keeps the last sideways step (swinging back in).
    Tick(23);
    EXPECT_NEAR(BallPos().x, -35.66963f, 0.05f);
}

TEST_F(BallDynamicsTest, SpinAddsToTheLastSidewaysStepAtThePitch) {
    // Off-spinner: v = 150 + 0.6 * 200 = 270, spin = 0.8 * 10 = 8 per tick, release (25, 450, 50).
    Bowl({35, 220, 0}, 0.6f, 0, 0.8f, 80, BT::OFF_SPIN);
    EXPECT_NEAR(ball->curBallSpinAmount, 8, 1e-4);
    EXPECT_NEAR(ball->curBallSpeed.y, 270 * 0.02f, 1e-4);
    EXPECT_EQ(ShownIndicator(), pitch->SpinIndecators[size_t(PitchPoint::MovementClass(0.8f))]);
    Tick(32);
    EXPECT_NEAR(BallPos().x, 34.53102f, kTol);
    EXPECT_NEAR(BallPos().y, 231.5808f, kTol);
    Tick();  // tick 33 pitches
    EXPECT_EQ(BallPos(), (Vec3{35, 220, 0}));
    Tick();
    EXPECT_NEAR(BallPos().x, 43.12671f, kTol);
    EXPECT_NEAR(Height(), 0.82868f, kTol);
    Tick();
    EXPECT_NEAR(BallPos().x, 51.42455f, kTol);
    EXPECT_NEAR(BallPos().x - 43.12671f, 0.14676f + 8 + 0.15108f, 0.05f);  // linear step + spin
}

TEST_F(BallDynamicsTest, KeeperPredictionAtReleaseMatchesTheFlight) {
    Bowl({40, 200, 0}, 0.5f, 0.5f, 0, 50);
    const BallDynamics::KeeperTake take = ball->keeperTake;
    EXPECT_NEAR(take.position.x, -61.87789f, 0.05f);
    EXPECT_NEAR(take.position.y, -164.96f, kTol);
    EXPECT_NEAR(take.reachTime, 1.2f, 1e-4);
    // Predicting moved nothing.
    EXPECT_EQ(BallPos(), (Vec3{30, 460, 0}));
    EXPECT_FALSE(ball->isPitchPointReached);
    Tick(60);
    EXPECT_NEAR(BallPos().x, take.position.x, 0.05f);
    EXPECT_NEAR(BallPos().y, take.position.y, kTol);
    // The keeper was told of it and has gone for it.
    EXPECT_NE(keeper->curState, KeeperManager::KEEPER_ANIM_STATE::IDLE);
}

TEST_F(BallDynamicsTest, BowledBallBreaksTheStumpsOnceAndFliesOnToTheKeeper) {
    wickets->WicketRect = {5, -75, 40, 105};
    Bowl({20, 200, 0}, 0.5f, 0, 0, 50);  // reaches the stumps line at (12.64, -14.21)
    Tick(52);
    ASSERT_EQ(ev.results.size(), 1u);
    EXPECT_EQ(ev.results[0].score, -1);
    EXPECT_EQ(ev.results[0].outState, OUT::BOWLED);
    EXPECT_TRUE(wickets->WicketBreakStrike->PlayingAnim());
    EXPECT_EQ(ev.sounds, std::vector<SOUND_FILE_ID>{SOUND_FILE_ID::SFX_BOWLED});
    EXPECT_EQ(ev.commentary, std::vector<Commentry::COMMENTRY_ID>{Commentry::COMMENTRY_ID::SOUND_OUT});
    EXPECT_TRUE(ball->isBowled);
    EXPECT_EQ(ball->BallState, State::BOWLER_BALL);
    Tick(8);  // the keeper takes it and reports nothing further
    EXPECT_EQ(ball->BallState, State::INVISIBLE);
    EXPECT_EQ(ev.results.size(), 1u);
}

// The drawn point at the stumps line is (12.6443, -14.2124): each rectangle puts an edge on it.
TEST_F(BallDynamicsTest, StumpsRectangleIncludesLeftAndBottomEdgesOnly) {
    struct Case {
        const char* name;
        float left, bottom, right, top;
        bool bowled;
    };
    const float px = 12.644325f, py = -14.212430f;
    const Case cases[] = {
        {"inside", 0, -80, 40, 30, true},
        {"left edge on the point", px - 1e-4f, -80, 40, 30, true},
        {"right edge on the point", 0, -80, px + 1e-4f, 30, true},
        {"right edge just left", 0, -80, px - 1e-3f, 30, false},
        {"left edge just right", px + 1e-3f, -80, 40, 30, false},
        {"top just below", 0, -80, 40, py - 1e-3f, false},
        {"bottom just above", 0, py + 1e-3f, 40, 30, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ball->ResetBall();
        ev.results.clear();
        wickets->WicketRect = {c.left, c.bottom, c.right - c.left, c.top - c.bottom};
        Bowl({20, 200, 0}, 0.5f, 0, 0, 50);
        Tick(52);
        EXPECT_EQ(!ev.results.empty() && ev.results[0].outState == OUT::BOWLED, c.bowled);
    }
}

TEST_F(BallDynamicsTest, PauseFreezesTheBall) {
    Bowl({40, 200, 0}, 0.5f, 0, 0, 50);
    Tick(5);
    const Vec3 at = BallPos();
    ctrl->SetPauseState(true);
    Tick(20);
    EXPECT_EQ(BallPos(), at);
    EXPECT_NEAR(ball->ballTraverseTime, 0.1f, 1e-5);
    ctrl->SetPauseState(false);
    Tick();
    EXPECT_LT(BallPos().y, at.y);
}

// ---- Struck ball ----------------------------------------------------------------------------------

TEST_F(BallDynamicsTest, ContactSetUpSpeedsAndStrengthBoosts) {
    struct Case {
        const char* name;
        std::set<PW> active;
        float speed, direction;
        float expectSpeed, expectAccr;
    };
    const Case cases[] = {
        {"to the right", {}, 20, 0, 20, 0},
        {"to the left", {}, 20, 180, 20, 0},
        {"straight up", {}, 20, 90, 20, 4},
        {"straight down", {}, 20, 270, 20, 4},
        {"gold strength", {PW::GOLD_STRENGTH, PW::SILVER_STRENGTH}, 10, 90, 15, 4},
        {"silver strength", {PW::SILVER_STRENGTH, PW::IRON_STRENGTH}, 10, 90, 12, 4},
        {"iron strength", {PW::IRON_STRENGTH}, 10, 90, 11, 4},
        {"super shot", {PW::SUPER_SHOT}, 10, 90, 15, 4},
        {"super shot with gold", {PW::SUPER_SHOT, PW::GOLD_STRENGTH}, 10, 90, 22.5f, 4},
        {"capped at 30", {PW::SUPER_SHOT, PW::GOLD_STRENGTH}, 20, 90, 30, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ev.active = c.active;
        Strike({0, 0, 0}, 40, 20, c.speed, c.direction);
        const float rad = c.direction * 0.017453292f;
        EXPECT_NEAR(ball->curBallSpeed.x, c.expectSpeed * std::cos(rad), 1e-4);
        EXPECT_NEAR(ball->curBallSpeed.y, -c.expectSpeed * std::sin(rad), 1e-4);
        EXPECT_FLOAT_EQ(ball->curBallSpeed.z, 20);
        EXPECT_NEAR(ball->curBallAccr, c.expectAccr, 1e-5);
        ball->ResetBall();
    }
    // The strength group is asked in order and the first active wins; the super shot is asked too.
    ev.active = {PW::SILVER_STRENGTH};
    ev.checked.clear();
    Strike({0, 0, 0}, 40, 20, 10, 90);
    EXPECT_EQ(ev.checked, (std::vector<PW>{PW::GOLD_STRENGTH, PW::SILVER_STRENGTH, PW::SUPER_SHOT}));
}

TEST_F(BallDynamicsTest, ContactShowsTheFlashAndHidesTheMarker) {
    Bowl({40, 200, 0}, 0.5f, 0, 0, 50);
    Tick(10);
    const Vec3 drawn = BallPos() + ball->Ball->localPosition;
    ball->SetBallHitParameter(20, 28, 82.5f);
    EXPECT_EQ(ball->BallState, State::BALL_HIT_BATSMAN);
    EXPECT_TRUE(flash->ActiveSelf());
    EXPECT_EQ(flash->localPosition, drawn);
    EXPECT_FALSE(marker->ActiveSelf());
    EXPECT_FLOAT_EQ(ball->ballSpeedFactor, 1);
    EXPECT_FALSE(ball->BallDroppedOnce());
}

// Lofted straight drive from (0, 0) at height 40: elevation 20, speed 28, 82.5 degrees.
TEST_F(BallDynamicsTest, LoftedDriveFliesAndClearsTheBoundaryOnTheFullForSix) {
    Strike({0, 0, 0}, 40, 20, 28, 82.5f);
    rbtw->isTakingRun = true;                               // the batsmen set off
    ASSERT_EQ(ball->SimulatedFieldPositions().size(), 1u);  // the first landing is already outside
    EXPECT_NEAR(ball->SimulatedFieldPositions()[0].Position.x, 266.7956f, 0.05f);
    EXPECT_NEAR(ball->SimulatedFieldPositions()[0].Position.y, 1812.282f, 0.1f);
    EXPECT_NEAR(ball->SimulatedFieldPositions()[0].ETA, 1.46f, 1e-4);
    Tick();
    EXPECT_NEAR(BallPos().x, 3.65473f, kTol);
    EXPECT_NEAR(BallPos().y, 27.68114f, kTol);
    EXPECT_NEAR(Height(), 59.44f, kTol);
    Tick();
    EXPECT_NEAR(BallPos().y, 55.28297f, kTol);
    EXPECT_NEAR(Height(), 78.32f, kTol);
    Tick(8);
    EXPECT_NEAR(BallPos().x, 36.54735f, kTol);
    EXPECT_NEAR(BallPos().y, 273.2422f, 0.02f);
    EXPECT_NEAR(Height(), 209.2f, 0.02f);
    Tick(54);  // tick 64: still inside
    EXPECT_TRUE(ev.results.empty());
    Tick();  // tick 65: over the boundary, never having touched the ground
    ASSERT_EQ(ev.results.size(), 1u);
    EXPECT_EQ(ev.results[0].score, 6);
    EXPECT_EQ(ev.results[0].outState, OUT::NOT_OUT);
    EXPECT_NEAR(ev.results[0].dist, 73.2726f, 0.01f);  // carry to the first landing point, metres
    EXPECT_EQ(ev.effects, std::vector<bool>{true});
    EXPECT_FALSE(rbtw->isRunning()) << "the boundary stops the batsmen";
    EXPECT_NEAR(BallPos().y, 1634.298f, 0.2f);
    Tick(30);  // flies on; reported once
    EXPECT_EQ(ev.results.size(), 1u);
    EXPECT_EQ(ball->BallState, State::BALL_HIT_BATSMAN);
}

// Grounded straight drive from (0, 0) at height 40: elevation 4, speed 34 (capped at 30), 82.5 degrees.
TEST_F(BallDynamicsTest, GroundedDriveBouncesSlowsAndRunsOverTheBoundaryForFour) {
    Strike({0, 0, 0}, 40, 4, 34, 82.5f);
    rbtw->isTakingRun = true;  // the batsmen set off
    const auto& pts = ball->SimulatedFieldPositions();
    ASSERT_EQ(pts.size(), 4u);  // the last lies beyond the boundary
    EXPECT_NEAR(pts[0].Position.x, 86.14731f, 0.02f);
    EXPECT_NEAR(pts[0].Position.y, 634.2868f, 0.1f);
    EXPECT_NEAR(pts[0].ETA, 0.44f, 1e-4);
    EXPECT_NEAR(pts[1].Position.y, 1164.034f, 0.2f);
    EXPECT_NEAR(pts[1].ETA, 0.84f, 1e-4);
    EXPECT_NEAR(pts[2].Position.y, 1477.654f, 0.3f);
    EXPECT_NEAR(pts[2].ETA, 1.1f, 1e-4);
    EXPECT_NEAR(pts[3].Position.y, 1652.344f, 0.3f);
    EXPECT_NEAR(pts[3].ETA, 1.26f, 1e-4);
    EXPECT_FALSE(ctrl->CheckPositionOutOfBoundary({pts[2].Position.x, pts[2].Position.y}));
    EXPECT_TRUE(ctrl->CheckPositionOutOfBoundary({pts[3].Position.x, pts[3].Position.y}));

    const float vx = ball->curBallSpeed.x, vy = ball->curBallSpeed.y, vz = ball->curBallSpeed.z;
    Tick(20);
    EXPECT_FALSE(ball->BallDroppedOnce());
    Tick();  // tick 21: first bounce
    EXPECT_TRUE(ball->BallDroppedOnce());
    EXPECT_NEAR(BallPos().x, 82.23153f, 0.02f);
    EXPECT_NEAR(BallPos().y, 606.2884f, 0.1f);
    EXPECT_FLOAT_EQ(Height(), 0);
    EXPECT_NEAR(ball->curBallSpeed.x, vx * 0.95f, 1e-4);
    EXPECT_NEAR(ball->curBallSpeed.y, vy * 0.95f, 1e-4);
    EXPECT_NEAR(ball->curBallSpeed.z, (vz - 28 * 0.42f) * -0.7f, 1e-3);
    EXPECT_NEAR(ball->ballSpeedFactor, 0.95f, 1e-6);
    EXPECT_FLOAT_EQ(ball->balldropTime, 0);
    Tick(42);  // tick 63: inside
    EXPECT_TRUE(ev.results.empty());
    Tick();  // tick 64: crosses after bouncing
    ASSERT_EQ(ev.results.size(), 1u);
    EXPECT_EQ(ev.results[0].score, 4);
    EXPECT_FLOAT_EQ(ev.results[0].dist, 0);
    EXPECT_EQ(ev.effects, std::vector<bool>{false});
    EXPECT_FALSE(rbtw->isRunning()) << "the boundary stops the batsmen";
}

TEST_F(BallDynamicsTest, AStruckBallLeftAloneRollsToAStop) {
    ctrl->GroundSize = {100000, 100000};
    Strike({0, 0, 0}, 40, 4, 34, 82.5f);
    Tick(202);
    EXPECT_LE(ball->ballSpeedFactor, 0.001f);
    EXPECT_NEAR(BallPos().y, 1965.049f, 1.0f);
    const Vec3 at = BallPos();
    Tick(10);
    EXPECT_EQ(BallPos(), at);
    EXPECT_TRUE(ev.results.empty());
}

TEST_F(BallDynamicsTest, LandingPointsStopAtNinetyWhenTheBallNeverLeaves) {
    ctrl->GroundSize = {1e7f, 1e7f};
    Strike({0, 0, 0}, 40, 4, 34, 82.5f);
    const auto& pts = ball->SimulatedFieldPositions();
    EXPECT_EQ(pts.size(), 90u);
    for (size_t i = 1; i < pts.size(); ++i) EXPECT_GT(pts[i].ETA, pts[i - 1].ETA);
    // ResetBall clears the list; the next contact fills it afresh.
    ball->ResetBall();
    EXPECT_TRUE(ball->SimulatedFieldPositions().empty());
}

TEST_F(BallDynamicsTest, FieldPictureFollowsTheBallOffScreenWithinItsLimits) {
    field->localScale = {1, 1, 1};
    field->localPosition = {0, -100, 0};
    Strike({0, 0, 0}, 40, 20, 28, 82.5f);
    // Ticks 1-19 stay within the screen rectangle (y up to 520).
    Tick(19);
    EXPECT_EQ(field->localPosition, (Vec3{0, -100, 0}));
    EXPECT_FLOAT_EQ(field->localScale.x, 1);
    const float S = ball->curBallSpeed.y + ball->curBallAccr * 0.4f;
    const float vx = ball->curBallSpeed.x;
    Tick();  // tick 20: y = 538.6, off screen: shrink by 0.02, then pan with the new scale
    ASSERT_GT(BallPos().y, 520);
    EXPECT_NEAR(field->localScale.x, 0.98f, 1e-5);
    EXPECT_NEAR(field->localScale.y, 0.98f, 1e-5);
    EXPECT_NEAR(field->localPosition.x, -0.98f * vx, 1e-3);
    EXPECT_NEAR(field->localPosition.y, -100 + 0.98f * S, 1e-3);
    Tick(40);
    EXPECT_FLOAT_EQ(field->localScale.x, 0.6f);  // never below the end scale
    EXPECT_GE(field->localPosition.y, -800);
    EXPECT_LE(field->localPosition.y, 500);
    Tick(40);
    EXPECT_FLOAT_EQ(field->localPosition.y, -800);  // clamped at the limit
}

// ---- Throw ----------------------------------------------------------------------------------------

TEST_F(BallDynamicsTest, ThrowSpeedGrowsWithDistance) {
    struct Case {
        float distance, perTick;
    };
    const Case cases[] = {{500, 10}, {250, 7}, {1000, 16}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.distance);
        KeeperGlovesAt(0);
        // Thrown straight down the field: no sideways component, so the tick's step is s + accr * t.
        ball->SetBallReturnToKeeper({0, -160 + c.distance}, 170, false);
        EXPECT_EQ(ball->BallState, State::BALL_RETURN_KEEPER);
        EXPECT_NEAR(ball->curBallSpeed.y, c.perTick, 1e-4);
        EXPECT_NEAR(ball->curBallAccr, 4, 1e-4);
        EXPECT_FLOAT_EQ(ball->tmpDist, c.distance);
        EXPECT_GE(ball->curBallSpeed.z, 8);
        EXPECT_LE(ball->curBallSpeed.z, 15);
        EXPECT_FLOAT_EQ(Height(), 170);
        EXPECT_TRUE(ball->Ball->ActiveSelf());
        ball->ResetBall();
    }
}

TEST_F(BallDynamicsTest, ThrowArrivalDecidesRunOutOrCompletedRuns) {
    struct Case {
        bool running;
        int runs;
        int score;
        OUT out;
        int added;
    };
    const Case cases[] = {
        {true, 2, -1, OUT::RUNOUT, 2}, {false, 2, 2, OUT::NOT_OUT, 0}, {false, 0, 0, OUT::NOT_OUT, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.running);
        ev.results.clear();
        KeeperGlovesAt(40);
        rbtw->isTakingRun = c.running;
        rbtw->runCount = c.runs;
        ball->SetBallReturnToKeeper({300, 600}, 170, false);
        int ticks = 0;
        while (ball->BallState == State::BALL_RETURN_KEEPER && ticks < 500) {
            Tick();
            ++ticks;
        }
        EXPECT_EQ(ball->BallState, State::INVISIBLE);
        ASSERT_EQ(ev.results.size(), 1u);
        EXPECT_EQ(ev.results[0].score, c.score);
        EXPECT_EQ(ev.results[0].outState, c.out);
        EXPECT_EQ(ev.results[0].addedRun, c.added);
        EXPECT_FALSE(rbtw->isRunning()) << "the throw stops the batsmen";
        // It arrived one tick after passing its closest point, near the keeper's gloves.
        EXPECT_LT(Vec2::Distance(BallPos().xy(), {40, -160}), 60);
        EXPECT_FALSE(ball->Ball->ActiveSelf());
        ball->ResetBall();
    }
}

TEST_F(BallDynamicsTest, ThrowFromTheKeepersGlovesArrivesAtOnce) {
    KeeperGlovesAt(40);
    rbtw->runCount = 1;
    ball->SetBallReturnToKeeper({40, -160}, 170, false);
    EXPECT_TRUE(std::isfinite(ball->curBallSpeed.x));
    EXPECT_TRUE(std::isfinite(ball->curBallSpeed.y));
    Tick();
    EXPECT_EQ(ball->BallState, State::INVISIBLE);
    ASSERT_EQ(ev.results.size(), 1u);
    EXPECT_EQ(ev.results[0].score, 1);
}

// ---- Trail, reset ---------------------------------------------------------------------------------

TEST_F(BallDynamicsTest, TrailNodesComeFromAPoolAndFade) {
    const size_t pool = ball->TrailPoolSize();
    ASSERT_GT(pool, 0u);
    const size_t fieldChildren = field->ChildCount();
    Strike({0, 0, 0}, 40, 20, 28, 82.5f);
    Tick(60);
    EXPECT_EQ(ball->TrailPoolSize(), pool);
    EXPECT_EQ(field->ChildCount(), fieldChildren);
    // The newest node sits where the ball was drawn at the start of the last tick.
    int shown = 0;
    for (size_t i = 0; i < field->ChildCount(); ++i) {
        engine::Node* n = field->Child(i);
        TrailNode* t = n->GetComponent<TrailNode>();
        if (!t || !n->ActiveSelf()) continue;
        ++shown;
        EXPECT_FLOAT_EQ(t->StayTime, 0.2f);
        const float a = n->GetComponent<engine::Image>()->alpha;
        EXPECT_GE(a, -1e-5f);
        EXPECT_LE(a, 1.2f + 1e-5f);
        const float k = n->localScale.x;
        EXPECT_NEAR(k, 1 - ((n->localPosition.y - 0) / 100) * 0.0227f, 0.1f);  // depth scale of the ball
    }
    // A node is shown for 16 ticks (3 rising, 12 fading, 1 to notice it is gone).
    EXPECT_EQ(shown, 16);
    EXPECT_LE(size_t(shown), pool);
}

TEST_F(BallDynamicsTest, TrailNodeRisesInAQuarterAndFadesOverItsStayTime) {
    ball->ResetBall();
    ball->ballSpeedFactor = 1;
    ball->curBallLinearPos = {0, 0, 0};
    ball->createTrailNode({0, 0, 0}, {0, 40, 0});
    TrailNode* node = nullptr;
    for (size_t i = 0; i < field->ChildCount(); ++i)
        if (auto* t = field->Child(i)->GetComponent<TrailNode>(); t && field->Child(i)->ActiveSelf()) node = t;
    ASSERT_NE(node, nullptr);
    EXPECT_EQ(node->node()->localPosition, (Vec3{0, 40, 0}));
    engine::Image* img = node->node()->GetComponent<engine::Image>();
    EXPECT_FLOAT_EQ(img->alpha, 0);
    const float expected[] = {0.4f, 0.8f, 1.2f, 1.1f, 1.0f};
    for (float e : expected) {
        Tick();
        EXPECT_NEAR(img->alpha, e, 1e-5);
    }
    EXPECT_TRUE(node->isPopped);
    Tick(10);  // 15 ticks: still there
    EXPECT_TRUE(node->node()->ActiveSelf());
    Tick(2);  // back in the pool after about 1.25 stay times
    EXPECT_FALSE(node->node()->ActiveSelf());
    // A slowing ball's nodes stay shorter.
    ball->ballSpeedFactor = 0.5f;
    ball->createTrailNode({0, 0, 0}, {0, 40, 0});
    bool found = false;
    for (size_t i = 0; i < field->ChildCount(); ++i)
        if (auto* t = field->Child(i)->GetComponent<TrailNode>(); t && field->Child(i)->ActiveSelf()) {
            EXPECT_FLOAT_EQ(t->StayTime, 0.1f);
            found = true;
        }
    EXPECT_TRUE(found);
}

TEST_F(BallDynamicsTest, ResetBallClearsTheFlight) {
    Bowl({40, 200, 0}, 0.5f, 0.5f, 0, 50);
    Tick(40);
    ball->isBowled = true;
    ball->ResetBall();
    EXPECT_EQ(ball->BallState, State::INVISIBLE);
    EXPECT_FALSE(ball->isBowled);
    EXPECT_FALSE(ball->isPitchPointReached);
    EXPECT_FLOAT_EQ(ball->curBallSwingAmount, 0);
    EXPECT_FLOAT_EQ(ball->curBallAccr, 0);
    EXPECT_FLOAT_EQ(ball->ballSpeedFactor, 0);
    EXPECT_FLOAT_EQ(ball->ballTraverseTime, 0);
    EXPECT_FALSE(ball->Ball->ActiveSelf());
    EXPECT_FALSE(flash->ActiveSelf());
    const Vec3 at = BallPos();
    Tick(5);
    EXPECT_EQ(BallPos(), at);
}
