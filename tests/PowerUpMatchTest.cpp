// Power-ups in the match scene, played by touches: two boosts ticked on the start card are spent by
// the tap that starts the match and shown in the HUD, and the match's checks answer true for them;
// the bot picks the power-ups it is told to and arms the super shot before each ball.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/GameSetup.h"
#include "app/flow/AutoplayBot.h"
#include "app/flow/LoadingScreen.h"
#include "app/screens/HUDManager.h"
#include "engine/Game.h"
#include "engine/core/EventLog.h"
#include "engine/input/Input.h"
#include "engine/scene/Image.h"
#include "engine/scene/Node.h"
#include "engine/scene/World.h"
#include "match/GamePlayController.h"
#include "progression/PowerUpData.h"
#include "tests/MatchTestScene.h"

namespace {

using PW = PW_ID;

class PowerUpMatchTest : public MatchTestScene {
protected:
    bool Shown(engine::Node* n) { return n && n->ActiveInHierarchy(); }
    int Count(PW id) { return PowerUpData::GetInstance()->GetPowerUpCount(id); }
};

}  // namespace

TEST_F(PowerUpMatchTest, TwoBoostsTickedOnTheCardAreSpentAndShownWhenTheMatchStarts) {
    Start();
    TapNode("PwSelect_GOLD_TIMING");
    TapNode("PwSelect_SILVER_STRENGTH");
    TapNode("PwSelect_IRON_TIMING");  // drops the gold timing
    TapNode("PwSelect_GOLD_TIMING");  // and takes it back
    EXPECT_TRUE(Shown(Find("PwSelect_GOLD_TIMING")->Find("Tick")));
    EXPECT_FALSE(Shown(Find("PwSelect_IRON_TIMING")->Find("Tick")));
    EXPECT_EQ(Count(PW::GOLD_TIMING), 1);  // nothing spent before the start

    TapNode("TapToStart");
    EXPECT_FALSE(Shown(Find("TapToStart")));
    Find("PreMatchCard")->GetComponent<LoadingScreen>()->OnScreenTap();  // a second tap spends nothing
    EXPECT_EQ(Count(PW::GOLD_TIMING), 0);
    EXPECT_EQ(Count(PW::SILVER_STRENGTH), 1);
    EXPECT_EQ(Count(PW::IRON_TIMING), 3);
    engine::Node* slots = Find("PwHudSlots");
    ASSERT_NE(slots, nullptr);
    EXPECT_TRUE(Shown(slots->Find("Slot0")));
    EXPECT_TRUE(Shown(slots->Find("Slot1")));
    EXPECT_FALSE(Shown(slots->Find("Slot2")));
    EXPECT_EQ(slots->Find("Slot0")->GetComponent<engine::Image>()->picture(), "powerup_icon_3");
    EXPECT_EQ(slots->Find("Slot1")->GetComponent<engine::Image>()->picture(), "powerup_icon_2");
    auto* hud = dynamic_cast<HUDManager*>(GamePlayController::GetInstance()->collaborators.powerUps);
    ASSERT_NE(hud, nullptr);
    EXPECT_TRUE(hud->CheckActive(PW::GOLD_TIMING));
    EXPECT_TRUE(hud->CheckActive(PW::SILVER_STRENGTH));
    EXPECT_FALSE(hud->CheckActive(PW::IRON_TIMING));
    const auto used = Named("powerups_used");
    ASSERT_EQ(used.size(), 1u);
    EXPECT_EQ(used[0]["kinds"], (nlohmann::json{"SILVER_STRENGTH", "GOLD_TIMING"}));

    // The super shot armed on the HUD takes the third slot and is spent when the ball is faced.
    game.RunFor(2.2);
    TapNode("PwBtn_SuperShot");
    EXPECT_TRUE(Shown(slots->Find("Slot2")));
    EXPECT_TRUE(hud->CheckActive(PW::SUPER_SHOT));
    TapNode("FaceButton");
    EXPECT_EQ(Count(PW::SUPER_SHOT), 5);
}

TEST_F(PowerUpMatchTest, TheBotTicksItsBoostsAndArmsTheSuperShot) {
    AutoplayBot* bot = AutoplayBot::Create(0.8f);
    bot->powerUps = {PW::GOLD_ACCURACY, PW::IRON_STRENGTH, PW::SUPER_SHOT};
    Start();
    // The first match (the bot may win it in a few balls; the next one's start card is not looked at).
    for (int i = 0; i < 200 && Named("match_start").size() < 2; ++i) game.RunFor(0.1);
    const auto used = Named("powerups_used");
    ASSERT_EQ(used.size(), 1u);
    EXPECT_EQ(used[0]["kinds"], (nlohmann::json{"GOLD_ACCURACY", "IRON_STRENGTH"}));
    EXPECT_EQ(Count(PW::GOLD_ACCURACY), 0);
    EXPECT_EQ(Count(PW::IRON_STRENGTH), 2);
    EXPECT_LT(Count(PW::SUPER_SHOT), 6);  // armed and spent on the balls faced so far
}

// The interstitial belongs after the result screen: leaving a match never shows one, even with a
// video ready.
TEST_F(PowerUpMatchTest, LeavingTheMatchShowsNoInterstitial) {
    Start();
    game.RunFor(2.5);  // the video is ready by now
    GamePlayController::GetInstance()->LoadMenu();
    game.RunFor(1);
    EXPECT_TRUE(Named("ad_shown").empty());
    EXPECT_EQ(game.world().PersistentRoot()->Find("HouseAd"), nullptr);
    EXPECT_EQ(Named("match_start").size(), 2u);
}
