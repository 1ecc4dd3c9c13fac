// The result screen after a match: what it shows for a win and for the two kinds of loss, the
// margin line, the win history it writes, and where continue, decline and retry lead.
#include <gtest/gtest.h>

#include "app/flow/LoadingScreen.h"
#include "app/screens/ManagerScreenChallengeEnd.h"
#include "engine/ads/HouseAdService.h"
#include "engine/scene/World.h"
#include "engine/prefs/PrefStore.h"
#include "engine/scene/Button.h"
#include "engine/scene/Image.h"
#include "engine/scene/Text.h"
#include "progression/ChallengeManager.h"
#include "progression/ProfileManager.h"
#include "tests/MenuTestScene.h"

namespace {

// Red, green, blue, alpha. The labels' colours are compared for equality, so the screen has to use
// exactly these.
const engine::Color kGreen(0, 1, 0, 1), kRed(1, 0, 0, 1);

// A chase of 20 runs from 12 balls, entered with 50/2 after 60 balls.
ChallengeDataBundle Entered(bool tournament, bool firstInnings = false) {
    // The chase starts mid-innings with runs, balls and wickets already on the board, so a screen
    // that showed totals instead of this match's share would be caught.
    ChallengeDataBundle c;
    c.ballToFace = 12;
    c.runsToMake = 20;
    c.currentBall = 60;
    c.currentRun = 50;
    c.currentWicket = 2;
    c.battingTeamId = TEAM_IDS::INDIA;
    c.bowlingTeamId = TEAM_IDS::ENGLAND;
    c.isTournament = tournament;
    c.isFirstInnings = firstInnings;
    c.challengeID = tournament ? MATCH_TYPE::IPL : MATCH_TYPE::QUICK_CHALLENGE;
    return c;
}

// The same chase after the match: `runs` more runs off `balls` balls for `wickets` more wickets.
ChallengeDataBundle Played(ChallengeDataBundle c, int runs, int balls, int wickets) {
    c.currentRun += runs;
    c.currentBall += balls;
    c.currentWicket += wickets;
    // The target stops at 0: 21 runs against 20 leave 0 and not -1. currentRun still takes all 21
    // and becomes 71.
    c.runsToMake = std::max(0, c.runsToMake - runs);
    c.ballToFace -= balls;
    return c;
}

// The tests enter the menu as it stands after a match and read the result screen by node name.
// ChallengeManager holds two states for this: the challenge as entered, which a retry brings back,
// and the challenge as played, from which the screen takes the difference. Enter sets both before
// it loads the scene; MenuTestScene supplies the taps, the lookups and the recorded events.
class ChallengeEndTest : public MenuTestScene {
protected:
    // Loads the menu as it is entered after the match `played` of the challenge `entered`.
    void Enter(const ChallengeDataBundle& entered, const ChallengeDataBundle& played) {
        game.prefs().SetInt("first_power_up_intro", 1);
        // The order matters: this call stores the entry state and makes it current, and the next
        // one replaces only the current state with the played one.
        ChallengeManager::GetInstance()->SetCurActiveChallenge(entered);
        ChallengeManager::GetInstance()->SetChallengeData(played);
        // Drops events from earlier loads, so that a test can count on those of this menu alone.
        events.clear();
        game.scenes().LoadSceneNow("Menu");
        game.RunFor(0.1);
    }
    engine::Text* Label(const char* name) { return Find(name)->GetComponent<engine::Text>(); }
};

TEST(ChallengeEndMargin, RunsAndWicketsInTheSingularBelowTwo) {
    // Zero takes the singular too, since the plural starts at two.
    const std::vector<std::tuple<int, bool, std::string>> cases = {
        {1, true, "By 1 Run"}, {2, true, "By 2 Runs"}, {12, true, "By 12 Runs"},
        {0, false, "By 0 Wicket"}, {1, false, "By 1 Wicket"}, {4, false, "By 4 Wickets"}};
    for (const auto& [m, runs, text] : cases) EXPECT_EQ(ManagerScreenChallengeEnd::MarginText(m, runs), text);
}

TEST_F(ChallengeEndTest, AWinShowsTheWinnerInGreenAndWritesTheHistory) {
    const ChallengeDataBundle entered = Entered(false);
    Enter(entered, Played(entered, 21, 10, 0));
    ASSERT_TRUE(Shown("ChallengeEndScreen"));
    EXPECT_EQ(Find("ResultHead")->GetComponent<engine::Image>()->picture(), "heading_win");
    EXPECT_TRUE(Shown("BtnContinue"));
    EXPECT_FALSE(Shown("RetrySet"));
    // The runs of this match, 71 - 50, and not the innings total.
    EXPECT_EQ(Label("RunsMade")->text, "21");
    EXPECT_EQ(Label("RunsMade")->color, kGreen);
    EXPECT_EQ(Label("BallsFaced")->text, "10");
    EXPECT_EQ(Label("Wickets")->text, "0");
    EXPECT_EQ(Label("Wickets")->color, kGreen);
    EXPECT_EQ(Label("WinnerName")->text, TeamData::TeamFullNameList[size_t(TEAM_IDS::INDIA)]);
    EXPECT_EQ(Label("LoserName")->text, TeamData::TeamFullNameList[size_t(TEAM_IDS::ENGLAND)]);
    // The chasing side wins by the wickets it has left: it came in with 2 down and lost none, so
    // 10 - 2 = 8.
    EXPECT_EQ(Label("MatchResult")->text, "By 8 Wickets");
    // A win is stored as 1 and a loss as 0; the default of -1 tells a missing entry from a loss.
    EXPECT_EQ(game.prefs().GetInt(ProfileManager::HistoryKey(9), -1), 1);
    // Exactly one event for one result, so the screen must not report it again while it is shown.
    ASSERT_EQ(Named("challenge_end").size(), 1u);
    const nlohmann::json e = Named("challenge_end")[0];
    EXPECT_EQ(e["won"], true);
    EXPECT_EQ(e["runs"], 21);
    EXPECT_EQ(e["balls"], 10);
    EXPECT_EQ(e["wickets"], 0);
    EXPECT_EQ(e["margin"], "By 8 Wickets");
    EXPECT_EQ(e["tournament"], false);
}

TEST_F(ChallengeEndTest, ALostQuickChallengeContinuesHomeAndClearsTheChallenge) {
    const ChallengeDataBundle entered = Entered(false);
    // All 12 balls are used for 5 of the 20 runs, so the chase fails for want of balls and not of
    // wickets.
    Enter(entered, Played(entered, 5, 12, 3));
    EXPECT_EQ(Find("ResultHead")->GetComponent<engine::Image>()->picture(), "heading_lose");
    EXPECT_EQ(Label("RunsMade")->color, kRed);
    // The 3 wickets lost in this match, although the innings now stands at 5.
    EXPECT_EQ(Label("Wickets")->text, "3");
    EXPECT_EQ(Label("Wickets")->color, kRed);
    EXPECT_EQ(Label("WinnerName")->text, TeamData::TeamFullNameList[size_t(TEAM_IDS::ENGLAND)]);
    EXPECT_EQ(game.prefs().GetInt(ProfileManager::HistoryKey(9), -1), 0);
    EXPECT_TRUE(Shown("BtnContinue"));
    EXPECT_FALSE(Shown("RetrySet"));
    Tap("BtnContinue");
    EXPECT_TRUE(Shown("HomeScreen"));
    // Continuing drops the finished challenge; otherwise the home screen would still have it as
    // the current one.
    EXPECT_EQ(ChallengeManager::GetInstance()->CurrentChallenge().challengeID, MATCH_TYPE::INVALID_CHALLENGE);
}

TEST_F(ChallengeEndTest, ALostTournamentMatchOffersTheRetryBesideADecline) {
    // The tournament flag is the one difference from the lost quick challenge above, and it swaps
    // the continue button for the retry set.
    const ChallengeDataBundle entered = Entered(true);
    Enter(entered, Played(entered, 5, 12, 3));
    EXPECT_FALSE(Shown("BtnContinue"));
    ASSERT_TRUE(Shown("RetrySet"));
    Tap("BtnRetry");
    Settle();
    ASSERT_TRUE(Shown("RetryConfirmAdPopup"));
    EXPECT_FALSE(Find("BtnConfirmAd")->GetComponent<engine::Button>()->interactable);  // no video ready
    EXPECT_TRUE(Shown("RetryConfirmAdPopup/WaitingForVideo"));
    // Back closes the popup alone; the result screen stays, and the decline is then tapped on it.
    Back();
    Settle();
    EXPECT_FALSE(Shown("RetryConfirmAdPopup"));
    // With no video the player is not stuck: the decline does what continue does.
    Tap("BtnDecline");
    EXPECT_FALSE(Shown("ChallengeEndScreen"));
    EXPECT_EQ(menu()->CurrentMenu, MENU_STATE::TOURNAMENT_STATUS);
}

TEST_F(ChallengeEndTest, AWatchedRetryPutsTheChallengeBackAsItWasEntered) {
    const ChallengeDataBundle entered = Entered(true);
    Enter(entered, Played(entered, 5, 12, 3));
    // Calls the reward handler directly, without a video, to test the restoring on its own; the
    // next test comes here by touches.
    menu()->RewardPowerUpReceived(false);
    // The whole bundle is compared, so score, balls, wickets and target must all return to their
    // entry values: 50/2 after 60 balls with 20 still to make.
    EXPECT_EQ(ChallengeManager::GetInstance()->CurrentChallenge(), entered);
    EXPECT_FALSE(Shown("ChallengeEndScreen"));
    EXPECT_TRUE(Shown("LoadingOverlay"));
    EXPECT_TRUE(RunUntilScene("Game", 2));
}

// The retry of a lost tournament match through the house video, by touches: a skipped video
// leaves the result as it was; one watched to the end puts the challenge back and plays it again.
TEST_F(ChallengeEndTest, ALostTournamentMatchIsRetriedAfterAFinishedVideo) {
    const ChallengeDataBundle entered = Entered(true);
    const ChallengeDataBundle played = Played(entered, 5, 12, 3);
    Enter(entered, played);
    // The service needs this time before a video is ready; without it the confirm button stays
    // disabled, as in the decline test.
    game.RunFor(engine::HouseAdService::kWarmUp);
    // The video hangs under the persistent root and not in the menu scene. Looking it up afresh
    // each time gives null once it has closed.
    auto video = [this] { return game.world().PersistentRoot()->Find("HouseAd"); };
    auto watch = [&] {
        Tap("BtnRetry");
        Settle();
        ASSERT_TRUE(Find("BtnConfirmAd")->GetComponent<engine::Button>()->interactable);
        Tap("BtnConfirmAd");
        ASSERT_NE(video(), nullptr);
    };
    watch();
    game.RunFor(engine::HouseAdService::kSkippableAfter);
    TapAt(engine::Input::CanvasToScreen(video()->Find("Skip")->WorldPosition()));
    EXPECT_EQ(video(), nullptr);
    // A skipped video earns nothing: the challenge is still the played one, and the retry can be
    // tried again.
    EXPECT_EQ(ChallengeManager::GetInstance()->CurrentChallenge(), played);
    EXPECT_TRUE(Shown("ChallengeEndScreen"));
    EXPECT_FALSE(Shown("LoadingOverlay"));
    Back();  // the retry box closes
    Settle();

    // After the first video the service gets its warm-up time again before the second one is asked
    // for.
    game.RunFor(engine::HouseAdService::kWarmUp);
    watch();
    game.RunFor(engine::HouseAdService::kLength);
    TapAt(engine::Input::CanvasToScreen(video()->Find("Close")->WorldPosition()));
    EXPECT_EQ(ChallengeManager::GetInstance()->CurrentChallenge(), entered);
    EXPECT_FALSE(Shown("ChallengeEndScreen"));
    EXPECT_TRUE(Shown("LoadingOverlay"));
    const auto rewards = Named("reward");
    // Enter cleared the events before both attempts, so a single reward means that the skipped
    // video gave none.
    ASSERT_EQ(rewards.size(), 1u);
    EXPECT_EQ(rewards[0]["source"], "retry");
    ASSERT_TRUE(RunUntilScene("Game", 2));
    // Checked again once the match scene has loaded, because the match starts from this state.
    EXPECT_EQ(ChallengeManager::GetInstance()->CurrentChallenge(), entered);
}

TEST_F(ChallengeEndTest, AFirstInningsMarginIsAShareOfTheRunsAndNeverBelowTwo) {
    // 40 runs: m from 4 to 12; 3 runs: the share is 0, so 2; 5 runs: 1 or more.
    const std::vector<std::pair<int, std::pair<int, int>>> cases = {{40, {4, 12}}, {3, {2, 2}}, {5, {1, 2}}};
    for (const auto& [runs, range] : cases) {
        for (int seed = 0; seed < 8; ++seed) {
            // The margin is drawn at random while the menu loads, so the seed has to be set before
            // Enter. Eight seeds try several draws and keep every run repeatable.
            game.random().Seed(uint64_t(seed));
            ChallengeDataBundle entered = Entered(false, true);
            // With no runs on the board at entry, the innings total equals the runs of the row.
            entered.currentRun = 0;
            Enter(entered, Played(entered, runs, 12, 10));
            int m = 0;
            // Reads the number back out of the label; the text is then rebuilt from it, which
            // checks the wording and the singular as well.
            ASSERT_EQ(std::sscanf(Label("MatchResult")->text.c_str(), "By %d", &m), 1);
            EXPECT_GE(m, range.first) << runs;
            EXPECT_LE(m, range.second) << runs;
            EXPECT_EQ(Label("MatchResult")->text, ManagerScreenChallengeEnd::MarginText(m, true));
        }
    }
}

TEST(LoadingScreenText, ScoreLinesCountOversAndTheTargetNamesTheBattingSide) {
    EXPECT_EQ(LoadingScreen::ScoreLine(0, 0, 0), "0/0 (0.0 Over)");
    EXPECT_EQ(LoadingScreen::ScoreLine(12, 1, 6), "12/1 (1.0 Over)");
    // The digit after the point counts balls and is no decimal fraction: 21 balls are 3 overs and
    // 3 balls, and 13 balls are 2.1.
    EXPECT_EQ(LoadingScreen::ScoreLine(45, 2, 21), "45/2 (3.3 Over)");
    EXPECT_EQ(LoadingScreen::ScoreLine(20, 3, 13), "20/3 (2.1 Over)");
    ChallengeDataBundle c = Entered(false);
    c.battingTeamId = TEAM_IDS::KKR;
    c.runsToMake = 30;
    c.ballToFace = 18;
    EXPECT_EQ(LoadingScreen::TargetText(c), "Score 30 runs in 18 balls to help KKR win.");
}

TEST_F(ChallengeEndTest, TheCardShowsYetToBatInTheFirstInningsAndTheFirstSidesTotalInTheSecond) {
    ChallengeDataBundle c = Entered(false, true);
    ChallengeManager::GetInstance()->SetCurActiveChallenge(c);
    LoadingScreen* card = Find("LoadingOverlay")->GetComponent<LoadingScreen>();
    // Fill reads the active challenge when it is called, so it can be tested without starting a
    // match and must be called again after each change.
    card->Fill();
    EXPECT_EQ(Find("LoadingOverlay/T1Score")->GetComponent<engine::Text>()->text, "50/2 (10.0 Over)");
    EXPECT_EQ(Find("LoadingOverlay/T2Score")->GetComponent<engine::Text>()->text, "Yet to bat");
    EXPECT_EQ(Find("LoadingOverlay/T1Name")->GetComponent<engine::Text>()->text, TeamData::TeamFullNameList[size_t(TEAM_IDS::INDIA)]);
    // In a second innings the other side has batted first, so it moves to the top row with its own
    // score: 120 balls are 20.0 overs. The chasing side goes below with its 50/2.
    c.isFirstInnings = false;
    c.oppRun = 170;
    c.oppWicket = 6;
    c.oppBall = 120;
    // Hands the edited bundle to the manager again before the card is refilled.
    ChallengeManager::GetInstance()->SetCurActiveChallenge(c);
    card->Fill();
    EXPECT_EQ(Find("LoadingOverlay/T1Name")->GetComponent<engine::Text>()->text, TeamData::TeamFullNameList[size_t(TEAM_IDS::ENGLAND)]);
    EXPECT_EQ(Find("LoadingOverlay/T1Score")->GetComponent<engine::Text>()->text, "170/6 (20.0 Over)");
    EXPECT_EQ(Find("LoadingOverlay/T2Score")->GetComponent<engine::Text>()->text, "50/2 (10.0 Over)");
    // The logo has to change rows together with the name and the score.
    EXPECT_EQ(Find("LoadingOverlay/T1Logo")->GetComponent<engine::Image>()->picture(), TeamData::GetLogo(TEAM_IDS::ENGLAND));
}

}  // namespace
