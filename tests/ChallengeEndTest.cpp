// The result screen after a match: what it shows for a win and for the two kinds of loss, the
// margin line, the win history it writes, and where continue, decline and retry lead.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>

#include "app/flow/LoadingScreen.h"
#include "app/flow/MenuController.h"
#include "app/flow/ReplayRecorder.h"
#include "app/screens/ManagerScreenChallengeEnd.h"
#include "engine/ads/HouseAdService.h"
#include "engine/platform/Platform.h"
#include "engine/prefs/PrefStore.h"
#include "engine/scene/Button.h"
#include "engine/scene/Image.h"
#include "engine/scene/Text.h"
#include "engine/scene/World.h"
#include "progression/ChallengeManager.h"
#include "progression/IPLTournament.h"
#include "progression/PendingTournamentResult.h"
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

// The margin as a scorecard gives it: the chasing side wins by wickets, the defending side by runs,
// a first-innings challenge by the balls to spare or the runs short.
TEST(ChallengeEndMargin, ReadsAsAScorecardWould) {
    struct Case {
        bool firstInnings, won;
        int runsToMake, ballToFace, currentWicket;
        const char* text;
    };
    const Case cases[] = {
        {false, true, 0, 3, 6, "By 4 Wickets"},         {false, true, 0, 0, 9, "By 1 Wicket"},
        {false, false, 13, 0, 4, "By 12 Runs"},         {false, false, 2, 0, 10, "By 1 Run"},
        {false, false, 1, 0, 10, "Scores Level"},       {false, false, 30, 4, 10, "By 29 Runs"},
        {true, true, 0, 3, 2, "With 3 Balls To Spare"}, {true, true, 0, 1, 2, "With 1 Ball To Spare"},
        {true, true, 0, 0, 2, "With 0 Balls To Spare"}, {true, false, 7, 0, 3, "Short By 7 Runs"},
        {true, false, 1, 2, 10, "Short By 1 Run"},
    };
    for (const Case& k : cases) {
        ChallengeDataBundle c;
        c.isFirstInnings = k.firstInnings;
        c.runsToMake = k.runsToMake;
        c.ballToFace = k.ballToFace;
        c.currentWicket = k.currentWicket;
        EXPECT_EQ(ManagerScreenChallengeEnd::MarginText(c, k.won), k.text) << k.text;
    }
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
    const ChallengeDataBundle entered = Entered(true);
    Enter(entered, Played(entered, 5, 12, 3));
    EXPECT_FALSE(Shown("BtnContinue"));
    ASSERT_TRUE(Shown("RetrySet"));
    Tap("BtnRetry");
    ASSERT_TRUE(Shown("RetryConfirmAdPopup"));
    EXPECT_FALSE(Find("BtnConfirmAd")->GetComponent<engine::Button>()->interactable);  // no video ready yet
    EXPECT_TRUE(Shown("RetryConfirmAdPopup/WaitingForVideo"));
    // The box looks again every frame: the watch button comes on once a video is ready.
    game.RunFor(engine::HouseAdService::kWarmUp);
    EXPECT_TRUE(Find("BtnConfirmAd")->GetComponent<engine::Button>()->interactable);
    EXPECT_FALSE(Shown("RetryConfirmAdPopup/WaitingForVideo"));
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

TEST_F(ChallengeEndTest, TheScreenShowsTheMarginOfTheMatchPlayed) {
    // A lost chase all out: the defending side's margin in runs, never "By 0 Wicket".
    const ChallengeDataBundle entered = Entered(false);
    Enter(entered, Played(entered, 10, 12, 8));
    EXPECT_EQ(Label("MatchResult")->text, "By 9 Runs");
    ChallengeDataBundle first = Entered(false, true);
    Enter(first, Played(first, 20, 5, 0));
    EXPECT_EQ(Label("MatchResult")->text, "With 7 Balls To Spare");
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
    card->Fill();
    EXPECT_EQ(Find("LoadingOverlay/T1Score")->GetComponent<engine::Text>()->text, "50/2 (10.0 Over)");
    EXPECT_EQ(Find("LoadingOverlay/T2Score")->GetComponent<engine::Text>()->text, "Yet to bat");
    EXPECT_EQ(Find("LoadingOverlay/T1Name")->GetComponent<engine::Text>()->text,
              TeamData::TeamFullNameList[size_t(TEAM_IDS::INDIA)]);
    c.isFirstInnings = false;
    c.oppRun = 170;
    c.oppWicket = 6;
    c.oppBall = 120;
    ChallengeManager::GetInstance()->SetCurActiveChallenge(c);
    card->Fill();
    EXPECT_EQ(Find("LoadingOverlay/T1Name")->GetComponent<engine::Text>()->text,
              TeamData::TeamFullNameList[size_t(TEAM_IDS::ENGLAND)]);
    EXPECT_EQ(Find("LoadingOverlay/T1Score")->GetComponent<engine::Text>()->text, "170/6 (20.0 Over)");
    EXPECT_EQ(Find("LoadingOverlay/T2Score")->GetComponent<engine::Text>()->text, "50/2 (10.0 Over)");
    EXPECT_EQ(Find("LoadingOverlay/T1Logo")->GetComponent<engine::Image>()->picture(),
              TeamData::GetLogo(TEAM_IDS::ENGLAND));
}

}  // namespace

// A tournament result is saved as pending as the result screen opens, so it never depends on the
// button the player reaches: Continue books it once, a paid retry drops it, and a game killed on
// the result screen books it at its next start (a fresh game on a copy of what was on disk).
class PendingResultTest : public ::testing::Test {
protected:
    PendingResultTest() {
        dir = std::filesystem::temp_directory_path() / ("runchase_pending_" + std::to_string(::getpid()));
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir / "live");
    }
    ~PendingResultTest() override { std::filesystem::remove_all(dir); }

    static engine::GameOptions On(const std::filesystem::path& folder) {
        engine::GameOptions o;
        o.dataDir = folder.string();
        return o;
    }
    // In `game`: starts the KKR season and opens the result screen of its first match, won or lost.
    static void ShowFirstResult(engine::Game& game, bool win) {
        runchase::SetUpGame(game, "Menu");
        game.prefs().SetInt("first_power_up_intro", 1);
        game.RunFor(0.1);
        IPLTournament::GetInstance()->InitTournament(int(TEAM_IDS::KKR));
        const ChallengeDataBundle entered = ChallengeManager::GetInstance()->CurrentChallenge();
        ChallengeManager::GetInstance()->SetChallengeData(win ? Played(entered, entered.runsToMake, 1, 0)
                                                              : Played(entered, 0, entered.ballToFace, 0));
        game.scenes().LoadSceneNow("Menu");
        game.RunFor(0.1);
        ASSERT_EQ(MenuController::Instance()->CurrentMenu, MENU_STATE::CHALLENGE_END);
    }
    // The stage the KKR season has reached, as saved.
    static int SavedStage(engine::Game& game) { return game.prefs().GetInt("LastLeagueMatchIndex0", -1); }
    // Copies the save as it is on disk now: what a killed game leaves.
    std::filesystem::path Killed() {
        const std::filesystem::path copy = dir / ("killed" + std::to_string(kills++));
        std::filesystem::create_directories(copy);
        std::filesystem::copy_file(dir / "live" / "preferences.json", copy / "preferences.json");
        return copy;
    }
    std::filesystem::path dir;
    int kills = 0;
};

TEST_F(PendingResultTest, AResultLeftOnTheScreenIsBookedAtTheNextStart) {
    for (const bool win : {true, false}) {
        std::filesystem::path killed;
        int stageBefore = 0;
        {
            engine::Game game(On(dir / "live"));
            ShowFirstResult(game, win);
            stageBefore = IPLTournament::GetInstance()->LastLeagueMatchIndex;
            killed = Killed();
        }
        std::filesystem::remove_all(dir / "live");
        std::filesystem::create_directories(dir / "live");
        engine::Game next(On(killed));
        runchase::SetUpGame(next, "Menu");
        next.RunFor(0.1);
        // Booked before the menu shows: the season moved on and the menu opens at home.
        EXPECT_GT(SavedStage(next), stageBefore) << "win " << win;
        EXPECT_FALSE(next.prefs().HasKey(PendingTournamentResult::KEY));
        EXPECT_EQ(MenuController::Instance()->CurrentMenu, MENU_STATE::HOME);
        EXPECT_EQ(IPLTournament::GetInstance()->MatchPlayed[0], 1);
        EXPECT_EQ(IPLTournament::GetInstance()->MatchWon[0], win ? 1 : 0);
    }
}

TEST_F(PendingResultTest, ContinueBooksOnceAndAPaidRetryBooksNothing) {
    std::filesystem::path afterContinue, afterRetry;
    {
        engine::Game game(On(dir / "live"));
        ShowFirstResult(game, false);
        const int stageBefore = IPLTournament::GetInstance()->LastLeagueMatchIndex;
        MenuController::Instance()->RewardPowerUpReceived(false);  // the retry video was watched
        EXPECT_FALSE(game.prefs().HasKey(PendingTournamentResult::KEY));
        EXPECT_EQ(SavedStage(game), stageBefore);
        afterRetry = Killed();
    }
    {
        engine::Game next(On(afterRetry));
        runchase::SetUpGame(next, "Menu");
        next.RunFor(0.1);
        EXPECT_EQ(IPLTournament::GetInstance()->MatchPlayed[0], 0) << "a retried match is never booked";
    }
    std::filesystem::remove_all(dir / "live");
    std::filesystem::create_directories(dir / "live");
    {
        engine::Game game(On(dir / "live"));
        ShowFirstResult(game, true);
        MenuController::Instance()->ChallengeResult->OnContinue();
        EXPECT_FALSE(game.prefs().HasKey(PendingTournamentResult::KEY));
        EXPECT_EQ(MenuController::Instance()->CurrentMenu, MENU_STATE::TOURNAMENT_STATUS);
        afterContinue = Killed();
    }
    engine::Game next(On(afterContinue));
    runchase::SetUpGame(next, "Menu");
    next.RunFor(0.1);
    IPLTournament::GetInstance()->InitTournament(int(TEAM_IDS::KKR));
    EXPECT_EQ(IPLTournament::GetInstance()->MatchPlayed[0], 1) << "booked once";
}

// A pending record that belongs to a stage the season has passed, or does not read as one, is
// dropped, never booked.
TEST_F(PendingResultTest, ARecordThatDoesNotFitTheSeasonIsDropped) {
    const std::vector<std::string> records = {R"({"team":0,"win":true,"stage":30})",
                                              R"({"team":99,"win":true,"stage":-1})",
                                              R"({"team":0,"win":"yes","stage":-1})", "not json"};
    for (const std::string& record : records) {
        engine::Game game(On(dir / "live"));
        game.prefs().SetString(PendingTournamentResult::KEY, record);
        EXPECT_FALSE(PendingTournamentResult::Book()) << record;
        EXPECT_FALSE(game.prefs().HasKey(PendingTournamentResult::KEY)) << record;
        IPLTournament::GetInstance()->InitTournament(int(TEAM_IDS::KKR));
        EXPECT_EQ(IPLTournament::GetInstance()->MatchPlayed[0], 0) << record;
    }
}

// Where the device offers downloads (the browser), the result screen offers the match's replay file.
class SaveReplayTest : public MenuTestScene {
protected:
    static engine::GameOptions WithDataFolder() {
        char folder[] = "/tmp/runchase-save-replay-XXXXXX";
        engine::GameOptions options;
        options.dataDir = ::mkdtemp(folder);
        return options;
    }
    SaveReplayTest() : MenuTestScene("Menu", WithDataFolder()) {}
    ~SaveReplayTest() override { std::filesystem::remove_all(dataDir); }
    // The result screen after a won quick challenge, with or without a replay file written for it.
    void ShowResult(bool downloads, bool recorded) {
        game.platform().SetDownloadsOffered(downloads);
        ReplayRecorder* replays = ReplayRecorder::GetInstance();
        replays->enabled = recorded;
        const ChallengeDataBundle entered = Entered(false);
        ChallengeManager::GetInstance()->SetCurActiveChallenge(entered);
        replays->BeginMatch(1);
        replays->EndMatch(true);
        ChallengeManager::GetInstance()->SetChallengeData(Played(entered, 21, 10, 0));
        game.prefs().SetInt("first_power_up_intro", 1);
        events.clear();
        game.scenes().LoadSceneNow("Menu");
        game.RunFor(0.1);
        ASSERT_TRUE(Shown("ChallengeEndScreen"));
    }
    const std::string dataDir = game.options().dataDir;
};

TEST_F(SaveReplayTest, OfferedOnlyWhereDownloadsAreAndAReplayWasWritten) {
    for (const auto [downloads, recorded] : {std::pair{true, false}, {false, true}}) {
        ShowResult(downloads, recorded);
        EXPECT_FALSE(Shown("BtnSaveReplay")) << downloads << recorded;
    }
    ShowResult(true, true);
    ASSERT_TRUE(Shown("BtnSaveReplay"));
    const std::string written = ReplayRecorder::GetInstance()->LastWritten();
    ASSERT_TRUE(std::filesystem::is_regular_file(written));
    Tap("BtnSaveReplay");
    EXPECT_EQ(game.platform().LastDownloaded(), written);
    ASSERT_EQ(Named("replay_saved").size(), 1u);
    EXPECT_EQ(Named("replay_saved")[0]["file"], std::filesystem::path(written).filename().string());
    EXPECT_TRUE(Shown("ChallengeEndScreen")) << "saving leaves the result where it is";
}

// The canvas box of a picture on a node, pivot at its middle, as it is drawn.
engine::Rect Box(engine::Node* n) {
    engine::Vec2 size = n->GetComponent<engine::Image>()->size();
    const engine::WorldTransform w = n->GetWorldTransform();
    size = {size.x * std::abs(w.scale.x), size.y * std::abs(w.scale.y)};
    const engine::Vec2 at = n->WorldPosition();
    return {at.x - size.x / 2, at.y - size.y / 2, size.x, size.y};
}

TEST_F(SaveReplayTest, TheButtonIsClearOfTheScreensOtherControlsAndOnTheCanvas) {
    ShowResult(true, true);
    const engine::Rect save = Box(Find("BtnSaveReplay"));
    EXPECT_GE(save.x, -270.0f);
    EXPECT_GE(save.y, -480.0f);
    EXPECT_LE(save.x + save.w, 270.0f);
    EXPECT_LE(save.y + save.h, 480.0f);
    // Continue, the tournament's retry and decline, and the daily chase's share control.
    for (const char* other : {"BtnContinue", "BtnRetry", "BtnDecline", "BtnShare", "WagonWheel"}) {
        const engine::Rect b = Box(Find(other));
        const bool overlap = save.x < b.x + b.w && b.x < save.x + save.w && save.y < b.y + b.h && b.y < save.y + save.h;
        EXPECT_FALSE(overlap) << other;
    }
}
