// The start of the match controller: boundary ellipse, timing classes and the struck ball's power,
// pause, depth scale and the scene values read from data/match/.
#include <cstdlib>

#include <gtest/gtest.h>

#include "art/MatchArt.h"
#include "engine/Game.h"
#include "engine/scene/Node.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/World.h"
#include "match/BallDynamics.h"
#include "match/GamePlayController.h"
#include "tests/DataErrorOf.h"

using engine::Vec2;
using T = BallResult::HIT_TIMING;

namespace {

// Tables of cases drive the controller's calculations directly, while the stateful tests hang it
// on a node of a fresh game, set its fields and step the game by hand. The helper creates that
// node under the scene root, and the controller can then also be reached through GetInstance until
// its node is destroyed. Scene values are loaded either from the data files or from short JSON
// texts, so both good and damaged input is covered.
GamePlayController* MakeController(engine::Game& game) {
    return game.world().SceneRoot()->CreateChild("Controller")->AddComponent<GamePlayController>();
}

}  // namespace

TEST(GamePlayController, BoundaryEllipseCentreIsTwiceTheOriginY) {
    struct Case {
        Vec2 origin, size, pos;
        bool out;
    };
    const Case cases[] = {
        {{0, 100}, {1000, 1500}, {0, 200}, false},     // centre
        {{0, 100}, {1000, 1500}, {1000, 200}, false},  // on the ellipse: inside
        {{0, 100}, {1000, 1500}, {-1000, 200}, false},
        {{0, 100}, {1000, 1500}, {1000.5f, 200}, true},
        {{0, 100}, {1000, 1500}, {0, 1700}, false},  // top, on the ellipse
        {{0, 100}, {1000, 1500}, {0, 1701}, true},
        {{0, 100}, {1000, 1500}, {0, -1300}, false},  // bottom, on the ellipse
        {{0, 100}, {1000, 1500}, {0, -1301}, true},
        {{0, 100}, {1000, 1500}, {0, 1650}, false},   // outside were the centre at y = 100
        {{0, 100}, {1000, 1500}, {0, -1350}, true},   // inside were the centre at y = 100
        {{0, 100}, {1000, 1500}, {800, 1200}, true},  // 0.64 + 0.444 > 1
        {{0, 0}, {1000, 1500}, {0, 1500}, false},     // centred on the field origin
        {{0, 0}, {1000, 1500}, {0, -1500}, false},
        {{0, 0}, {1000, 1500}, {0, 1500.5f}, true},
        {{200, 0}, {1000, 1500}, {1200, 0}, false},  // x centre is the origin x itself
        {{200, 0}, {1000, 1500}, {-801, 0}, true},
    };
    engine::Game game;
    GamePlayController* ctrl = MakeController(game);
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.origin.x << "," << c.origin.y << " at " << c.pos.x << "," << c.pos.y);
        ctrl->GroundOrigin = c.origin;
        ctrl->GroundSize = c.size;
        EXPECT_EQ(ctrl->CheckPositionOutOfBoundary(c.pos), c.out);
    }
}

TEST(GamePlayController, TimingClassesByFrameDifference) {
    struct Case {
        int D;
        T timing;
        float elevation, speed, power;
    };
    const Case cases[] = {
        {10, T::LATE, 0.8f, 1, 0.7f},
        {4, T::LATE, 0.8f, 1, 0.7f},
        {3, T::JUST_LATE, 0.9f, 1, 0.85f},
        {2, T::JUST_LATE, 0.9f, 1, 0.85f},
        {1, T::PERFECT, 1, 1, 1},
        {0, T::PERFECT, 1, 1, 1},
        {-1, T::PERFECT, 1, 1, 1},
        {-2, T::JUST_EARLY, 1.15f, 0.85f, 0.85f},
        {-3, T::JUST_EARLY, 1.15f, 0.85f, 0.85f},
        {-4, T::EARLY, 1.3f, 0.6f, 0.7f},
        {-9, T::EARLY, 1.3f, 0.6f, 0.7f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.D);
        const GamePlayController::HitTiming t = GamePlayController::TimingClass(c.D);
        EXPECT_EQ(t.timing, c.timing);
        EXPECT_FLOAT_EQ(t.elevationFactor, c.elevation);
        EXPECT_FLOAT_EQ(t.speedFactor, c.speed);
        EXPECT_FLOAT_EQ(t.powerFactor, c.power);
    }
}

// The pace a timing class leaves depends on the kind of shot: a lofted shot met just late or late
// loses pace; every other row, and every row of a grounded shot or a block, is the shared table.
TEST(GamePlayController, TimingSpeedByKindOfShot) {
    using S = BatsmanManager::ShotHitData::Stroke;
    using Hit = GamePlayController;
    struct Case {
        int D;
        S stroke;
        float speed;
    };
    const Case cases[] = {
        {5, S::LOFTED, Hit::kLoftedLateSpeed},
        {4, S::LOFTED, Hit::kLoftedLateSpeed},
        {3, S::LOFTED, Hit::kLoftedJustLateSpeed},
        {2, S::LOFTED, Hit::kLoftedJustLateSpeed},
        {0, S::LOFTED, 1},
        {-3, S::LOFTED, 0.85f},
        {-5, S::LOFTED, 0.6f},
        {3, S::GROUNDED, 1},
        {5, S::GROUNDED, 1},
        {0, S::GROUNDED, 1},
        {3, S::DEFENSIVE, 1},
        {3, S::NONE, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.D << " " << int(c.stroke));
        const Hit::HitTiming t = Hit::TimingClass(float(c.D), c.stroke);
        EXPECT_EQ(t.timing, Hit::TimingClass(float(c.D)).timing);
        EXPECT_FLOAT_EQ(t.speedFactor, c.speed);
        EXPECT_FLOAT_EQ(t.elevationFactor, Hit::TimingClass(float(c.D)).elevationFactor);
    }
    // The struck ball carries the factor: a full-power lofted swing just late.
    BatsmanManager::ShotHitData h;
    h.speed = 30, h.elevation = 20, h.perfectFrame = 6, h.connectFrame = 3, h.stroke = S::LOFTED;
    EXPECT_NEAR(Hit::ComputeContactHit(h, 216, 540, false).speed, 30 * Hit::kLoftedJustLateSpeed * 0.85f, 1e-4);
    // The same swing with a grounded shot keeps the shared row.
    h.stroke = S::GROUNDED;
    EXPECT_NEAR(Hit::ComputeContactHit(h, 216, 540, false).speed, 30 * 0.85f, 1e-4);
}

// A timing boost divides the frame difference before it is classed: a swing is never classed
// further from perfect with a boost than without, and the grades keep their order.
TEST(GamePlayController, TimingBoostNeverClassesASwingWorse) {
    using Hit = GamePlayController;
    auto distance = [](T t) { return std::abs(int(t) - int(T::PERFECT)); };
    for (int D = -12; D <= 12; ++D) {
        BatsmanManager::ShotHitData h;
        h.speed = 30, h.elevation = 10, h.perfectFrame = 20, h.connectFrame = 20 - D;
        const T none = Hit::ComputeContactHit(h, 216, 540, false).timing;
        const T iron = Hit::ComputeContactHit(h, 216, 540, false, 1.1f).timing;
        const T silver = Hit::ComputeContactHit(h, 216, 540, false, 1.2f).timing;
        const T gold = Hit::ComputeContactHit(h, 216, 540, false, 1.5f).timing;
        SCOPED_TRACE(D);
        EXPECT_EQ(none, Hit::TimingClass(float(D)).timing);
        EXPECT_LE(distance(iron), distance(none));
        EXPECT_LE(distance(silver), distance(iron));
        EXPECT_LE(distance(gold), distance(silver));
    }
    // Examples: 2 frames late is perfect with any boost; gold turns 5 late (3.3) into just late and
    // 6 late (4) stays late.
    struct Case {
        int D;
        float boost;
        T timing;
    } cases[] = {{2, 1.1f, T::PERFECT}, {-2, 1.5f, T::PERFECT}, {5, 1.5f, T::JUST_LATE},
                 {6, 1.5f, T::LATE},    {-5, 1.2f, T::EARLY},   {-4, 1.1f, T::JUST_EARLY}};
    for (const Case& c : cases) {
        BatsmanManager::ShotHitData h;
        h.perfectFrame = 20, h.connectFrame = 20 - c.D;
        EXPECT_EQ(Hit::ComputeContactHit(h, 216, 540, false, c.boost).timing, c.timing) << c.D << " " << c.boost;
    }
}

// Hit data: speed 30, elevation 10, direction 80; screen 540 pixels wide, so a full swipe is 216.
TEST(GamePlayController, StruckBallFromTimingAndSwipePower) {
    struct Case {
        const char* name;
        // The timing difference is perfect minus connect, so a connect frame below the perfect one
        // is late: 9 and 5 give 4.
        int perfect, connect;
        float swipe;
        bool superShot;
        T timing;
        float elevation, speed;
    };
    // Power is the swipe over 216, times the timing's power factor, and is capped at 1 only after
    // that product. A late swipe of 540 gives 2.5 * 0.7 = 1.75, capped to 1, so speed stays 30 and
    // elevation is 10 * 0.8 = 8. An early half swipe gives 0.5 * 0.7 = 0.35, hence speed 30 * 0.6
    // * 0.35 = 6.3. The super shot ignores both a difference of -14 and a swipe of 0.
    const Case cases[] = {
        {"perfect, full swipe", 6, 6, 216, false, T::PERFECT, 10, 30},
        {"perfect, long swipe capped", 6, 6, 540, false, T::PERFECT, 10, 30},
        {"perfect, half swipe", 6, 6, 108, false, T::PERFECT, 5, 15},
        {"late, full swipe", 9, 5, 216, false, T::LATE, 10 * 0.8f * 0.7f, 30 * 0.7f},
        {"late, long swipe reaches the cap", 9, 5, 540, false, T::LATE, 8, 30},
        {"just early, full swipe", 6, 8, 216, false, T::JUST_EARLY, 10 * 1.15f * 0.85f, 30 * 0.85f * 0.85f},
        {"early, half swipe", 6, 10, 108, false, T::EARLY, 10 * 1.3f * 0.35f, 30 * 0.6f * 0.35f},
        {"super shot: perfect at full power", 6, 20, 0, true, T::PERFECT, 10, 30},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BatsmanManager::ShotHitData h;
        h.speed = 30;
        h.elevation = 10;
        h.direction = 80;
        h.perfectFrame = c.perfect;
        h.connectFrame = c.connect;
        const GamePlayController::ContactHit hit = GamePlayController::ComputeContactHit(h, c.swipe, 540, c.superShot);
        EXPECT_EQ(hit.timing, c.timing);
        EXPECT_NEAR(hit.elevation, c.elevation, 1e-4);
        EXPECT_NEAR(hit.speed, c.speed, 1e-4);
        // Neither timing nor power turns the ball; the direction passes through unchanged.
        EXPECT_FLOAT_EQ(hit.direction, 80);
    }
}

TEST(GamePlayController, StartsPausedAndPauseTogglesThePauseButton) {
    engine::Game game;
    // This holds only if the controllers of earlier tests cleared the shared instance when their
    // games went away.
    EXPECT_EQ(GamePlayController::GetInstance(), nullptr);
    GamePlayController* ctrl = MakeController(game);
    EXPECT_EQ(GamePlayController::GetInstance(), ctrl);
    EXPECT_TRUE(ctrl->GamePaused());
    EXPECT_TRUE(game.scenes().IsPaused());  // figures hold with the match
    EXPECT_FALSE(ctrl->CheckBallHit());
    EXPECT_FLOAT_EQ(ctrl->batHitRegionRange, 80);
    engine::Node* button = game.world().SceneRoot()->CreateChild("PauseButton");
    ctrl->PauseButton = button;
    // One call drives the controller's state, the scene manager's pause and the button, which is
    // visible only while the match runs.
    ctrl->SetPauseState(false);
    EXPECT_FALSE(ctrl->GamePaused());
    EXPECT_FALSE(game.scenes().IsPaused());
    EXPECT_TRUE(button->ActiveSelf());
    ctrl->SetPauseState(true);
    EXPECT_TRUE(ctrl->GamePaused());
    EXPECT_FALSE(button->ActiveSelf());
    // Before the first tick the field picture takes its start view.
    engine::Node* field = game.world().SceneRoot()->CreateChild("Field");
    ctrl->FieldGround = field;
    // The match was paused again above, so this also shows that the start view is applied during a
    // pause.
    game.Step(engine::Clock::kFixedDelta);
    EXPECT_EQ(field->localPosition, ctrl->InitialGroundPos);
    EXPECT_EQ(field->localScale, ctrl->InitialGroundScale);
    // Each 100 units of depth take 0.0227 off the scale, so 1000 units give 0.773.
    EXPECT_NEAR(ctrl->DepthScale(1000), 1 - 10 * 0.0227f, 1e-6);
    EXPECT_FLOAT_EQ(ctrl->DepthScale(0), 1);
    // The match is still paused here, so the last expectation shows that removing the controller
    // also releases the scene manager's pause. The step lets the destruction take effect before
    // the checks.
    ctrl->node()->Destroy();
    game.Step(engine::Clock::kFixedDelta);
    EXPECT_EQ(GamePlayController::GetInstance(), nullptr);
    EXPECT_FALSE(game.scenes().IsPaused());
}

TEST(GamePlayController, SceneValuesComeFromTheMatchDataFiles) {
    engine::Game game;
    GamePlayController* ctrl = MakeController(game);
    ctrl->LoadSceneData();
    EXPECT_FLOAT_EQ(ctrl->ScaleFactor100p, 0.0227f);
    EXPECT_LT(ctrl->WicketKeeperPos, ctrl->StrikerWicketPos);
    EXPECT_LT(ctrl->StrikerWicketPos, ctrl->StrikerBatPos);
    EXPECT_LT(ctrl->InitialGroundPos.y, -101);  // eases to the match view rather than snapping
    EXPECT_GT(ctrl->GroundSize.x, 0);
    EXPECT_GT(ctrl->StumpsRect.w, 0);
    // The ground art draws its rope on the boundary the ball is judged by.
    EXPECT_FLOAT_EQ(ctrl->GroundSize.x, art::MatchArt::kRopeRx);
    EXPECT_FLOAT_EQ(ctrl->GroundSize.y, art::MatchArt::kRopeRy);
    EXPECT_FLOAT_EQ(2 * ctrl->GroundOrigin.y, art::MatchArt::kRopeCentreY);

    BallDynamics* ball = game.world().SceneRoot()->CreateChild("Ball")->AddComponent<BallDynamics>();
    const char* ballValues = R"({
        // comments are allowed
        "BallScreenRect": [-230, -300, 460, 820], "GroundRectMin": [-700, -800], "GroundRectMax": [700, 500],
        "BowlingPosFast": [[11, 450, 70], [-11, 450, 70]], "BowlingPosOffSpin": [[10, 395, 50], [-10, 395, 50]],
        "GroundEndScale": 0.5, "TrailStayTime": 0.2
    })";
    ball->LoadSceneValues(engine::DataFile::Parse(ballValues, "ball.json"));
    EXPECT_EQ(ball->BowlingPosFast[0], (engine::Vec3{11, 450, 70}));
    EXPECT_EQ(ball->BowlingPosFast[1], (engine::Vec3{-11, 450, 70}));
    EXPECT_FLOAT_EQ(ball->GroundEndScale, 0.5f);
    // The follow camera clamps between the two corners, so they must be in order.
    std::string swapped = ballValues;
    swapped.replace(swapped.find("[700, 500]"), 10, "[-800, 500]");
    EXPECT_EQ(DataErrorOf([&] { ball->LoadSceneValues(engine::DataFile::Parse(swapped, "ball.json")); }),
              "ball.json: GroundRectMax: must not lie below or left of GroundRectMin");
    ball->LoadSceneData();
    EXPECT_GT(ball->BowlingPosFast[0].y, ctrl->StrikerBatPos);
}
