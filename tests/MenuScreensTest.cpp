// Every screen and pop-up of the start-up and menu scenes, and the match's pre-match card, drawn:
// none is blank, every button shown on the top layer takes a touch at its centre, and every button
// is finger-sized and on the canvas. With RUNCHASE_SHOT_DIR set the pictures are saved there.
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <set>

#include "app/ads/RewardResultPopup.h"
#include "app/flow/RootGameController.h"
#include "app/screens/WagonWheel.h"
#include "engine/prefs/PrefStore.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Button.h"
#include "engine/scene/UiInput.h"
#include "progression/ChallengeManager.h"
#include "progression/DailyChase.h"
#include "progression/IPLTournament.h"
#include "progression/MatchTally.h"
#include "scenes/UiBuild.h"
#include "tests/MenuTestScene.h"

namespace {

// Both fixtures below pass these options on, as their tests draw through the game's renderer and
// read the pixels back. The other options keep their defaults.
engine::GameOptions Offscreen() {
    engine::GameOptions o;
    o.offscreen = true;
    return o;
}

class MenuScreensTest : public MenuTestScene {
protected:
    MenuScreensTest() : MenuTestScene("Menu", Offscreen()) {}

    void CloseIntro() {
        Settle();
        if (Shown("PW_Inventory")) Tap("PW_Inventory/Close");
        Settle();
    }
    // Opens the menu as if a match had just ended. The challenge is first made active with its
    // full target, then replaced by its finished state: of 20 to make from 12 balls, a win has 22
    // runs in 10 balls with 0 to make and 2 balls left, a loss 9 runs in 12 balls with 11 to make
    // and none left.
    void EnterAfter(bool tournament, bool won) {
        ChallengeDataBundle c;
        c.ballToFace = 12;
        c.runsToMake = 20;
        c.battingTeamId = TEAM_IDS::RCB;
        c.bowlingTeamId = TEAM_IDS::CSK;
        c.isTournament = tournament;
        c.challengeID = tournament ? MATCH_TYPE::IPL : MATCH_TYPE::QUICK_CHALLENGE;
        ChallengeManager::GetInstance()->SetCurActiveChallenge(c);
        c.currentRun = won ? 22 : 9;
        c.currentBall = won ? 10 : 12;
        c.currentWicket = won ? 1 : 4;
        c.runsToMake = won ? 0 : 11;
        c.ballToFace = won ? 2 : 0;
        ChallengeManager::GetInstance()->SetChallengeData(c);
        // The finished challenge must be in place before this load, since the menu picks its
        // opening screen from it.
        game.scenes().LoadSceneNow("Menu");
        game.RunFor(0.6);
    }

    // Draws the frame and checks it: many colours, and every top-layer button takes its touches.
    void Check(const std::string& shot, const std::string& layer, bool settle = true) {
        SCOPED_TRACE(shot);
        if (settle) Settle();
        engine::Renderer* r = game.EnsureRenderer();
        ASSERT_NE(r, nullptr);
        r->Draw(game.world());
        std::set<uint32_t> colours;
        // Samples a coarse grid instead of each pixel: at 540 by 960 both steps are 20, which
        // gives 27 by 48 points. The picture must be at least that many pixels each way, or a step
        // becomes 0 and the loop cannot advance.
        for (int y = 0; y < r->Height(); y += r->Height() / 48)
            for (int x = 0; x < r->Width(); x += r->Width() / 27) {
                const engine::Color c = r->ReadPixel(x, y);
                // Packs each channel into 4 bits, so near-equal shades count as one colour. Red 1,
                // green 0.5 and blue 0 become 15, 7 and 0, packed as 0xF70.
                colours.insert(uint32_t(c.r * 15) << 8 | uint32_t(c.g * 15) << 4 | uint32_t(c.b * 15));
            }
        EXPECT_GE(colours.size(), 12u) << "the screen looks blank";
        if (const char* dir = std::getenv("RUNCHASE_SHOT_DIR")) r->SavePNG(std::string(dir) + "/" + shot + ".png");

        // An empty layer name means the whole scene; a named one limits the check to that box or
        // screen, so buttons lying behind it are not expected to take touches.
        engine::Node* top = layer.empty() ? game.world().SceneRoot() : Find(layer);
        ASSERT_NE(top, nullptr) << layer;
        ASSERT_TRUE(top->ActiveInHierarchy()) << layer;
        int buttons = 0;
        for (engine::Button* b : top->GetComponentsInChildren<engine::Button>()) {
            // A disabled button is left out of both the checks and the count.
            if (!b->interactable) continue;
            ++buttons;
            const engine::Rect rect = b->CanvasRect();
            const engine::Vec2 centre = b->node()->WorldPosition();
            EXPECT_GE(std::min(rect.w, rect.h), runchase::UiBuild::MIN_TARGET - 1) << b->node()->name;
            // The canvas is 540 by 960 with its origin in the middle. A button 100 wide whose left
            // edge is at 180 would end at 280 and fail.
            EXPECT_TRUE(rect.x >= -270 && rect.y >= -480 && rect.x + rect.w <= 270 && rect.y + rect.h <= 480)
                << b->node()->name << " leaves the canvas";
            // The hit test takes canvas coordinates, so the centre is not converted to screen ones
            // as it is for a tap. Nodes are compared because the component hit need not be the
            // button itself.
            engine::Component* hit = game.services().Get<engine::UiInput>().HitTest(game.world(), centre);
            EXPECT_TRUE(hit && hit->node() == b->node()) << b->node()->name << " is covered at its centre by "
                                                         << (hit ? hit->node()->name : std::string("nothing"));
        }
        // A layer without a usable button fails, which also catches a wrong layer name. The
        // loading overlay is excused by the added 1.
        EXPECT_GT(buttons + (layer == "LoadingOverlay" ? 1 : 0), 0);
    }
};

// One continuous walk through the menu: each step starts from the screen the last one left, so a
// picture added in between must close whatever it opens. The inventory comes first because the
// first entry opens it unasked.
TEST_F(MenuScreensTest, MenuScreensAndPopUps) {
    Check("inventory", "PW_Inventory");
    EXPECT_TRUE(Shown("PW_Inventory"));
    CloseIntro();
    Check("home", "");
    Tap("BtnDaily");
    game.RunFor(1.1);
    Check("daily", "DailyScreen");
    Back();
    Tap("BtnRecords");
    Check("records", "RecordsScreen");
    Back();
    ASSERT_TRUE(Shown("HomeScreen"));
    Tap("BtnInfo");
    Check("info", "InfoBox");
    Back();
    Settle();
    // With the info box gone, the same key now raises the exit box.
    Back();
    Check("exit", "ExitBox");
    Back();
    Settle();
    Tap("BtnFreePowerUp");
    Check("offer", "RewardAdPopUp");
    menu()->RewardPowerUpReceived(true);
    Check("reward", "RewardPanel");
    Back();
    Settle();
    Tap("BtnInventory");
    Check("inventory_menu", "PW_Inventory");
    Tap("PW_Inventory/Close");
    Settle();
    menu()->RewardResult->ShowRewardResult(PW_ID::GOLD_TIMING);  // as a row grants its pack
    Check("reward_result", "SuccessPanel");
    Back();
    Settle();
    EXPECT_FALSE(menu()->PopupOpen());
    // A finished season for KKR, to see the outcome and the reset box.
    IPLTournament::GetInstance()->InitTournament(0);
    // The cap of 20 ends the loop even if the season never reports itself complete.
    for (int i = 0; i < 20 && !IPLTournament::GetInstance()->TournamentComplete(); ++i)
        IPLTournament::GetInstance()->UpdateResult(0, true);
    Tap("BtnTournament");
    game.RunFor(1.1);
    Check("tournament", "TournamentSelectScreen");
    Tap("TournamentSelectScreen/BtnPlay");
    Check("tournament_league", "TournamentStatusScreen");
    Tap("TabKnockOuts");
    Check("tournament_knockouts", "TournamentStatusScreen");
    Back();
    Tap("TournamentSelectScreen/TabFranchise");
    Tap("TournamentSelectScreen/BtnPlay");
    Check("tournament_finished", "TournamentStatusScreen");
    Tap("BtnReset");
    Check("tournament_reset", "ResetConfirmation");
    // Cancelling keeps the season; the two back keys then lead from the status screen through the
    // team choice to home.
    Tap("BtnResetCancel");
    Settle();
    Back();
    Back();
    ASSERT_TRUE(Shown("HomeScreen"));
    Tap("BtnQuickChallenge");
    game.RunFor(1.1);
    Check("qc_national", "");
    Tap("TabFranchise");
    Check("qc_franchise", "");
    Tap("BtnPlay");
    game.RunFor(1.02);
    // The overlay lasts only until the match scene loads, so it is drawn at once without settling.
    Check("loading", "LoadingOverlay", false);
    ASSERT_TRUE(RunUntilScene("Game", 2));
    Check("card", "TapToStart");
}

TEST_F(MenuScreensTest, ResultScreens) {
    EnterAfter(false, true);
    Check("result_won", "");
    EnterAfter(true, false);
    Check("result_lost_tournament", "");
    Tap("BtnRetry");
    Check("retry_box", "RetryConfirmAdPopup");
}

// The innings at a glance after a won and a lost chase: its lines, its wickets and its timing bar
// on the screen with every result figure still in sight.
TEST_F(MenuScreensTest, ResultScreensShowTheInningsWagonWheel) {
    struct Innings {
        bool won;
        std::vector<MatchTally::ShotEnd> shots;
        std::array<int32_t, 7> timings;
    };
    // Each shot holds its end point, runs and way of getting out, where 3 means not out. The
    // timing counts add up to the number of shots: 7 in the won innings, 4 in the lost one.
    const Innings innings[] = {
        {true,
         {{-300, 400, 1, 3},
          {900, 300, 4, 3},
          {-200, 1150, 6, 3},
          {400, -500, 2, 3},
          {0, 0, 0, 3},
          {-1000, -300, 4, 3},
          {300, 900, 0, 1}},
         {0, 1, 1, 4, 1, 0, 0}},
        {false, {{100, 300, 1, 3}, {0, -60, 0, 0}, {-500, 700, 0, 1}, {600, 200, 1, 2}}, {0, 2, 0, 0, 1, 1, 0}},
    };
    for (const Innings& i : innings) {
        MatchTally& tally = *MatchTally::GetInstance();
        // The tally is shared and outlives a round, so it is cleared and refilled before the menu
        // loads and draws from it.
        tally.Reset();
        tally.shots = i.shots;
        tally.timings = i.timings;
        EnterAfter(false, i.won);
        Check(i.won ? "result_won_wheel" : "result_lost_wheel", "");
        const WagonWheel* wheel = Find("WagonWheel")->GetComponent<WagonWheel>();
        int scoring = 0, out = 0;
        // A shot can count twice: the lost innings' last one scores 1 and is also a wicket. That
        // innings expects 2 lines and 3 wickets, the won one 5 lines and 1 wicket.
        for (const auto& s : i.shots) scoring += s.runs > 0, out += s.outType != 3;
        EXPECT_EQ(wheel->lines.size(), size_t(scoring));
        EXPECT_EQ(wheel->wickets.size(), size_t(out));
        float width = 0;
        for (const auto& seg : wheel->segments) width += seg.width;
        // The segments together must fill the bar exactly, however the timings are spread; the
        // tolerance covers float rounding.
        EXPECT_NEAR(width, wheel->barWidth, 0.01f);
        // Nothing of the result is covered: the plan sits between the teams, the bar under the figures.
        const engine::Rect plan = {-64, 182 - 64, 128, 128};
        for (const char* name : {"WinnerLogo", "LoserLogo", "MatchResult", "RunsMade", "BallsFaced", "Wickets"}) {
            const engine::Vec2 at = Find(name)->WorldPosition();
            EXPECT_FALSE(plan.Contains(at)) << name;
        }
    }
}

TEST_F(MenuScreensTest, ResultOfADailyChaseWithANewRecord) {
    // Old marks are stored before the chase so that there is something to beat: three balls of 6
    // make 18 against the stored 12.
    game.prefs().SetInt("record_matches", 4);
    game.prefs().SetInt("record_highest_innings", 12);
    DailyChase& daily = *DailyChase::GetInstance();
    daily.Choose(daily.Today());
    daily.OnMatchStarted();
    for (int i = 0; i < 3; ++i) MatchTally::GetInstance()->OnBall(6);
    ChallengeDataBundle c = ChallengeManager::GetInstance()->CurrentChallenge();
    // Finishes the chase with 10 balls used. The remaining runs are added to the score before they
    // are set to 0; the other order would add nothing.
    c.currentRun += c.runsToMake;
    c.currentBall += 10;
    c.ballToFace -= 10;
    c.runsToMake = 0;
    ChallengeManager::GetInstance()->SetChallengeData(c);
    // Leaving the match comes after the final score is set and before the menu loads, so the
    // result screen finds the day's chase already closed.
    daily.OnMatchLeft();
    game.scenes().LoadSceneNow("Menu");
    game.RunFor(0.6);
    EXPECT_TRUE(Shown("NewRecords"));
    EXPECT_TRUE(Shown("BtnShare"));
    Check("result_daily_record", "");
}

class SplashScreenTest : public MenuTestScene {
protected:
    SplashScreenTest() : MenuTestScene("Boot", Offscreen()) {}
};

// Draws and samples the splash directly, because Check insists on a button.
TEST_F(SplashScreenTest, TheSplashIsDrawn) {
    engine::Renderer* r = game.EnsureRenderer();
    ASSERT_NE(r, nullptr);
    r->Draw(game.world());
    if (const char* dir = std::getenv("RUNCHASE_SHOT_DIR")) r->SavePNG(std::string(dir) + "/splash.png");
    // The logo's gold rim and its navy face at the centre of the screen.
    std::set<uint32_t> colours;
    // Walks down the middle column through the central half of the height. Red and blue alone are
    // packed, 4 bits each, as they are enough to tell gold from navy.
    for (int y = r->Height() / 4; y < r->Height() * 3 / 4; y += 8)
        colours.insert(uint32_t(r->ReadPixel(r->Width() / 2, y).r * 15) << 4 |
                       uint32_t(r->ReadPixel(r->Width() / 2, y).b * 15));
    EXPECT_GE(colours.size(), 6u);
}

}  // namespace
