// The menu scene played through touches and the back key: the first-run introduction, the home
// screen's boxes and links, the quick-challenge screen's tabs and team lists, and the road into the
// match and back to the result.
#include <gtest/gtest.h>

#include <set>

#include "app/ads/AdHelper.h"
#include "app/audio/SoundHelper.h"
#include "app/flow/LoadingScreen.h"
#include "app/flow/RootGameController.h"
#include "app/screens/LogoIconSelection.h"
#include "app/screens/ManagerScreenHome.h"
#include "app/screens/ManagerScreenQcSelect.h"
#include "app/screens/PowerUpRow.h"
#include "app/screens/QC_SelectionTeams.h"
#include "engine/ads/HouseAdService.h"
#include "engine/platform/Platform.h"
#include "engine/prefs/PrefStore.h"
#include "engine/scene/Button.h"
#include "engine/scene/Image.h"
#include "engine/scene/Text.h"
#include "engine/scene/World.h"
#include "match/GamePlayController.h"
#include "progression/ChallengeManager.h"
#include "progression/PowerUpData.h"
#include "scenes/MenuData.h"
#include "scenes/PowerUpInventoryLayout.h"
#include "tests/MenuTestScene.h"

namespace {

// Walks through the menu by touches and the back key, checking visible nodes, stored preferences,
// the event log and the shared managers. A fresh game opens the introduction over the home screen,
// so most tests close it before anything else. Waiting is part of every step: boxes need time to
// settle, and several buttons change the screen a second after the tap. The longer tests carry one
// challenge from the team choice through loading and the match to the result, while SplashTest
// enters through the boot scene instead.
class MenuSceneTest : public MenuTestScene {
protected:
    // Closes the first-run introduction.
    void CloseIntro() {
        // The box may still be rising, so it gets time to settle before the tap. The check for it
        // lets a test call this helper even when no introduction is open.
        Settle();
        if (Shown("PW_Inventory")) Tap("PW_Inventory/Close");
        Settle();
    }
    void GoToQuickChallenge() {
        CloseIntro();
        Tap("BtnQuickChallenge");
        // The screen changes a second after the tap; 1.1 s goes just past it.
        game.RunFor(1.1);
        ASSERT_TRUE(Shown("QcSelectScreen"));
    }
    // Works on hidden panels too, so a tab's lists can be read without opening it. The node must
    // exist, as the result of Find is used unchecked.
    QC_SelectionTeams* Panel(const char* name) { return Find(name)->GetComponent<QC_SelectionTeams>(); }
    std::string Text(const std::string& path) { return Find(path)->GetComponent<engine::Text>()->text; }
};

TEST_F(MenuSceneTest, TheInventoryIntroducesItselfOnTheFirstEntryOnly) {
    EXPECT_TRUE(Shown("PW_Inventory"));
    // The key is already set while the box is still open, so leaving the game without closing it
    // does not bring the introduction back.
    EXPECT_EQ(game.prefs().GetInt(MenuController::FIRST_INTRO_KEY, 0), 1);
    EXPECT_TRUE(Shown("HomeScreen"));
    // The introduction is a box over the home screen and not a screen of its own, so it adds no
    // entry.
    EXPECT_EQ(Screens(), std::vector<std::string>{"HOME"});
    CloseIntro();
    EXPECT_FALSE(Shown("PW_Inventory"));
    // The same game keeps its preferences over the load, which makes this a second entry for the
    // same player.
    game.scenes().LoadSceneNow("Menu");
    Settle();
    EXPECT_FALSE(Shown("PW_Inventory"));
    EXPECT_TRUE(Shown("HomeScreen"));
}

TEST_F(MenuSceneTest, TheBackKeyClosesTheOpenBoxFirstAndAsksBeforeLeaving) {
    CloseIntro();
    // With no box open, the back key asks before leaving instead of quitting.
    Back();
    Settle();
    EXPECT_TRUE(Shown("ExitBox"));
    Back();
    Settle();
    EXPECT_FALSE(Shown("ExitBox"));
    Tap("BtnInfo");
    Settle();
    EXPECT_TRUE(Shown("InfoBox"));
    Back();
    Settle();
    EXPECT_FALSE(Shown("InfoBox"));
    // One press does one thing: the key that closed the information box must not also open the
    // exit question.
    EXPECT_FALSE(Shown("ExitBox"));
    // A menu pop-up is closed before the screen hears the key.
    Tap("BtnInventory");
    Settle();
    ASSERT_TRUE(Shown("PW_Inventory"));
    Back();
    Settle();
    EXPECT_FALSE(Shown("PW_Inventory"));
    EXPECT_FALSE(Shown("ExitBox"));
    // A box closed while it still rises closes once it has settled.
    Tap("BtnInfo");
    // Only 0.1 s, so the key arrives while the box is still on its way up.
    game.RunFor(0.1);
    Back();
    Settle();
    EXPECT_FALSE(Shown("InfoBox"));
    // Several back presses have gone by and none of them quit. Only the confirm button below may
    // do that.
    EXPECT_FALSE(game.QuitRequested());
    Back();
    Settle();
    Tap("BtnExitConfirm");
    EXPECT_TRUE(game.QuitRequested());
}

TEST_F(MenuSceneTest, TheMusicButtonSwitchesTheMusicOnly) {
    CloseIntro();
    SoundHelper* sound = SoundHelper::GetInstance();
    // Remembered instead of assumed, since the test asks that the sound effects keep their
    // setting, whichever it is.
    const bool sfx = sound->SFXEnabled();
    // The rest of the test reads as off, then on, so it needs the music to start switched on.
    ASSERT_TRUE(sound->MusicEnabled());
    Tap("BtnMusic");
    EXPECT_FALSE(sound->MusicEnabled());
    EXPECT_EQ(sound->SFXEnabled(), sfx);
    EXPECT_EQ(Find("BtnMusic")->GetComponent<engine::Image>()->picture(), "btn_music_off");
    Tap("BtnMusic");
    EXPECT_TRUE(sound->MusicEnabled());
    EXPECT_EQ(Find("BtnMusic")->GetComponent<engine::Image>()->picture(), "btn_music_on");
}

TEST_F(MenuSceneTest, TheLinkButtonsOpenTheirAddressesThroughThePlatform) {
    CloseIntro();
    const std::string rate = "market://details?id=" + game.platform().ApplicationIdentifier();
    const std::vector<std::pair<std::string, std::string>> links = {
        {"BtnRate", rate},
        {"BtnMoreGames", "https://example.org/runchase/more-games"},
        {"BtnPrivacy", "https://example.org/runchase/privacy"}};
    for (const auto& [button, address] : links) {
        Tap(button);
        EXPECT_EQ(game.platform().LastOpenedURL(), address) << button;
        ASSERT_FALSE(Named("open_url").empty());
        EXPECT_EQ(Named("open_url").back()["url"], address);
    }
    EXPECT_EQ(Named("open_url").size(), 3u);
}

TEST_F(MenuSceneTest, TheTournamentButtonLeadsToTheTeamChoiceWithAWayBack) {
    CloseIntro();
    Tap("BtnTournament");
    game.RunFor(0.5);
    EXPECT_TRUE(Shown("HomeScreen"));  // the screen changes a second after the tap
    // 0.5 s and 0.6 s make 1.1 s since the tap, just past the delay, while the check above fell
    // well before it.
    game.RunFor(0.6);
    EXPECT_TRUE(Shown("TournamentSelectScreen"));
    EXPECT_FALSE(Shown("HomeScreen"));
    // The path picks the button inside this screen, as other screens may have a back button too.
    // Unlike the way in, this way home needs no extra wait.
    Tap("TournamentSelectScreen/BtnBack");
    EXPECT_TRUE(Shown("HomeScreen"));
    // The list holds the visits in order, so the return adds HOME a second time.
    EXPECT_EQ(Screens(), (std::vector<std::string>{"HOME", "TOURNAMENT_SELECT", "HOME"}));
}

TEST_F(MenuSceneTest, EachTabsListsStartOnDifferentTeamsAndTheUserListRegistersTheLogos) {
    for (const char* name : {"InternationalPanel", "IPLPanel"}) {
        QC_SelectionTeams* panel = Panel(name);
        // An empty list would let the loop over the logos pass without checking anything.
        ASSERT_FALSE(panel->UserTeamList.empty());
        // A team cannot play itself, so the two starting choices must differ even before the
        // player touches a list.
        EXPECT_NE(panel->SelectedUser, panel->SelectedOpp) << name;
        for (LogoIconSelection* b : panel->UserTeamList) EXPECT_FALSE(TeamData::GetLogo(b->ThisTeam).empty());
    }
    EXPECT_EQ(Panel("InternationalPanel")->UserTeamList.size(), 9u);
    EXPECT_EQ(Panel("IPLPanel")->UserTeamList.size(), 8u);
}

TEST_F(MenuSceneTest, TeamChoicesRefuseTheOtherSidesTeamAndRebuildTheChallenge) {
    GoToQuickChallenge();
    QC_SelectionTeams* panel = Panel("InternationalPanel");
    ASSERT_TRUE(Shown("InternationalPanel"));
    EXPECT_EQ(panel->SelectedUser, TEAM_IDS::INDIA);
    EXPECT_EQ(panel->SelectedOpp, TEAM_IDS::AUSTRALIA);
    EXPECT_EQ(Text("SelectedUserName"), "India");
    const std::string before = Text("QcSelectScreen/ChallengeText");
    EXPECT_EQ(before, ChallengeManager::GetChallengeString(ChallengeManager::GetInstance()->quickChallenge));

    // The opponent's team for the own side, and the selected button again: nothing changes.
    const ChallengeDataBundle quick = ChallengeManager::GetInstance()->quickChallenge;
    Tap("InternationalPanel/User_AUS");
    Tap("InternationalPanel/User_IND");
    EXPECT_EQ(panel->SelectedUser, TEAM_IDS::INDIA);
    EXPECT_EQ(ChallengeManager::GetInstance()->quickChallenge, quick);
    EXPECT_FALSE(Find("InternationalPanel/User_AUS/Glow")->ActiveSelf());

    Tap("InternationalPanel/User_ENG");
    EXPECT_EQ(panel->SelectedUser, TEAM_IDS::ENGLAND);
    EXPECT_TRUE(Find("InternationalPanel/User_ENG/Glow")->ActiveSelf());
    EXPECT_FALSE(Find("InternationalPanel/User_IND/Glow")->ActiveSelf());
    EXPECT_EQ(Find("InternationalPanel/User_IND/Logo")->GetComponent<engine::Image>()->color,
              engine::Color(0.5f, 0.5f, 0.5f, 1));
    EXPECT_EQ(Text("SelectedUserName"), "England");
    EXPECT_EQ(Find("SelectedUserLogo")->GetComponent<engine::Image>()->picture(), "logo_ENG");
    EXPECT_EQ(ChallengeManager::GetInstance()->quickChallenge.battingTeamId, TEAM_IDS::ENGLAND);

    // The other tab shows its own selections and a new challenge at once.
    Tap("TabFranchise");
    EXPECT_TRUE(Shown("IPLPanel"));
    EXPECT_FALSE(Shown("InternationalPanel"));
    EXPECT_TRUE(Shown("TabFranchiseActive"));
    EXPECT_TRUE(Shown("TabNational"));
    EXPECT_EQ(Text("SelectedUserName"), TeamData::TeamFullNameList[size_t(TEAM_IDS::KKR)]);
    EXPECT_EQ(ChallengeManager::GetInstance()->quickChallenge.battingTeamId, TEAM_IDS::KKR);
    EXPECT_EQ(ChallengeManager::GetInstance()->quickChallenge.bowlingTeamId, TEAM_IDS::MI);
    Tap("TabNational");
    EXPECT_EQ(Text("SelectedUserName"), "England");
    // The back key leads home, a second after it, as the back button does.
    Back();
    game.RunFor(1.1);
    EXPECT_TRUE(Shown("HomeScreen"));
    EXPECT_FALSE(Shown("QcSelectScreen"));
}

TEST_F(MenuSceneTest, PlayShowsTheCardWhileTheMatchLoadsAndTheCardStartsTheFirstBallOnce) {
    GoToQuickChallenge();
    Tap("BtnPlay");
    game.RunFor(1.0);
    ASSERT_TRUE(Shown("LoadingOverlay"));
    // Copied while the menu still exists, so the match scene can be checked against what the
    // player agreed to.
    const ChallengeDataBundle c = ChallengeManager::GetInstance()->CurrentChallenge();
    EXPECT_EQ(c.challengeID, MATCH_TYPE::QUICK_CHALLENGE);
    EXPECT_EQ(Text("LoadingOverlay/ChallengeText"), LoadingScreen::TargetText(c));
    // A tap on the overlay does nothing.
    TapAt({270, 480});
    ASSERT_TRUE(RunUntilScene("Game"));
    // The menu controller goes with its scene, so code running during a match must expect a null
    // instance.
    EXPECT_EQ(MenuController::Instance(), nullptr);
    EXPECT_EQ(RootGameController::GetController()->CurrentState, GAME_STATE::INGAME);
    // The kit colour reaches the match through static team data, so it has to be set for this
    // challenge before the match draws its batsmen.
    EXPECT_EQ(TeamData::BattingTeamColor(), TeamData::GetKitColor(c.battingTeamId));
    game.RunFor(0.1);
    ASSERT_TRUE(Shown("TapToStart"));
    // Both cards build their text with the same function, so the overlay and the card in the match
    // agree.
    EXPECT_EQ(Text("PreMatchCard/ChallengeText"), LoadingScreen::TargetText(c));
    EXPECT_FALSE(Find("Footer/Logo")->GetComponent<engine::Image>()->picture().empty());

    // Fetched before the tap, because the second tap is made by calling the card directly: the tap
    // area is hidden by then and a touch could not reach it.
    auto* card = Find("PreMatchCard")->GetComponent<LoadingScreen>();
    Tap("TapToStart");
    EXPECT_FALSE(Shown("TapToStart"));
    card->OnScreenTap();  // a second tap cannot start another ball
    // Time enough for a second start to show itself in the log, if the extra call had caused one.
    game.RunFor(2.5);
    EXPECT_TRUE(Shown("FaceButton"));
    EXPECT_EQ(Named("match_start").size(), 1u);
}

// The result comes first; the interstitial, when one is due (here the third match), only follows it.
TEST_F(MenuSceneTest, AfterAMatchTheMenuOpensOnTheResultAndContinueLeadsHome) {
    game.prefs().SetInt(AdHelper::COUNT_KEY, 2);
    GoToQuickChallenge();
    Tap("BtnPlay");
    ASSERT_TRUE(RunUntilScene("Game", 3));
    game.RunFor(0.1);
    Tap("TapToStart");
    GamePlayController::GetInstance()->LoadMenu();  // the challenge is over or quit
    ASSERT_TRUE(RunUntilScene("Menu", 3));
    game.RunFor(0.1);
    auto video = [this] { return game.world().PersistentRoot()->Find("HouseAd"); };
    EXPECT_EQ(video(), nullptr);
    EXPECT_TRUE(Shown("ChallengeEndScreen"));
    EXPECT_FALSE(Shown("HomeScreen"));
    ASSERT_EQ(Named("challenge_end").size(), 1u);
    EXPECT_EQ(Named("challenge_end")[0]["won"], false);
    Tap("BtnContinue");
    ASSERT_NE(video(), nullptr);
    game.RunFor(engine::HouseAdService::kSkippableAfter);
    TapAt(engine::Input::CanvasToScreen(video()->Find("Skip")->WorldPosition()));
    EXPECT_EQ(video(), nullptr);
    EXPECT_EQ(game.prefs().GetInt(AdHelper::COUNT_KEY), 3);
    EXPECT_TRUE(Shown("HomeScreen"));
    EXPECT_EQ(ChallengeManager::GetInstance()->CurrentChallenge().challengeID, MATCH_TYPE::INVALID_CHALLENGE);
    game.scenes().LoadSceneNow("Menu");
    game.RunFor(0.1);
    EXPECT_TRUE(Shown("HomeScreen"));
    EXPECT_EQ(Screens(), (std::vector<std::string>{"HOME", "QC_SELECT", "CHALLENGE_END", "HOME", "HOME"}));
}

TEST_F(MenuSceneTest, TheFreePowerUpOfferKeepsItsWatchButtonDisabledWithoutAVideo) {
    AdHelper::GetInstance()->AdActive = false;  // no video counts as ready
    CloseIntro();
    Tap("BtnFreePowerUp");
    Settle();
    ASSERT_TRUE(Shown("RewardAdPopUp"));
    // The button on the home screen gives way while its offer is open and comes back when the
    // offer closes.
    EXPECT_FALSE(Shown("BtnFreePowerUp"));
    EXPECT_FALSE(Find("BtnShowAd")->GetComponent<engine::Button>()->interactable);
    EXPECT_TRUE(Shown("RewardAdPopUp/WaitingForVideo"));
    Tap("RewardAdPopUp/BtnClose");
    Settle();
    EXPECT_FALSE(Shown("RewardAdPopUp"));
    EXPECT_TRUE(Shown("BtnFreePowerUp"));
    // A reward arriving (as the advertising would hand it over) closes the offer and shows the panel.
    Tap("BtnFreePowerUp");
    Settle();
    // Hands the reward over directly, so the closing of the offer is checked without playing a
    // video.
    menu()->RewardPowerUpReceived(true);
    Settle();
    EXPECT_FALSE(Shown("RewardAdPopUp"));
    EXPECT_TRUE(Shown("BtnFreePowerUp"));
    EXPECT_TRUE(Shown("RewardPanel"));
}

// The free power-up offer with the house video, by touches: a skipped video leaves the offer open
// and pays nothing; one watched to the end and closed grants exactly one power-up, whose icon the
// reward panel shows.
TEST_F(MenuSceneTest, TheFreePowerUpOfferPaysOnePowerUpForAVideoWatchedToTheEnd) {
    CloseIntro();
    PowerUpData* data = PowerUpData::GetInstance();
    auto total = [data] {
        int n = 0;
        for (int k = 0; k < PowerUpData::KIND_COUNT; ++k) n += data->GetPowerUpCount(PW_ID(k));
        return n;
    };
    const int before = total();
    auto video = [this] { return game.world().PersistentRoot()->Find("HouseAd"); };
    auto tapVideo = [&](const char* control) {
        ASSERT_NE(video(), nullptr);
        TapAt(engine::Input::CanvasToScreen(video()->Find(control)->WorldPosition()));
    };
    Tap("BtnFreePowerUp");
    Settle();
    ASSERT_TRUE(Shown("RewardAdPopUp"));
    EXPECT_TRUE(Find("BtnShowAd")->GetComponent<engine::Button>()->interactable);  // the warm-up is over

    Tap("BtnShowAd");
    ASSERT_NE(video(), nullptr);
    EXPECT_NE(video()->Find("RewardLine"), nullptr);
    EXPECT_FALSE(AdHelper::GetInstance()->CheckRewardAvailable());  // used until the service is ready again
    game.RunFor(engine::HouseAdService::kSkippableAfter);
    tapVideo("Skip");
    EXPECT_EQ(video(), nullptr);
    Settle();
    EXPECT_EQ(total(), before);
    EXPECT_TRUE(Shown("RewardAdPopUp"));
    EXPECT_FALSE(Shown("RewardPanel"));
    EXPECT_TRUE(Named("reward").empty());

    game.RunFor(engine::HouseAdService::kWarmUp);  // ready again
    Tap("BtnShowAd");
    game.RunFor(engine::HouseAdService::kLength);
    tapVideo("Close");
    EXPECT_EQ(video(), nullptr);
    Settle();
    EXPECT_EQ(total(), before + 1);
    const auto rewards = Named("reward");
    ASSERT_EQ(rewards.size(), 1u);
    EXPECT_EQ(rewards[0]["source"], "offer");
    EXPECT_EQ(rewards[0]["count"], 1);
    const PW_ID kind = PowerUpData::FromName(std::string(rewards[0]["kind"]));
    EXPECT_EQ(Find("RewardResultIcon")->GetComponent<engine::Image>()->picture(), data->GetIconSprite(kind));
    EXPECT_FALSE(data->GetIconSprite(kind).empty());
    EXPECT_EQ(Text("RewardResultName"), PowerUpRow::KindTitle(kind)) << "the reward is named";
    EXPECT_FALSE(Shown("RewardAdPopUp"));
    EXPECT_TRUE(Shown("BtnFreePowerUp"));
    EXPECT_TRUE(Shown("RewardPanel"));
    Tap("RewardPanel/BtnOk");
    Settle();
    EXPECT_FALSE(menu()->PopupOpen());
    EXPECT_EQ(total(), before + 1);
}

TEST_F(MenuSceneTest, StartingInTheMenuStillMakesTheRootControllerAndTheAdvertising) {
    EXPECT_NE(game.services().Find<RootGameController>(), nullptr);
    ASSERT_NE(game.world().PersistentRoot()->Find("AdHelper"), nullptr);
    // The component in the tree and the shared instance must be one object, or settings made
    // through one would miss the other.
    EXPECT_EQ(game.world().PersistentRoot()->Find("AdHelper")->GetComponent<AdHelper>(), AdHelper::GetInstance());
    EXPECT_NE(MenuController::Instance(), nullptr);
}

TEST_F(MenuSceneTest, TheLoadingOverlayTurnsItsSpinnerAndPulsesItsCaption) {
    CloseIntro();
    auto* overlay = Find("LoadingOverlay")->GetComponent<LoadingScreen>();
    ASSERT_FALSE(Shown("LoadingOverlay"));
    // The effect on its own (no match is asked for): 25 steps after the first showing.
    overlay->node()->SetActive(true);
    // Counts ticks and not seconds, because the effect moves by a fixed amount per step.
    const uint64_t ticks = game.clock().tickCount;
    while (game.clock().tickCount < ticks + 25) game.Step(1.0 / 60);
    // Each step turns by -5, so 26 steps give -130. The tolerance is a hair over one step, which
    // lets 25 or 27 pass as well and keeps the test independent of whether the first showing
    // counts.
    EXPECT_NEAR(overlay->LoadingCircle->node()->localRotation, -5.0f * 26, 5.01f);
    // By the same count the alpha should be 0.3 + 0.52 = 0.82 and the scale below 1 - 0.13 = 0.87,
    // again give or take one step.
    EXPECT_NEAR(overlay->LoadingText->color.a, 0.3f + 0.02f * 26, 0.021f);
    EXPECT_NEAR(overlay->LoadingText->node()->localScale.x, 1.0f - 0.005f * 26, 0.0051f);
}

TEST(MenuDataTeams, TheOpponentListNeverStartsOnTheOwnListsFirstTeam) {
    std::vector<TEAM_IDS> user = {TEAM_IDS::KKR, TEAM_IDS::MI, TEAM_IDS::CSK};
    std::vector<TEAM_IDS> opp = user;
    // Changes the second list alone. Both start with KKR, so KKR moves to the end and MI leads,
    // with no team lost.
    runchase::MenuData::StartApart(user, opp);
    EXPECT_EQ(opp, (std::vector<TEAM_IDS>{TEAM_IDS::MI, TEAM_IDS::CSK, TEAM_IDS::KKR}));
    // The first teams already differ here, so CSK has to stay in front.
    std::vector<TEAM_IDS> apart = {TEAM_IDS::CSK, TEAM_IDS::KKR};
    runchase::MenuData::StartApart(user, apart);
    EXPECT_EQ(apart.front(), TEAM_IDS::CSK);
}

TEST_F(MenuSceneTest, AnOutOfRangeScreenShowsTheCurrentScreenAgain) {
    CloseIntro();
    // The home screen stays visible although CurrentMenu takes the requested value, so that field
    // alone does not tell which screen the player sees.
    menu()->ChangeScreen(MENU_STATE::CHALLENGE_END);
    EXPECT_TRUE(Shown("HomeScreen"));
    EXPECT_EQ(menu()->CurrentMenu, MENU_STATE::CHALLENGE_END);
}

// Starts in the boot scene instead of the menu, so the splash and its handover can be timed from
// the first frame.
class SplashTest : public MenuTestScene {
protected:
    SplashTest() : MenuTestScene("Boot") {}
};

TEST_F(SplashTest, TheSplashRunsTheImportAndHandsOverToTheMenuAfterItsTime) {
    EXPECT_EQ(game.prefs().GetInt("OldPrefChecked", 0), 1);
    EXPECT_TRUE(Shown("LogoScreen"));
    EXPECT_FALSE(Find("DebugPref")->GetComponent<engine::Text>()->text.empty());
    EXPECT_FALSE(Shown("DebugPref")) << "no older save is nothing to report on screen";
    game.RunUntil(1.45);
    EXPECT_TRUE(Shown("LogoScreen"));
    game.RunUntil(1.6);
    EXPECT_FALSE(Shown("LogoScreen"));
    EXPECT_EQ(game.scenes().ActiveScene(), "Boot");
    ASSERT_TRUE(RunUntilScene("Menu", 1));
    EXPECT_GE(game.clock().time, 2.0);
    EXPECT_LT(game.clock().time, 2.1);
    // The next start knows the import was done.
    game.scenes().LoadSceneNow("Boot");
    game.RunFor(0.05);
    EXPECT_EQ(Find("DebugPref")->GetComponent<engine::Text>()->text, "Old data already applied");
}

}  // namespace

// The back key while a video card shows belongs to the card: nothing behind it acts, the card is
// skipped once skipping is allowed, and a video watched to the end pays what it was started for.
TEST_F(MenuSceneTest, EscapeWhileAVideoShowsActsOnTheVideoOnly) {
    CloseIntro();
    auto video = [this] { return game.world().PersistentRoot()->Find("HouseAd"); };
    // The free power-up offer: Escape before the card can be skipped does nothing, then skips it.
    Tap("BtnFreePowerUp");
    Settle();
    Tap("BtnShowAd");
    ASSERT_NE(video(), nullptr);
    Back();
    EXPECT_NE(video(), nullptr);
    EXPECT_TRUE(Shown("RewardAdPopUp"));
    EXPECT_FALSE(Shown("ExitBox"));
    game.RunFor(engine::HouseAdService::kSkippableAfter);
    Back();
    EXPECT_EQ(video(), nullptr);
    Settle();
    EXPECT_TRUE(Shown("RewardAdPopUp")) << "the offer stays open behind a skipped video";
    EXPECT_FALSE(Shown("ExitBox"));
    EXPECT_FALSE(Shown("RewardPanel"));
    Back();  // with no video, the back key closes the offer again
    Settle();
    EXPECT_FALSE(Shown("RewardAdPopUp"));

    // An inventory row's video: Escape under it leaves the inventory open, and the video watched
    // to the end pays the row.
    game.RunFor(engine::HouseAdService::kWarmUp);
    menu()->OpenInventory();
    Settle();
    const int before = PowerUpData::GetInstance()->GetPowerUpCount(PW_ID::REVERSE_BALL);
    Tap("PW_Inventory/PwRow_REVERSE_BALL/Watch");
    game.RunFor(engine::HouseAdService::kWarmUp + 0.6);  // the row starts the service again
    ASSERT_NE(video(), nullptr);
    const PowerUpRow* row = Find("PW_Inventory/PwRow_REVERSE_BALL")->GetComponent<PowerUpRow>();
    for (int i = 0; i < 3; ++i) {  // before the card can be skipped
        Back();
        game.RunFor(0.3);
    }
    EXPECT_TRUE(Shown("PW_Inventory"));
    game.RunFor(engine::HouseAdService::kLength);
    ASSERT_NE(video(), nullptr) << "the card waits to be closed";
    TapAt(engine::Input::CanvasToScreen(video()->Find("Close")->WorldPosition()));
    EXPECT_EQ(video(), nullptr);
    if (row->AdsNeededToShow == 1)
        EXPECT_EQ(PowerUpData::GetInstance()->GetPowerUpCount(PW_ID::REVERSE_BALL), before + 5);
    else EXPECT_EQ(row->AdViewed, 1);
}

// A tapped screen change shows its press until it acts, and the back key in that second neither
// opens the exit box nor leaves one to rise again when the home screen is next shown.
TEST_F(MenuSceneTest, ATappedScreenChangeHoldsItsPressAndNoBoxOutlivesIt) {
    CloseIntro();
    engine::Button* quick = Find("BtnQuickChallenge")->GetComponent<engine::Button>();
    Tap("BtnQuickChallenge");
    EXPECT_TRUE(quick->held());
    Back();
    game.RunFor(1.0);
    ASSERT_TRUE(Shown("QcSelectScreen"));
    EXPECT_FALSE(quick->held());
    engine::Button* back = Find("QcSelectScreen/BtnBack")->GetComponent<engine::Button>();
    Tap("QcSelectScreen/BtnBack");
    EXPECT_TRUE(back->held());
    game.RunFor(1.0);
    ASSERT_TRUE(Shown("HomeScreen"));
    EXPECT_FALSE(back->held());
    Settle();
    EXPECT_FALSE(Shown("ExitBox"));
    // An exit box left open by a tap that leaves the screen closes with it.
    Back();
    Settle();
    ASSERT_TRUE(Shown("ExitBox"));
    menu()->HomeScreen->ForDelayOnTournament();
    menu()->ChangeScreen(MENU_STATE::HOME);
    Settle();
    EXPECT_FALSE(Shown("ExitBox"));
}

// Menu pieces that keep inside what holds them: every inventory row's watch button within the
// panel's inner edge, the league table's run rate right-aligned on its row, the reward pack's line
// at a size that reads.
TEST_F(MenuSceneTest, WatchButtonsRunRatesAndTheRewardLineKeepInsideTheirPanels) {
    for (int k = 0; k < PowerUpData::KIND_COUNT; ++k) {
        engine::Node* watch = Find(std::string("PwRow_") + PowerUpData::Name(PW_ID(k)) + "/Watch");
        ASSERT_NE(watch, nullptr) << k;
        const float right = watch->WorldPosition().x + watch->GetComponent<engine::Image>()->size().x / 2;
        EXPECT_LE(right, 238.0f) << PowerUpData::Name(PW_ID(k));
    }
    engine::Node* rr = Find("PointTable/Row0/RunRate");
    ASSERT_NE(rr, nullptr);
    EXPECT_EQ(rr->GetComponent<engine::Text>()->align, engine::TextAlign::Right);
    EXPECT_LE(rr->WorldPosition().x, 245.0f) << "the run rate's right edge stays on the row";
    EXPECT_GE(Find("ItemInfo")->GetComponent<engine::Text>()->fontSize, 20.0f);
}
