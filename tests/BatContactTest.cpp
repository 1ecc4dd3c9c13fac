// The bat contact test: the bat's window along the pitch, the lateral reach, the timing and accuracy
// boosts, the super shot, and what a contact sets going.
#include <algorithm>

#include <nlohmann/json.hpp>

#include "actors/Fielder.h"

#include "engine/core/EventLog.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "tests/BallTestScene.h"

using engine::Vec3;
using PW = PW_ID;
using T = BallResult::HIT_TIMING;
using Shot = BattingControl::SHOT_TYPE;
using State = BallDynamics::BALL_STATE;

namespace {

// One contact test with the ball at (x, y), a grounded straight drive played at frame `frame`.
bool Connects(std::set<PW> active, float x, float y, float moveOffset = 0, Shot shot = Shot::GROUNDED,
              float degree = 90) {
    BallScene s;
    s.ev.active = std::move(active);
    s.MoveOffset(moveOffset);
    s.bat->PlayShotAnim(shot, degree);
    s.ball->node()->localPosition = {x, y, 0};
    s.ctrl->CheckBatHit();
    return s.ctrl->CheckBallHit();
}

}  // namespace

TEST(BatContact, WindowAlongThePitchIncludesItsEdges) {
    struct Case {
        const char* name;
        std::set<PW> active;
        float y;
        bool hit;
    };
    const Case cases[] = {
        {"on the bat line", {}, 0, true},
        {"top edge", {}, 80, true},
        {"bottom edge", {}, -80, true},
        {"above", {}, 80.1f, false},
        {"below", {}, -80.1f, false},
        {"gold timing", {PW::GOLD_TIMING, PW::SILVER_TIMING}, 120, true},
        {"gold timing, above", {PW::GOLD_TIMING}, 120.1f, false},
        {"silver timing", {PW::SILVER_TIMING, PW::IRON_TIMING}, -96, true},
        {"silver timing, below", {PW::SILVER_TIMING}, -96.1f, false},
        {"iron timing", {PW::IRON_TIMING}, 88, true},
        {"iron timing, above", {PW::IRON_TIMING}, 88.1f, false},
        {"super shot anywhere", {PW::SUPER_SHOT}, 460, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Connects(c.active, 0, c.y), c.hit);
    }
}

TEST(BatContact, LateralReachWithMoveOffsetAndAccuracyBoosts) {
    struct Case {
        const char* name;
        std::set<PW> active;
        float x, move;
        bool hit;
    };
    // Cover drive (swipe at 10 degrees): reach 30 - E to 190 + E.
    const Case cases[] = {
        {"inside", {}, 100, 0, true},
        {"left edge", {}, 30, 0, true},
        {"left of the edge", {}, 29.9f, 0, false},
        {"offset by the move", {}, 130, 100, true},
        {"moved away", {}, 100, 100, false},
        {"gold accuracy halves and extends", {PW::GOLD_ACCURACY}, -180, 0, true},  // -90 >= -90
        {"gold accuracy, beyond", {PW::GOLD_ACCURACY}, -181, 0, false},
        {"silver accuracy", {PW::SILVER_ACCURACY, PW::IRON_ACCURACY}, -62.5f, 0, true},  // -50 >= -50
        {"silver accuracy, beyond", {PW::SILVER_ACCURACY}, -63, 0, false},
        {"iron accuracy", {PW::IRON_ACCURACY}, 255.5f, 0, true},  // 229.95 <= 230
        {"iron accuracy, beyond", {PW::IRON_ACCURACY}, 256, 0, false},
        {"super shot reaches anything", {PW::SUPER_SHOT}, -900, 0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Connects(c.active, c.x, 0, c.move, Shot::GROUNDED, 10), c.hit);
    }
}

// With a timing boost the bat waits, while the ball stays in the window, for the tick nearest the
// shot's perfect frame; without one it meets the ball at the first tick in reach.
TEST(BatContact, TimingBoostWaitsForTheFrameNearestPerfect) {
    struct Case {
        const char* name;
        std::set<PW> active;
        float fromY, toY;  // the ball's last two points along the pitch
        bool hitsAtOnce;
        T timing;  // of the contact, at once or at the perfect frame
    };
    const Case cases[] = {
        {"no boost: at once, late", {}, 90, 60, true, T::LATE},
        {"gold: waits while the ball stays in the window", {PW::GOLD_TIMING}, 140, 110, false, T::PERFECT},
        {"iron: waits too", {PW::IRON_TIMING}, 110, 80, false, T::PERFECT},
        {"gold: the ball leaves the window next tick, so now", {PW::GOLD_TIMING}, -100, -115, true, T::JUST_LATE},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BallScene s;
        s.ev.active = c.active;
        s.bat->PlayShotAnim(Shot::GROUNDED, 90);  // straight drive, perfect frame 6
        s.bat->standInFrameIndex = 2;             // 4 frames before it
        s.bat->standInFrameStayTime = 0.012f;     // about 1.7 frames a tick
        s.ball->node()->localPosition = {0, c.fromY, 0};
        s.ctrl->CheckBatHit();
        if (!s.ctrl->CheckBallHit()) {
            s.ball->node()->localPosition = {0, c.toY, 0};
            s.ctrl->CheckBatHit();
        }
        ASSERT_EQ(s.ctrl->CheckBallHit(), c.hitsAtOnce);
        if (!c.hitsAtOnce) {
            s.bat->standInFrameIndex = 6;
            s.ball->node()->localPosition = {0, c.toY - 30, 0};
            s.ctrl->CheckBatHit();
            ASSERT_TRUE(s.ctrl->CheckBallHit());
        }
        EXPECT_EQ(s.ev.timings, std::vector<T>{c.timing});
    }
}

TEST_F(BallTestScene, ContactStrikesTheBallWithTimingAndPower) {
    game.random().Seed(31);
    engine::Random same(31);
    swipe->swipeLength = 0.2f * 540;  // half power
    // One fielder, for the contact to send.
    fielders->AllFielders.push_back(field->CreateChild("Fielder")->AddComponent<Fielder>());
    int sent = 0;
    game.events().SetListener([&](const nlohmann::json& e) { sent += e["event"] == "fielder_sent"; });
    bat->PlayShotAnim(Shot::GROUNDED, 90);  // straight drive, perfect frame 6
    bat->standInFrameIndex = 9;             // D = -3: just early
    ball->node()->localPosition = {0, 10, 0};
    ball->Ball->localPosition = {0, 40, 0};
    engine::Log::SetDebug(true);  // the offset is a debug line
    engine::Log::BeginCapture();
    ctrl->CheckBatHit();
    const auto lines = engine::Log::EndCapture();
    engine::Log::SetDebug(false);
    ASSERT_TRUE(ctrl->CheckBallHit());
    EXPECT_NE(std::find(lines.begin(), lines.end(), "Ball connect offset: 0"), lines.end());

    // Hit data with O = 0: deviation R, then just early (elevation x 1.15, speed x 0.85, power x 0.85).
    const float R = same.Range(2.0f, 20.0f);
    const float q = R / 20;
    const float P = 0.5f * 0.85f;
    const float elevation = 4 * (1 - 0.1f * q) * 1.15f * P;
    const float speed = 34 * (1 - 0.3f * q) * 0.85f * P;
    const float rad = (82.5f + R) * 0.017453292f;
    EXPECT_EQ(ball->BallState, State::BALL_HIT_BATSMAN);
    EXPECT_NEAR(ball->curBallSpeed.z, elevation, 1e-4);
    EXPECT_NEAR(ball->curBallSpeed.x, speed * std::cos(rad), 1e-4);
    EXPECT_NEAR(ball->curBallSpeed.y, -speed * std::sin(rad), 1e-4);
    EXPECT_EQ(ev.timings, std::vector<T>{T::JUST_EARLY});
    EXPECT_EQ(ev.sounds, std::vector<SOUND_FILE_ID>{SOUND_FILE_ID::SFX_BALL_HIT});
    EXPECT_FALSE(batting->ShotTypeButton->node()->ActiveSelf()) << "the shot-type button is put away";
    EXPECT_TRUE(rbtw->node()->ActiveSelf()) << "the running control shows";
    EXPECT_EQ(sent, 1);
    EXPECT_FALSE(ball->SimulatedFieldPositions().empty());

    // Once struck, the test does nothing more this delivery.
    ctrl->CheckBatHit();
    EXPECT_EQ(ev.timings.size(), 1u);
}

TEST_F(BallTestScene, SuperShotIsPerfectAtFullPowerEvenBeforeTheRelease) {
    ev.active = {PW::SUPER_SHOT};
    swipe->swipeLength = 3;
    Bowl({40, 200, 0}, 0.5f, 0, 0, 50);
    ball->ResetBall();
    ball->SetBowlerParameters({BowlerAttribute::BOWLER_TYPE::FAST, 100, 100, 0, 100}, true);  // at the release point
    bat->PlayShotAnim(Shot::LOFTED, 90);
    bat->standInFrameIndex = 0;
    Tick();
    ASSERT_TRUE(ctrl->CheckBallHit());
    EXPECT_EQ(ev.timings, std::vector<T>{T::PERFECT});
    // Super shot: no loss from the deviation, power 1, and the ball's own boost x 1.5 (capped at 30).
    EXPECT_NEAR(ball->curBallSpeed.z, 20, 1e-4);
    EXPECT_NEAR(Vec3(ball->curBallSpeed.x, ball->curBallSpeed.y, 0).Length(), 30, 1e-3);
}

TEST_F(BallTestScene, NoContactWithoutAShotAndWhilePaused) {
    swipe->swipeLength = 216;
    ball->node()->localPosition = {0, 0, 0};
    Tick();
    EXPECT_FALSE(ctrl->CheckBallHit());  // no shot played
    bat->PlayShotAnim(Shot::GROUNDED, 90);
    ctrl->SetPauseState(true);
    Tick(3);
    EXPECT_FALSE(ctrl->CheckBallHit());
    ctrl->SetPauseState(false);
    Tick();
    EXPECT_TRUE(ctrl->CheckBallHit());
}

// A whole delivery: the swipe comes in time and the ball is struck inside the window.
TEST_F(BallTestScene, DeliveryStruckAsItReachesTheBat) {
    swipe->swipeLength = 216;
    Bowl({20, 200, 0}, 0.5f, 0, 0, 50);  // reaches x of about 13 at the bat line
    bat->PlayShotAnim(Shot::GROUNDED, 90);
    bat->standInFrameIndex = 6;
    int ticks = 0;
    while (!ctrl->CheckBallHit() && ticks < 100) {
        Tick();
        ++ticks;
    }
    ASSERT_TRUE(ctrl->CheckBallHit());
    // Tick 41 leaves the ball at y = 77.4, the first point inside the window. The controller was
    // created before the ball, so its test runs first in a tick and strikes the ball in tick 42.
    EXPECT_EQ(ticks, 42);
    EXPECT_LE(BallPos().y, 80 + 30);  // moved on by at most one after-contact step
    EXPECT_EQ(ev.timings, std::vector<T>{T::PERFECT});
    Tick(30);
    EXPECT_GT(BallPos().y, 300);  // heading up the ground
    EXPECT_TRUE(ev.results.empty());
}

// A delivery that has hit the stumps, or that the keeper has taken, has had its outcome: a shot
// played after it strikes nothing, not even a super shot, which otherwise reaches the ball anywhere.
TEST(BatContact, NoContactWithADeliveryPastTheStumpsOrTheKeeper) {
    struct Case {
        const char* name;
        engine::Rect stumps;
        std::set<PW> active;
        int score;  // the outcome booked
    };
    const Case cases[] = {
        {"bowled, still inside the bat's window", {-1000, -1000, 2000, 2000}, {}, -1},
        {"bowled, super shot", {-1000, -1000, 2000, 2000}, {PW::SUPER_SHOT}, -1},
        {"taken by the keeper, super shot", {0, 0, 0, 0}, {PW::SUPER_SHOT}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BallScene s;
        s.wickets->WicketRect = c.stumps;
        s.swipe->swipeLength = 216;
        s.Bowl({20, 200, 0}, 0.5f, 0, 0, 50);
        for (int i = 0; i < 200 && s.ev.results.empty(); ++i) s.Tick();
        ASSERT_EQ(s.ev.results.size(), 1u);
        ASSERT_EQ(s.ev.results[0].score, c.score);
        if (c.score == -1) ASSERT_GE(s.BallPos().y, -80) << "the bowled ball is still in the window";
        s.ev.active = c.active;
        s.bat->PlayShotAnim(Shot::GROUNDED, 90);
        s.bat->standInFrameIndex = 6;  // the perfect frame: it would connect
        s.Tick(5);
        EXPECT_FALSE(s.ctrl->CheckBallHit());
        EXPECT_TRUE(s.ev.timings.empty());
        EXPECT_EQ(s.ev.results.size(), 1u);
    }
}
