// The batsman's flip-books over one ball: stand, getting ready, stance, a shot.
#include <gtest/gtest.h>

#include "actors/AnimationManager.h"
#include "actors/FlipBook.h"
#include "engine/Game.h"
#include "engine/scene/Node.h"
#include "engine/scene/World.h"
#include "match/BatsmanManager.h"

namespace {

class BatsmanAnimationTest : public ::testing::Test {
protected:
    BatsmanAnimationTest() {
        engine::Node* root = game.world().SceneRoot()->CreateChild("Batsman");
        auto make = [&](const char* name, int frames) {
            std::vector<FlipBookFrame> f(size_t(frames), FlipBookFrame{"", 0.1f, ""});
            // Each book stands at (0, -20), so a move of -60 reads back as (-60, -20): only x
            // changes.
            return BuildFlipBook(root, name, f, {0, -20});
        };
        batsman = root->AddComponent<BatsmanManager>();
        for (int i = 0; i < 8; ++i) batsman->NormalShots[i] = make("normal", 12);
        for (int i = 0; i < 8; ++i) batsman->LoftedShots[i] = make("lofted", 12);
        for (int i = 0; i < 3; ++i) batsman->DefenseShots[i] = make("defence", 10);
        batsman->PlayerStand = make("stand", 4);
        batsman->GettingReady = make("ready", 5);
        batsman->Stance = make("stance", 3);
        game.Step(0.01);  // Start: animations loaded, standing
    }
    engine::Game game;
    BatsmanManager* batsman = nullptr;
};

TEST_F(BatsmanAnimationTest, StandsThenGetsReadyThenHoldsTheStance) {
    EXPECT_EQ(batsman->curBatsmanAnim, batsman->PlayerStand);
    EXPECT_TRUE(batsman->PlayerStand->PlayingAnim());
    EXPECT_EQ(batsman->PlayerStand->attachedListener, batsman);
    batsman->MakeBatsmanReady();
    EXPECT_EQ(batsman->CurrentAnimId(), BatsmanManager::BATSMAN_ANIM_ID::GETTING_READY);
    // The ready book lasts 0.5 s, so 0.55 s passes its end; nothing in the test asks for the
    // stance, the end of the ready book brings it on.
    game.RunFor(0.55);  // five frames of 0.1 s
    EXPECT_EQ(batsman->CurrentAnimId(), BatsmanManager::BATSMAN_ANIM_ID::STANCE);
    EXPECT_EQ(batsman->curBatsmanAnim, batsman->Stance);
    EXPECT_TRUE(batsman->Stance->Loop);
}

TEST_F(BatsmanAnimationTest, ShotPlaysOnceAndEndsThePlayingFlag) {
    batsman->PlayShotAnim(BattingControl::SHOT_TYPE::LOFTED, 90);
    EXPECT_EQ(batsman->CurrentAnimId(), BatsmanManager::BATSMAN_ANIM_ID::LOFTED_STRAIGHT_DRIVE);
    // Ninety degrees picks slot 2. The lofted books share one name, so they are told apart by
    // pointer.
    EXPECT_EQ(batsman->curBatsmanAnim, batsman->LoftedShots[2]);
    EXPECT_TRUE(batsman->isPlayingShot());
    game.RunFor(0.6 + engine::Clock::kFixedDelta);                 // frames move on the tick at or after their moment
    EXPECT_EQ(batsman->curBatsmanAnim->GetActiveFrameIndex(), 6);  // the shot's frame is the connect frame
    // With the 0.6 s above this makes 1.3 s, past the shot's 12 frames of 0.1 s.
    game.RunFor(0.7);
    EXPECT_FALSE(batsman->isPlayingShot());
    EXPECT_EQ(batsman->curBatsmanAnim, batsman->LoftedShots[2]);  // stays on its last frame, no stance
}

TEST_F(BatsmanAnimationTest, MoveAndHideAreUndoneByReset) {
    batsman->MoveBatsman(-60);
    EXPECT_FLOAT_EQ(batsman->GetBatsmanPosition().x, -60);
    EXPECT_FLOAT_EQ(batsman->GetBatsmanPosition().y, -20);
    batsman->PlayShotAnim(BattingControl::SHOT_TYPE::GROUNDED, 0);
    batsman->DisableShotAnim();
    EXPECT_FALSE(batsman->curBatsmanAnim->node()->ActiveSelf());
    // Reset switches to the standing book, so keep the shot's pointer to see that its hidden node
    // comes back.
    AnimationManager* shot = batsman->curBatsmanAnim;
    batsman->Reset();
    EXPECT_TRUE(shot->node()->ActiveSelf());
    EXPECT_EQ(batsman->curBatsmanAnim, batsman->PlayerStand);
    EXPECT_FLOAT_EQ(batsman->GetBatsmanPosition().x, 0);
    EXPECT_FALSE(batsman->isPlayingShot());
}

}  // namespace
