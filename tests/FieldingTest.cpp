// Fielding: field set choice and placement, the choice of the chasing fielder, facings, and the
// fielder's run ending in a catch, a pick-up and throw, or a stop at the boundary. Each fielder has
// the full set of flip-books (idle and four actions in nine facings) so that the scene plays them.
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "actors/AnimationManager.h"
#include "actors/Fielder.h"
#include "actors/FielderActionAnim.h"
#include "actors/FielderManager.h"
#include "actors/FieldingAttribute.h"
#include "actors/FlipBook.h"
#include "actors/KeeperManager.h"
#include "actors/MiniGround.h"
#include "actors/RBTWControl.h"
#include "engine/Game.h"
#include "engine/core/EventLog.h"
#include "engine/core/Log.h"
#include "engine/platform/DataFile.h"
#include "engine/scene/Image.h"
#include "engine/scene/Node.h"
#include "engine/scene/World.h"
#include "match/BallDynamics.h"
#include "match/GamePlayController.h"
#include "progression/ChallengeManager.h"
#include "progression/TeamData.h"
#include "tests/BallTestScene.h"
#include "tests/DataErrorOf.h"

using engine::Vec2;
using engine::Vec3;
using ANIM = FieldingAttribute::FIELDER_ANIM_TYPE;
using DIR = FieldingAttribute::DIRECTION_ID;
using POS = FieldingAttribute::FIELD_POSITION_ID;
using OUT = GamePlayController::OUT_TYPE;
using State = BallDynamics::BALL_STATE;

namespace {

// Three frames of 0.1 s; a throw carries its release on the second frame.
std::vector<FlipBookFrame> Frames(const std::string& event = "") {
    return {{"fielder", 0.1f, ""}, {"fielder", 0.1f, event}, {"fielder", 0.1f, ""}};
}

}  // namespace

class FieldingTest : public ::testing::Test {
protected:
    static constexpr int kFielders = 3;

    RecordingEvents ev;  // outlives the game
    engine::Game game;
    GamePlayController* ctrl = nullptr;
    BallDynamics* ball = nullptr;
    engine::Node* field = nullptr;
    FieldingAttribute* data = nullptr;
    FielderManager* manager = nullptr;
    MiniGround* map = nullptr;
    std::vector<Fielder*> fielders;
    std::vector<nlohmann::json> events;

    void SetUp() override {
        game.events().SetListener([this](const nlohmann::json& e) { events.push_back(e); });
        engine::Node* root = game.world().SceneRoot();
        ctrl = root->CreateChild("Controller")->AddComponent<GamePlayController>();
        ctrl->StrikerWicketPos = -60;
        ctrl->WicketKeeperPos = -160;
        ctrl->GroundOrigin = {0, 100};
        ctrl->GroundSize = {1250, 1300};
        ev.Install(*ctrl);
        field = root->CreateChild("Field");
        ctrl->FieldGround = field;

        engine::Node* hud = root->CreateChild("MiniGround");
        map = hud->AddComponent<MiniGround>();
        map->MiniGroundSize = {200, 150};

        for (int i = 0; i < kFielders; ++i) fielders.push_back(MakeFielder(i));
        // The fielders move before the ball in a tick, so one arriving as the ball lands catches it.
        engine::Node* ballNode = field->CreateChild("Ball");
        ball = ballNode->AddComponent<BallDynamics>();
        ball->Ball = ballNode->CreateChild("BallImage");
        ball->Shadow = ballNode->CreateChild("Shadow");
        ctrl->Ball = ball;
        engine::Node* fielding = field->CreateChild("Fielding");
        data = fielding->AddComponent<FieldingAttribute>();
        // Fielder i stands at SLIP_1 + i in set 1, at SLIP_1 + 10 + i in set 2, and so on.
        for (int p = 0; p < FieldingAttribute::kFieldPositionCount; ++p)
            data->AllFieldPostions[size_t(p)] = {float(20 * p - 400), float(15 * p)};
        std::vector<POS>* sets[] = {&data->FieldSet1, &data->FieldSet2, &data->FieldSet3,
                                    &data->FieldSet4, &data->FieldSet5, &data->FieldSet6};
        for (int s = 0; s < 6; ++s)
            for (int i = 0; i < kFielders; ++i) sets[s]->push_back(POS(5 * s + i));
        manager = fielding->AddComponent<FielderManager>();
        manager->AllFielders = fielders;
        manager->HudMap = map;
        ctrl->Fielders = manager;
        for (int i = 0; i < kFielders; ++i) map->FieldersPoint.push_back(hud->CreateChild("Dot" + std::to_string(i)));
        ctrl->SetPauseState(false);
    }

    Fielder* MakeFielder(int i) {
        const std::string id = "F" + std::to_string(i);
        engine::Node* n = field->CreateChild(id);
        auto* f = n->AddComponent<Fielder>();
        for (int d = 0; d < FieldingAttribute::kDirectionCount; ++d)
            f->IdleAnimations.push_back(BuildFlipBook(n, id + "_Idle_" + std::to_string(d), Frames()));
        auto action = [&](const std::string& kind, const std::string& event) {
            engine::Node* holder = field->CreateChild(id + "_" + kind);
            auto* set = holder->AddComponent<FielderActionAnim>();
            for (int d = 0; d < FieldingAttribute::kDirectionCount; ++d)
                set->AnimationList.push_back(
                    BuildFlipBook(holder, id + "_" + kind + "_" + std::to_string(d), Frames(event)));
            return set;
        };
        f->RunAction = action("Run", "");
        f->CatchAction = action("C", "");
        f->PickUpAction = action("P", "");
        f->ThrowAction = action("Throw", "ReleaseBall");
        return f;
    }

    void Start() { Tick(); }
    void Tick(int n = 1) {
        for (int i = 0; i < n; ++i) game.Step(engine::Clock::kFixedDelta);
    }
    // Places the fielders by hand (after the start placed them by the field set).
    void Place(std::vector<Vec2> at) {
        for (size_t i = 0; i < at.size(); ++i) fielders[i]->Reset({at[i].x, at[i].y, 0});
    }
    void Predict(std::vector<BallDynamics::BallPositionData> points) { ball->sFieldPosition = std::move(points); }
    // The active challenge has had `balls` balls bowled.
    static void SetBallsBowled(int balls) {
        ChallengeDataBundle c;
        c.currentBall = balls;
        ChallengeManager::GetInstance()->SetCurActiveChallenge(c);
    }
    int FieldSetEvents() const {
        int n = 0;
        for (const auto& e : events) n += e["event"] == "field_set";
        return n;
    }
};

TEST(FieldSetChoiceTest, BallCountPicksThePairOfSets) {
    struct Case {
        int balls, low, high;
    } cases[] = {{0, 0, 1}, {35, 0, 1}, {36, 4, 5}, {59, 4, 5}, {60, 2, 3}, {89, 2, 3}, {90, 4, 5}, {119, 4, 5}};
    for (const Case& c : cases) {
        EXPECT_EQ(FielderManager::FieldSetChoices(c.balls), std::make_pair(c.low, c.high)) << c.balls;
    }
}

TEST_F(FieldingTest, StartPlacesADrawnSetFacingTheStrikersWicket) {
    SetBallsBowled(60);
    engine::Random expected = game.random();
    Start();
    const int set = expected.Range(0, 2) == 0 ? 2 : 3;  // one draw: the lower of the pair on 0
    EXPECT_EQ(manager->currentFieldSet, set);
    EXPECT_EQ(FieldSetEvents(), 1);
    EXPECT_FALSE(manager->ShouldField());
    for (int i = 0; i < kFielders; ++i) {
        Fielder* f = fielders[size_t(i)];
        const Vec2 p = data->PositionOf(data->FieldSet(set)[size_t(i)]);
        EXPECT_EQ(f->FielderIndex(), i);
        EXPECT_EQ(f->Position(), p);
        EXPECT_EQ(f->curAnimState, ANIM::IDLE);
        // Every place of these sets lies up and to the left of (0, -60): facing down-right, unmirrored.
        EXPECT_FALSE(f->isAnimFlipped);
        EXPECT_EQ(f->curAnimation, f->IdleAnimations[size_t(int(f->curDirection))]);
        EXPECT_TRUE(f->curAnimation->PlayingAnim());
        const float s = 1 - (p.y / 100) * 0.0227f;
        EXPECT_FLOAT_EQ(f->curAnimation->node()->localScale.x, f->isAnimFlipped ? -s : s);
        // The map dot: 4586.4 x 3376.7998 ground units onto 200 x 150.
        EXPECT_NEAR(map->FieldersPoint[size_t(i)]->localPosition.x, p.x / 4586.4f * 200, 1e-4);
        EXPECT_NEAR(map->FieldersPoint[size_t(i)]->localPosition.y, p.y / 3376.7998f * 150, 1e-4);
    }
}

TEST_F(FieldingTest, SelectFieldSetAIStaysInItsPairAndUsesBoth) {
    Start();
    for (int balls : {35, 36, 60, 90}) {
        const auto [low, high] = FielderManager::FieldSetChoices(balls);
        bool seen[2] = {false, false};
        for (int k = 0; k < 40; ++k) {
            manager->SelectFieldSetAI(balls);
            ASSERT_TRUE(manager->currentFieldSet == low || manager->currentFieldSet == high) << balls;
            seen[manager->currentFieldSet == high] = true;
        }
        EXPECT_TRUE(seen[0] && seen[1]) << balls;
    }
}

TEST_F(FieldingTest, ResetMidOverKeepsTheSetAndAfterTheOverDrawsAgain) {
    SetBallsBowled(7);
    Start();
    const int set = manager->currentFieldSet;
    fielders[1]->SetFielderStateAnim(ANIM::RUNNING, {500, 500}, {600, 600}, {1, 1});

    engine::Random before = game.random();
    manager->Reset();
    EXPECT_EQ(manager->currentFieldSet, set);
    EXPECT_EQ(game.random().NextU64(), before.NextU64()) << "no draw mid-over";
    EXPECT_EQ(fielders[1]->Position(), data->PositionOf(data->FieldSet(set)[1]));
    EXPECT_EQ(fielders[1]->curAnimState, ANIM::IDLE);

    SetBallsBowled(36);  // the sixth ball of an over
    before = game.random();
    manager->Reset();
    const int drawn = before.Range(0, 2) == 0 ? 4 : 5;
    EXPECT_EQ(manager->currentFieldSet, drawn);
    EXPECT_EQ(fielders[0]->Position(), data->PositionOf(data->FieldSet(drawn)[0]));
}

TEST_F(FieldingTest, SetIndexAboveFourIsTheSixthSet) {
    Start();
    manager->SetFieldPosition(9);
    EXPECT_EQ(manager->currentFieldSet, 9);
    EXPECT_EQ(fielders[2]->Position(), data->PositionOf(data->FieldSet6[2]));
}

TEST(FielderFacingTest, SixteenSectorsWithInclusiveLowerBounds) {
    struct Case {
        float a;
        DIR dir;
        bool mirrored;
    } cases[] = {
        {0, DIR::LEFT, false},
        {11.2499f, DIR::LEFT, false},
        {11.25f, DIR::SLIGHT_LEFT_UP, false},
        {33.75f, DIR::LEFT_UP, false},
        {56.25f, DIR::SLIGHT_BACK, false},
        {78.75f, DIR::BACK, false},
        {90, DIR::BACK, false},
        {101.25f, DIR::SLIGHT_BACK, true},
        {123.75f, DIR::LEFT_UP, true},
        {146.25f, DIR::SLIGHT_LEFT_UP, true},
        {168.75f, DIR::LEFT, true},
        {191.25f, DIR::SLIGHT_LEFT_DOWN, true},
        {213.75f, DIR::LEFT_DOWN, true},
        {236.25f, DIR::SLIGHT_FRONT, true},
        {258.75f, DIR::FRONT, false},
        {270, DIR::FRONT, false},
        {281.25f, DIR::SLIGHT_FRONT, false},
        {303.75f, DIR::LEFT_DOWN, false},
        {326.25f, DIR::SLIGHT_LEFT_DOWN, false},
        {348.7f, DIR::SLIGHT_LEFT_DOWN, false},
        {348.75f, DIR::LEFT, false},
        {359.99f, DIR::LEFT, false},
    };
    for (const Case& c : cases) {
        const Fielder::Facing f = Fielder::FacingForAngle(c.a);
        EXPECT_EQ(f.direction, c.dir) << c.a;
        EXPECT_EQ(f.mirrored, c.mirrored) << c.a;
    }
}

TEST_F(FieldingTest, StateAnimationFollowsFacingAndKeepsItWhenPointsCoincide) {
    Start();
    Fielder* f = fielders[0];
    // Straight up the screen: BACK; the run animation of that facing plays looping at his place.
    f->SetFielderStateAnim(ANIM::RUNNING, {100, 200}, {100, 700}, {0, 4});
    EXPECT_EQ(f->curDirection, DIR::BACK);
    EXPECT_FALSE(f->isAnimFlipped);
    EXPECT_EQ(f->curAnimation, f->RunAction->AnimationList[size_t(int(DIR::BACK))]);
    EXPECT_TRUE(f->curAnimation->Loop);
    EXPECT_EQ(f->curAnimation->node()->localPosition.xy(), (Vec2{100, 200}));
    EXPECT_EQ(f->targetRun, (Vec3{100, 700, 0}));
    // Straight down: FRONT. Towards the left: LEFT mirrored, with a negative horizontal scale.
    f->SetFielderStateAnim(ANIM::RUNNING, {100, 200}, {100, -300}, {0, -4});
    EXPECT_EQ(f->curDirection, DIR::FRONT);
    f->SetFielderStateAnim(ANIM::IDLE, {100, 200}, {-300, 200}, {});
    EXPECT_EQ(f->curDirection, DIR::LEFT);
    EXPECT_TRUE(f->isAnimFlipped);
    EXPECT_EQ(f->curAnimation, f->IdleAnimations[size_t(int(DIR::LEFT))]);
    EXPECT_FLOAT_EQ(f->curAnimation->node()->localScale.x, -(1 - 2 * 0.0227f));
    // Same point twice: facing and mirroring stay.
    f->SetFielderStateAnim(ANIM::IDLE, {50, 50}, {50, 50}, {});
    EXPECT_EQ(f->curDirection, DIR::LEFT);
    EXPECT_TRUE(f->isAnimFlipped);
    EXPECT_EQ(f->Position(), (Vec2{50, 50}));
}

TEST_F(FieldingTest, NearestFielderTiesGoToTheLowerIndex) {
    Start();
    Place({{-100, 300}, {100, 300}, {0, 900}});
    Predict({{{0, 300, 0}, 2.0f}});
    manager->SelectProperFielder();
    EXPECT_TRUE(manager->ShouldField());
    EXPECT_EQ(fielders[0]->curAnimState, ANIM::RUNNING);
    EXPECT_EQ(fielders[1]->curAnimState, ANIM::IDLE);
    EXPECT_EQ(fielders[2]->curAnimState, ANIM::IDLE);
    // 100 units in 2 s = 100 ticks: 1 unit per tick, to the right.
    EXPECT_NEAR(fielders[0]->speed.x, 1, 1e-5);
    EXPECT_NEAR(fielders[0]->speed.y, 0, 1e-5);
    ASSERT_FALSE(events.empty());
    const auto& sent = events.back();
    EXPECT_EQ(sent["event"], "fielder_sent");
    EXPECT_EQ(sent["fielder"], 0);
    EXPECT_EQ(sent["fields"], true);
}

TEST_F(FieldingTest, FirstPointReachableInTimeIsChosenAndExactTimeQualifies) {
    Start();
    // Fielder 0 is 125 units from both points: 25 ticks at 5 per tick = 0.5 s.
    Place({{0, 0}, {2000, 2000}, {-2000, 2000}});
    struct Case {
        float firstEta, secondEta;
        Vec2 expectTarget;
        float expectSpeed;
    } cases[] = {
        {0.5f, 1.0f, {125, 0}, 5},      // exactly the time needed: the first point
        {0.48f, 1.0f, {0, 125}, 2.5f},  // too early for him: the second point, arriving on time
    };
    for (const Case& c : cases) {
        Place({{0, 0}, {2000, 2000}, {-2000, 2000}});
        Predict({{{125, 0, 0}, c.firstEta}, {{0, 125, 0}, c.secondEta}});
        manager->SelectProperFielder();
        EXPECT_TRUE(manager->ShouldField());
        EXPECT_EQ(fielders[0]->curAnimState, ANIM::RUNNING);
        EXPECT_EQ(fielders[0]->targetRun.xy(), c.expectTarget) << c.firstEta;
        EXPECT_NEAR(fielders[0]->speed.Length(), c.expectSpeed, 1e-4) << c.firstEta;
        manager->Reset();
    }
}

// The first landing is a catch only within the catch reach; a man who could get there only
// faster meets the ball at a later landing, on the bounce.
TEST_F(FieldingTest, CatchReachLimitsTheFirstLandingOnly) {
    Start();
    struct Case {
        float catchReach;
        Vec2 expectTarget;
    } cases[] = {
        {1, {125, 0}},     // 125 units in 0.5 s at 5 a tick: a catch as the rule has it
        {0.5f, {0, 125}},  // he would need 5 a tick, more than half: the second landing
        {0.25f, {0, 125}},
    };
    for (const Case& c : cases) {
        manager->CatchReach = c.catchReach;
        Place({{0, 0}, {2000, 2000}, {-2000, 2000}});
        Predict({{{125, 0, 0}, 0.5f}, {{0, 125, 0}, 1.0f}});
        manager->SelectProperFielder();
        EXPECT_TRUE(manager->ShouldField());
        EXPECT_EQ(fielders[0]->targetRun.xy(), c.expectTarget) << c.catchReach;
        manager->Reset();
    }
}

TEST_F(FieldingTest, NoPointInReachSendsTheManNearestTheLastPointWithoutFielding) {
    Start();
    Place({{0, 0}, {0, 1000}, {-1000, 0}});
    ball->BallState = State::BALL_HIT_BATSMAN;
    // The first point is far from everyone; fielder 1 is nearest the last one (300 away), and so
    // runs towards the first point at 300 / 0.2 s = 30 units per tick.
    Predict({{{600, 500, 0}, 0.2f}, {{0, 1300, 0}, 0.4f}});
    manager->SelectProperFielder();
    EXPECT_FALSE(manager->ShouldField());
    EXPECT_EQ(fielders[1]->curAnimState, ANIM::RUNNING);
    EXPECT_EQ(fielders[1]->targetRun.xy(), (Vec2{600, 500}));
    EXPECT_NEAR(fielders[1]->speed.Length(), 30, 1e-3);
    EXPECT_EQ(events.back()["fields"], false);

    // He runs through the first point and on until the boundary, where he stops facing his run.
    const DIR facing = fielders[1]->curDirection;
    Tick(200);
    EXPECT_EQ(fielders[1]->curAnimState, ANIM::IDLE);
    EXPECT_EQ(fielders[1]->curDirection, facing);
    EXPECT_EQ(fielders[1]->speed, (Vec2{0, 0}));
    const Vec2 step = (Vec2{600, 500} - Vec2{0, 1000}).Normalized() * 30;
    EXPECT_FALSE(ctrl->CheckPositionOutOfBoundary(fielders[1]->Position()));
    EXPECT_TRUE(ctrl->CheckPositionOutOfBoundary(fielders[1]->Position() + step));
    EXPECT_TRUE(ev.results.empty());
    EXPECT_EQ(ball->BallState, State::BALL_HIT_BATSMAN) << "never fielded";
}

// He waits there for the ball and takes it in the tick it arrives, as a running fielder sent for
// the same point would (one due at once is his at the first tick).
TEST_F(FieldingTest, FielderStandingOnTheLandingPointFieldsItWhenItArrives) {
    for (float eta : {0.5f, 0.0f}) {
        Start();
        Place({{200, 300}, {1000, 1000}, {-1000, 1000}});
        ball->BallState = State::BALL_HIT_BATSMAN;
        ball->isBallDroppedOnce = true;
        Predict({{{200, 300, 0}, eta}});
        manager->SelectProperFielder();
        EXPECT_TRUE(manager->ShouldField());
        EXPECT_EQ(fielders[0]->speed, (Vec2{0, 0}));
        const int ticks = std::max(1, int(std::lround(eta / engine::Clock::kFixedDelta)) - 1);
        Tick(ticks - 1);
        EXPECT_EQ(fielders[0]->curAnimState, ANIM::RUNNING) << eta;
        EXPECT_EQ(ball->BallState, State::BALL_HIT_BATSMAN) << eta;
        Tick();
        EXPECT_EQ(fielders[0]->curAnimState, ANIM::PICKING_UP) << eta;
        EXPECT_EQ(ball->BallState, State::INVISIBLE);
        manager->Reset();
    }
}

// With the ball's own flight: a fielder sent for the first landing gets there before the ball
// touches the ground and catches it; one sent for a later landing picks it up.
TEST_F(FieldingTest, RealFlightEndsInACatchOrAPickUp) {
    struct Case {
        float elevation, speed;
        ANIM expected;
    } cases[] = {
        {20, 12, ANIM::CATCHING}, {22, 12, ANIM::CATCHING}, {12, 16, ANIM::CATCHING}, {4, 30, ANIM::PICKING_UP}};
    for (const Case& c : cases) {
        Start();
        ball->ResetBall();
        ball->node()->localPosition = {0, 0, 0};
        ball->Ball->localPosition = {0, 20, 0};
        ball->SetBallHitParameter(c.elevation, c.speed, 80);
        ASSERT_GE(ball->SimulatedFieldPositions().size(), 2u);
        // Only fielder 0 can reach the first landing in time: he stands 80 units to its right.
        const Vec2 first = ball->SimulatedFieldPositions()[0].Position.xy();
        const Vec2 second = ball->SimulatedFieldPositions()[1].Position.xy();
        const Vec2 mark = c.expected == ANIM::CATCHING ? first : second;
        Place({{mark.x + 80, mark.y}, {-1100, 200}, {1100, 200}});
        if (c.expected == ANIM::PICKING_UP) Place({{second.x + 80, second.y}, {-1100, 200}, {1100, 200}});
        manager->SelectProperFielder();
        ASSERT_TRUE(manager->ShouldField());
        int ticks = 0;
        while (fielders[0]->curAnimState == ANIM::RUNNING && ticks < 500) {
            Tick();
            ++ticks;
        }
        EXPECT_EQ(fielders[0]->curAnimState, c.expected) << c.elevation;
        EXPECT_EQ(ball->BallState, State::INVISIBLE);
        // He stops within his last step of the landing point.
        const float eta = ball->SimulatedFieldPositions()[c.expected == ANIM::CATCHING ? 0 : 1].ETA;
        EXPECT_LE(Vec2::Distance(fielders[0]->Position(), mark), 80 / eta * 0.02f * 1.01f);
        game.RunFor(1.0);  // catch: the wicket; pick-up: the throw is on its way
        if (c.expected == ANIM::CATCHING) {
            ASSERT_EQ(ev.results.size(), 1u);
            EXPECT_EQ(ev.results[0].outState, OUT::CAUGHT);
        } else {
            EXPECT_EQ(ball->BallState, State::BALL_RETURN_KEEPER);
        }
        ev.results.clear();
        ball->ResetBall();
        manager->Reset();
    }
}

TEST_F(FieldingTest, FieldersWearTheBowlingTeamsKit) {
    auto kit = std::make_shared<engine::Material>();
    kit->name = "kit";
    TeamData::BowlingTeamMaterial() = kit;
    TeamData::BowlingTeamColor() = engine::Color(0.8f, 0.1f, 0.1f);
    Start();
    for (AnimationManager* a : {fielders[1]->IdleAnimations[4], fielders[1]->ThrowAction->AnimationList[7]})
        for (FrameManager* f : a->FrameList) {
            EXPECT_EQ(f->Frame->material, kit);
            EXPECT_EQ(f->Frame->color, engine::Color(0.8f, 0.1f, 0.1f));
        }
}

TEST_F(FieldingTest, EmptyPredictionSendsNobody) {
    Start();
    manager->SelectProperFielder();
    EXPECT_FALSE(manager->ShouldField());
    for (Fielder* f : fielders) EXPECT_EQ(f->curAnimState, ANIM::IDLE);
}

TEST_F(FieldingTest, CatchBeforeTheFirstLandingStopsTheRunnersAndEndsInAWicket) {
    engine::Node* panel = game.world().SceneRoot()->CreateChild("Rbtw");
    auto* rbtw = panel->AddComponent<RBTWControl>();
    ctrl->Rbtw = rbtw;
    Start();
    Place({{0, 400}, {1000, 1000}, {-1000, 1000}});
    ball->BallState = State::BALL_HIT_BATSMAN;
    ball->isBallDroppedOnce = false;
    Predict({{{0, 500, 0}, 0.4f}});  // 100 units in 20 ticks
    rbtw->isTakingRun = true;
    manager->SelectProperFielder();

    Tick(18);
    EXPECT_EQ(fielders[0]->curAnimState, ANIM::RUNNING);
    // The depth scale and the map dot follow him.
    const Vec2 at = fielders[0]->Position();
    EXPECT_NEAR(fielders[0]->curAnimation->node()->localScale.y, 1 - at.y / 100 * 0.0227f, 1e-5);
    EXPECT_NEAR(map->FieldersPoint[0]->localPosition.y, at.y / 3376.7998f * 150, 1e-3);
    Tick(2);
    EXPECT_EQ(fielders[0]->curAnimState, ANIM::CATCHING);
    EXPECT_EQ(ball->BallState, State::INVISIBLE);
    EXPECT_FALSE(rbtw->isRunning());
    EXPECT_NE(fielders[0]->curAnimation->node()->name.find("_C_"), std::string::npos);
    // Facing the striker's wicket from (0, 500): straight down.
    EXPECT_EQ(fielders[0]->curDirection, DIR::FRONT);
    EXPECT_TRUE(ev.results.empty());

    game.RunFor(0.35);  // the three catch frames
    ASSERT_EQ(ev.results.size(), 1u);
    EXPECT_EQ(ev.results[0].score, -1);
    EXPECT_EQ(ev.results[0].outState, OUT::CAUGHT);
    EXPECT_EQ(ev.results[0].addedRun, 0);
    EXPECT_TRUE(ball->SimulatedFieldPositions().empty()) << "the ball is reset";
}

TEST_F(FieldingTest, PickUpAfterTheLandingThenThrowsToTheKeeper) {
    Start();
    Place({{300, 300}, {-1000, 1000}, {1000, 1000}});
    ball->BallState = State::BALL_HIT_BATSMAN;
    ball->isBallDroppedOnce = true;
    auto* keeper = field->CreateChild("Keeper")->AddComponent<KeeperManager>();
    keeper->curState = KeeperManager::KEEPER_ANIM_STATE::KEEP_NORMAL;  // gloves at x 110
    ctrl->Keeper = keeper;
    Predict({{{300, 400, 0}, 1.0f}});
    manager->SelectProperFielder();
    Tick(50);
    EXPECT_EQ(fielders[0]->curAnimState, ANIM::PICKING_UP);
    EXPECT_NE(fielders[0]->curAnimation->node()->name.find("_P_"), std::string::npos);
    EXPECT_EQ(ball->BallState, State::INVISIBLE);
    const Vec2 at = fielders[0]->Position();

    game.RunFor(0.32);  // pick-up ends: the throw starts, facing the striker's wicket
    EXPECT_EQ(fielders[0]->curAnimState, ANIM::THROWING);
    EXPECT_EQ(ball->BallState, State::INVISIBLE);
    int frames = 0;
    while (ball->BallState == State::INVISIBLE && frames < 20) {  // up to the "ReleaseBall" frame
        Tick();
        ++frames;
    }
    EXPECT_EQ(ball->BallState, State::BALL_RETURN_KEEPER);
    // Released from the fielder's hand at the frame's moment, it has flown the rest of that tick.
    EXPECT_LT(engine::Vec2::Distance(ball->node()->localPosition.xy(), at), 15);
    EXPECT_LT(ball->node()->localPosition.y, at.y) << "thrown towards the keeper";
    EXPECT_GE(ball->GetBallHeight(), 170);
    EXPECT_TRUE(ev.results.empty());
    // The throw animation ends on its last frame and the fielder stays so.
    game.RunFor(0.5);
    EXPECT_EQ(fielders[0]->curAnimState, ANIM::THROWING);
    EXPECT_EQ(fielders[0]->curAnimation->GetActiveFrameIndex(), 2);
}

// A ball that has crossed the rope has its boundary: the fielder sent for it reaches his point
// and stops there, he neither catches it nor picks it up and throws it in.
TEST_F(FieldingTest, ABallOverTheRopeIsNotFielded) {
    engine::Node* runPanel = game.world().SceneRoot()->CreateChild("RunPanel");
    auto* rbtw = runPanel->AddComponent<RBTWControl>();
    runPanel->SetActive(false);
    ctrl->Rbtw = rbtw;
    for (bool dropped : {true, false}) {
        SCOPED_TRACE(dropped ? "a four" : "a six");
        Start();
        Place({{300, 300}, {-1000, 1000}, {1000, 1000}});
        ball->BallState = State::BALL_HIT_BATSMAN;
        ball->isBallDroppedOnce = dropped;
        ball->isBoundaryChecked = true;
        ev.results.clear();
        rbtw->isTakingRun = true;
        Predict({{{300, 400, 0}, 1.0f}});
        manager->SelectProperFielder();
        ASSERT_TRUE(manager->ShouldField());
        Tick(50);
        EXPECT_EQ(fielders[0]->curAnimState, ANIM::IDLE);
        EXPECT_NEAR(fielders[0]->Position().y, 400, 5) << "he got to his point";
        game.RunFor(2);
        EXPECT_EQ(ball->BallState, State::BALL_HIT_BATSMAN) << "never gathered nor thrown";
        EXPECT_TRUE(rbtw->isRunning()) << "a catch would stop the batsmen";
        EXPECT_TRUE(ev.results.empty());
        manager->Reset();
        ball->ResetBall();
    }
}

TEST_F(FieldingTest, PausedMatchFreezesTheRunningFielder) {
    Start();
    Place({{0, 0}, {1000, 1000}, {-1000, 1000}});
    Predict({{{0, 200, 0}, 2.0f}});
    manager->SelectProperFielder();
    Tick(10);
    const Vec2 at = fielders[0]->Position();
    ctrl->SetPauseState(true);
    Tick(30);
    EXPECT_EQ(fielders[0]->Position(), at);
    ctrl->SetPauseState(false);
    Tick();
    EXPECT_GT(fielders[0]->Position().y, at.y);
}

TEST(MiniGroundTest, MapsTheGroundLinearlyOntoTheMap) {
    engine::Game game;
    auto* map = game.world().SceneRoot()->CreateChild("Map")->AddComponent<MiniGround>();
    map->MiniGroundSize = {4586.4f, 3376.7998f};
    map->FieldersPoint.push_back(map->node()->CreateChild("Dot"));
    map->SetHUDFielderPosition(0, {123.5f, -456.25f});
    EXPECT_NEAR(map->FieldersPoint[0]->localPosition.x, 123.5f, 1e-3);
    EXPECT_NEAR(map->FieldersPoint[0]->localPosition.y, -456.25f, 1e-3);
    map->SetHUDFielderPosition(5, {1, 1});  // no such dot: ignored
}

TEST(FieldingDataTest, SceneDataHasEveryPositionInsideTheGroundAndFullSets) {
    engine::Game game;
    engine::Node* root = game.world().SceneRoot();
    auto* ctrl = root->CreateChild("Controller")->AddComponent<GamePlayController>();
    ctrl->LoadSceneData();
    auto* data = root->CreateChild("Fielding")->AddComponent<FieldingAttribute>();
    data->AllFieldPostions.assign(FieldingAttribute::kFieldPositionCount, Vec2{1e6f, 1e6f});
    data->LoadSceneData();
    for (int p = 0; p < FieldingAttribute::kFieldPositionCount; ++p) {
        const Vec2 at = data->AllFieldPostions[size_t(p)];
        EXPECT_FALSE(ctrl->CheckPositionOutOfBoundary(at)) << FieldingAttribute::PositionName(POS(p));
    }
    for (int s = 0; s < 6; ++s) {
        const auto& set = data->FieldSet(s);
        EXPECT_EQ(set.size(), 9u) << s;
        for (size_t i = 0; i < set.size(); ++i)
            for (size_t j = i + 1; j < set.size(); ++j) EXPECT_NE(set[i], set[j]) << "set " << s;
    }
}

// Field sets name only placed positions, each once; anything else stops the start with the key.
TEST(FieldingDataTest, UnknownNamesBadPointsAndUnplacedPositionsAreRefused) {
    engine::Game game;
    auto* data = game.world().SceneRoot()->CreateChild("Fielding")->AddComponent<FieldingAttribute>();
    auto file = [](const std::string& places, const std::string& set1) {
        std::string sets;
        for (int s = 2; s <= 6; ++s) sets += ", \"FieldSet" + std::to_string(s) + "\": [\"COVER\"]";
        return engine::DataFile::Parse(
            "{\"AllFieldPostions\": {" + places + "}, \"FieldSet1\": [" + set1 + "]" + sets + "}", "f.json");
    };
    data->LoadSceneValues(file(R"("POINT": [600, -20], "COVER": [300, 180])", R"("POINT", "COVER")"));
    EXPECT_EQ(data->PositionOf(POS::POINT), (Vec2{600, -20}));
    EXPECT_EQ(data->FieldSet1, (std::vector<POS>{POS::POINT, POS::COVER}));
    EXPECT_STREQ(FieldingAttribute::PositionName(POS::EXTRA_DEEP_MID_WICKET), "EXTRA_DEEP_MID_WICKET");

    const struct {
        const char *places, *set1, *line;
    } cases[] = {
        {R"("COVER": [1, 2], "NOWHERE": [1, 2])", R"("COVER")",
         "f.json: AllFieldPostions.NOWHERE: no field position has this name"},
        {R"("COVER": [1])", R"("COVER")", "f.json: AllFieldPostions.COVER: must hold 2 entries, not 1"},
        {R"("COVER": [1, 2])", R"("COVER", "NOWHERE")", "f.json: FieldSet1[1]: no field position is named \"NOWHERE\""},
        {R"("COVER": [1, 2])", R"("COVER", "POINT")", "f.json: FieldSet1[1]: POINT is not placed in AllFieldPostions"},
        {R"("COVER": [1, 2])", R"("COVER", "COVER")", "f.json: FieldSet1[1]: COVER is in the set twice"},
        {R"("COVER": [1, 2])", "", "f.json: FieldSet1: must hold 1 to 11 entries, not 0"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(DataErrorOf([&] { data->LoadSceneValues(file(c.places, c.set1)); }), c.line) << c.line;
}

TEST(FieldingDataTest, CatchReachIsANumberAboveZeroAndAtMostOne) {
    engine::Game game;
    auto* fielders = game.world().SceneRoot()->CreateChild("Fielders")->AddComponent<FielderManager>();
    const auto file = [](const std::string& reach) {
        return engine::DataFile::Parse(
            R"({"FielderRunSpeed": 8)" + (reach.empty() ? "" : ", \"CatchReach\": " + reach) + "}", "fielding.json");
    };
    for (const auto& [reach, expect] : {std::pair{"0.4", 0.4f}, {"1", 1.0f}}) {
        fielders->LoadSceneValues(file(reach));
        EXPECT_FLOAT_EQ(fielders->CatchReach, expect) << reach;
    }
    for (const char* reach : {"", "0", "1.5", "-0.2", "\"half\""})
        EXPECT_NE(DataErrorOf([&] { fielders->LoadSceneValues(file(reach)); }).find("fielding.json: CatchReach"),
                  std::string::npos)
            << reach;
}
