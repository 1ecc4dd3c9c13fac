// The wicket-keeper: choice and timing of the take, mirroring, the glove offsets the ball aims at,
// and the adapter through which the ball's calls reach him.
#include <gtest/gtest.h>

#include "actors/AnimationManager.h"
#include "actors/FlipBook.h"
#include "actors/KeeperManager.h"
#include "engine/Game.h"
#include "engine/scene/Node.h"
#include "engine/scene/World.h"
#include "match/BallDynamics.h"
#include "match/GamePlayController.h"
#include "tests/BallTestScene.h"

using KS = KeeperManager::KEEPER_ANIM_STATE;

namespace {

// Frames whose stays are whole ticks, so that timings land on frame boundaries.
std::vector<FlipBookFrame> Frames(int n) {
    // The running sums are 0.06, 0.16, 0.24, 0.36 and 0.46, so changing one of the first five
    // stays shifts the delays expected below. A normal take for a ball arriving at 1.0 s starts at
    // 1.0 - 0.36 = 0.64. The table has seven entries, so n must not exceed 7.
    const float stays[] = {0.06f, 0.1f, 0.08f, 0.12f, 0.1f, 0.1f, 0.1f};
    std::vector<FlipBookFrame> frames;
    for (int i = 0; i < n; ++i) frames.push_back({"keeper", stays[i], ""});
    return frames;
}

}  // namespace

class KeeperManagerTest : public ::testing::Test {
protected:
    engine::Game game;
    GamePlayController* ctrl = nullptr;
    KeeperManager* keeper = nullptr;

    void SetUp() override {
        engine::Node* root = game.world().SceneRoot();
        ctrl = root->CreateChild("Controller")->AddComponent<GamePlayController>();
        engine::Node* n = root->CreateChild("Keeper");
        keeper = n->AddComponent<KeeperManager>();
        keeper->KeeperIdle = BuildFlipBook(n, "KeeperIdle", Frames(2));
        keeper->KeeperSit = BuildFlipBook(n, "KeeperSit", Frames(2));
        // Six frames put the collecting frame at index 4 and the last at 5; the diving book has
        // seven because it collects one frame later, at index 5.
        keeper->KeeperKeepNormal = BuildFlipBook(n, "KeeperKeepNormal", Frames(6));
        keeper->KeeperKeepJump = BuildFlipBook(n, "KeeperKeepJump", Frames(7));
        ctrl->Keeper = keeper;
        ctrl->SetPauseState(false);
        Tick();
    }
    void Tick(int n = 1) {
        for (int i = 0; i < n; ++i) game.Step(engine::Clock::kFixedDelta);
    }
};

TEST_F(KeeperManagerTest, TakeKindAndMirroringByWhereTheBallPasses) {
    // Normal take: frame 4 shows after frames 0-3 (0.36 s); diving take: frame 5 after 0-4 (0.46 s).
    struct Case {
        float x;
        KS state;
        bool mirrored;
        float delay;
    } cases[] = {
        {120, KS::KEEP_JUMP, false, 0.54f},      {200, KS::KEEP_JUMP, false, 0.54f},
        {119.9f, KS::KEEP_NORMAL, false, 0.64f}, {64, KS::KEEP_NORMAL, false, 0.64f},
        {63.9f, KS::KEEP_NORMAL, true, 0.64f},   {-39.9f, KS::KEEP_NORMAL, true, 0.64f},
        {-40, KS::KEEP_JUMP, true, 0.54f},       {-90, KS::KEEP_JUMP, true, 0.54f},
    };
    for (const Case& c : cases) {
        // The cases straddle the limits: 120 and -40 themselves dive while 119.9 and -39.9 do not,
        // and mirroring begins between 64 and 63.9.
        const KeeperManager::Take t = keeper->ChooseTake(c.x, 1.0f);
        EXPECT_EQ(t.state, c.state) << c.x;
        EXPECT_EQ(t.mirrored, c.mirrored) << c.x;
        EXPECT_NEAR(t.delay, c.delay, 1e-6) << c.x;
    }
}

TEST_F(KeeperManagerTest, CollectingFrameShowsAsTheBallArrives) {
    keeper->KeeperReady();
    EXPECT_EQ(keeper->curState, KS::SIT_DOWN);
    EXPECT_EQ(keeper->currentKeeperAnim, keeper->KeeperSit);
    keeper->SetKeepBall({90, -160, 0}, 1.0f);  // normal take, starts after 0.64 s
    // A tick is 0.02 s, so 31 ticks make 0.62 s, one short of the start at 0.64 s. Until then he
    // stays down and the glove offset stays zero.
    Tick(31);
    EXPECT_EQ(keeper->curState, KS::SIT_DOWN);
    EXPECT_EQ(keeper->GetKeeperOffset(), 0);
    Tick();
    EXPECT_EQ(keeper->curState, KS::KEEP_NORMAL);
    EXPECT_TRUE(keeper->KeeperKeepNormal->PlayingAnim());
    EXPECT_FALSE(keeper->KeeperSit->PlayingAnim());
    // Now 49 ticks in, the take has run 0.34 s, still inside frame 3, which lasts from 0.24 to
    // 0.36 s. One more tick reaches frame 4 exactly.
    Tick(17);  // 0.98 s
    EXPECT_EQ(keeper->KeeperKeepNormal->GetActiveFrameIndex(), 3);
    Tick();  // 1.0 s: the ball arrives
    EXPECT_EQ(keeper->KeeperKeepNormal->GetActiveFrameIndex(), 4);
    EXPECT_EQ(keeper->GetKeeperOffset(), 110);
    // The take ends on its last frame.
    Tick(30);
    // The take has now run 0.96 s, well past its 0.56 s length, and it neither loops nor goes back
    // to sitting.
    EXPECT_EQ(keeper->KeeperKeepNormal->GetActiveFrameIndex(), 5);
}

TEST_F(KeeperManagerTest, LateTakeStartsOnTheNextFrame) {
    // The delay is 0.1 - 0.46 = -0.36 s. Even so the call itself changes no state; the take starts
    // in the next step.
    keeper->SetKeepBall({150, -160, 0}, 0.1f);  // diving take with a negative delay
    EXPECT_EQ(keeper->curState, KS::IDLE);
    Tick();
    EXPECT_EQ(keeper->curState, KS::KEEP_JUMP);
    EXPECT_EQ(keeper->currentKeeperAnim, keeper->KeeperKeepJump);
}

TEST_F(KeeperManagerTest, MirroringSetsTheSignAndOffsetsFollowTheTake) {
    // A scale other than 1 shows that mirroring flips the sign and keeps the size.
    keeper->KeeperKeepNormal->node()->localScale = {0.8f, 0.8f, 1};
    keeper->KeeperKeepJump->node()->localScale = {0.8f, 0.8f, 1};
    struct Case {
        float x;
        float scaleX;
        float offset;
    } cases[] = {{50, -0.8f, 40},  {100, 0.8f, 110}, {-60, -0.8f, -40},
                 {150, 0.8f, 170}, {30, -0.8f, 40},  {90, 0.8f, 110}};
    // The cases share one keeper with no reset between them, so a mirrored take followed by a
    // plain one shows that the sign is set afresh and does not toggle.
    for (const Case& c : cases) {
        keeper->SetKeepBall({c.x, -160, 0}, 0);
        Tick();
        EXPECT_FLOAT_EQ(keeper->currentKeeperAnim->node()->localScale.x, c.scaleX) << c.x;
        EXPECT_EQ(keeper->animFlipped, c.scaleX < 0) << c.x;
        EXPECT_EQ(keeper->GetKeeperOffset(), c.offset) << c.x;
    }
    keeper->Reset();
    EXPECT_EQ(keeper->GetKeeperOffset(), 0);
    EXPECT_FALSE(keeper->animFlipped);
    EXPECT_EQ(keeper->currentKeeperAnim, keeper->KeeperIdle);
    keeper->SetKeepBall({150, -160, 0}, 0);
    Tick();
    // Getting ready must also drop the 170 left by the diving take.
    keeper->KeeperReady();
    EXPECT_EQ(keeper->GetKeeperOffset(), 0);
}
