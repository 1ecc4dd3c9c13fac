// The daily chase and records screens in the menu, played by touches, and what the result screen
// books and shares after a daily chase.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>

#include "app/flow/RootGameController.h"
#include "engine/platform/Platform.h"
#include "engine/prefs/PrefStore.h"
#include "engine/scene/Text.h"
#include "progression/ChallengeManager.h"
#include "progression/DailyChase.h"
#include "progression/MatchTally.h"
#include "progression/UtcDate.h"
#include "tests/MenuTestScene.h"

namespace fs = std::filesystem;

namespace {

// A day number counted from 1970-01-01, here 20822. The optional is dereferenced unchecked, so the
// text must be a real date.
const int kDay = *UtcDate::Parse("2027-01-04");

// Process id and test name keep parallel runs apart, and leftovers of an earlier run are deleted
// so that each test starts without saves. Call it only from inside a running test, as
// current_test_info() is null elsewhere.
engine::GameOptions WithDataDir() {
    engine::GameOptions o;
    o.dataDir = (fs::temp_directory_path() / ("runchase_dailyscreens_" + std::to_string(::getpid()) + "_" +
                                              testing::UnitTest::GetInstance()->current_test_info()->name()))
                    .string();
    fs::remove_all(o.dataDir);
    return o;
}

class DailyScreensTest : public MenuTestScene {
protected:
    DailyScreensTest() : MenuTestScene("Menu", WithDataDir()) {
        game.prefs().SetInt("first_power_up_intro", 1);
        DailyChase::GetInstance()->clockDay = kDay;
        // Loaded after the preference and the clock are set, so that the menu's screens start out
        // from both.
        game.scenes().LoadSceneNow("Menu");
        game.RunFor(0.1);
    }
    ~DailyScreensTest() override { fs::remove_all(game.options().dataDir); }
    std::string Text(const std::string& path) { return Find(path)->GetComponent<engine::Text>()->text; }
    // Reads the file anew on each call, so it shows only what has already been flushed, whereas
    // game.prefs() would also show values still held in memory.
    engine::PrefStore OnDisk() { return engine::PrefStore(game.options().dataDir + "/preferences.json"); }
    // Ends the match under way: won with five balls to spare, or lost all out.
    void EndMatch(bool won) {
        ChallengeManager& challenges = *ChallengeManager::GetInstance();
        ChallengeDataBundle c = challenges.CurrentChallenge();
        // Has to come before runsToMake is cleared below, or a win would add no runs. For the
        // chase of kDay, 69 from 36 at 54 for 3 after 42 balls, a win ends on 123 runs and 47
        // balls with 31 to spare; a loss stays on 54 runs with 10 wickets.
        c.currentRun += won ? c.runsToMake : 0;
        c.currentBall += 5;
        c.ballToFace = won ? c.ballToFace - 5 : c.ballToFace;
        c.runsToMake = won ? 0 : c.runsToMake;
        c.currentWicket = won ? c.currentWicket : 10;
        challenges.SetChallengeData(c);
        // Judges the match by the stored challenge, so it must follow SetChallengeData.
        DailyChase::GetInstance()->OnBallBooked();
    }
    // Home -> daily -> play, into the match scene.
    void PlayDaily() {
        Tap("HomeScreen/BtnDaily");
        game.RunFor(1.1);
        Tap("DailyScreen/BtnPlay");
        game.RunFor(1.1);
        // A failed ASSERT leaves only this helper; the calling test carries on with its next line.
        ASSERT_TRUE(RunUntilScene("Game", 3));
    }
};

TEST_F(DailyScreensTest, TheDailyScreenShowsTodaysChaseAndPlayStartsIt) {
    Tap("HomeScreen/BtnDaily");
    game.RunFor(1.1);
    ASSERT_TRUE(Shown("DailyScreen"));
    EXPECT_FALSE(Shown("HomeScreen"));
    const ChallengeDataBundle chase = DailyChase::MakeChase(kDay);
    EXPECT_EQ(Text("DailyScreen/DateText"), "2027-01-04 (UTC)");
    EXPECT_EQ(Text("DailyScreen/ChallengeText"), ChallengeManager::GetChallengeString(chase));
    EXPECT_EQ(Text("DailyScreen/UserName"), TeamData::TeamFullNameList[size_t(chase.battingTeamId)]);
    EXPECT_EQ(Text("DailyScreen/ResultText"), "Not played yet: the first attempt counts");
    EXPECT_EQ(Text("DailyScreen/PlayedStreak"), "0 DAYS");
    Back();  // the back key leads home
    EXPECT_TRUE(Shown("HomeScreen"));
    EXPECT_FALSE(Shown("DailyScreen"));

    PlayDaily();
    // Compares the whole bundle, so the match must start from exactly the chase the screen showed.
    EXPECT_EQ(ChallengeManager::GetInstance()->CurrentChallenge(), chase);
    const auto starts = Named("daily_start");
    ASSERT_EQ(starts.size(), 1u);
    EXPECT_EQ(starts[0]["date"], "2027-01-04");
    EXPECT_EQ(starts[0]["first"], true);
    EXPECT_EQ(starts[0]["chase"]["runsToMake"], chase.runsToMake);
    // This saved mark is what lets the next start book an attempt cut short by a kill as lost.
    EXPECT_EQ(OnDisk().GetInt("daily_begun", -1), kDay) << "the attempt is saved as begun";
}

TEST_F(DailyScreensTest, AfterTheMatchTheResultIsBookedTheRecordsOnceAndTheLineShared) {
    PlayDaily();
    EndMatch(true);
    EXPECT_EQ(OnDisk().GetInt("daily_last_played", -1), kDay) << "booked before the result screen";
    game.RunFor(0.1);
    RootGameController::GetController()->LeaveMatch();
    ASSERT_TRUE(RunUntilScene("Menu", 3));
    game.RunFor(0.2);
    ASSERT_TRUE(Shown("ChallengeEndScreen"));
    EXPECT_EQ(OnDisk().GetInt("record_matches", 0), 1) << "saved as the result screen opens";
    EXPECT_EQ(OnDisk().GetInt("record_wins", 0), 1);

    const std::string line = DailyChase::GetInstance()->ShareLine();
    // Searching with rfind from position 0 can match only at the start, which makes this a prefix
    // test that leaves the numbers of the chase open.
    EXPECT_EQ(line.rfind("Run Chase daily 2027-01-04 \u2014 chased ", 0), 0u) << line;
    ASSERT_TRUE(Shown("BtnShare"));
    Tap("BtnShare");
    EXPECT_EQ(game.platform().LastCopiedText(), line);
    ASSERT_EQ(Named("share").size(), 1u);
    EXPECT_EQ(Named("share")[0]["text"], line);

    Tap("BtnContinue");
    game.RunFor(0.2);
    ASSERT_TRUE(Shown("HomeScreen"));
    // Read again after the result screen is left, to show that leaving it does not count the match
    // a second time.
    EXPECT_EQ(OnDisk().GetInt("record_matches", 0), 1) << "once per match";
    Tap("HomeScreen/BtnRecords");
    ASSERT_TRUE(Shown("RecordsScreen"));
    EXPECT_EQ(Text("RecordsScreen/Value0"), "1");
    EXPECT_EQ(Text("RecordsScreen/Value8"), "1 day (best 1)");
    Back();

    // A second go the same day is practice: the daily screen says so, and it books nothing.
    Tap("HomeScreen/BtnDaily");
    game.RunFor(1.1);
    EXPECT_EQ(Text("DailyScreen/ResultText").rfind("WON\nchased ", 0), 0u);
    EXPECT_EQ(Text("DailyScreen/PlayedStreak"), "1 DAY");
    EXPECT_EQ(Text("DailyScreen/WonStreak"), "1 DAY");
    Tap("DailyScreen/BtnPlay");
    game.RunFor(1.1);
    ASSERT_TRUE(RunUntilScene("Game", 3));
    // Lost on purpose: if practice counted, the won streak checked below would fall from 1 to 0.
    EndMatch(false);
    RootGameController::GetController()->LeaveMatch();
    ASSERT_TRUE(RunUntilScene("Menu", 3));
    game.RunFor(0.2);
    EXPECT_EQ(DailyChase::GetInstance()->ShareLine().rfind("Run Chase daily 2027-01-04 (practice)", 0), 0u);
    EXPECT_EQ(OnDisk().GetInt("daily_won_streak", -1), 1);
    // Unlike the daily streaks, the records do count a practice match, so the total goes from 1 to
    // 2.
    EXPECT_EQ(OnDisk().GetInt("record_matches", 0), 2);
    const auto results = Named("daily_result");
    ASSERT_EQ(results.size(), 2u);
    EXPECT_EQ(results[1]["first"], false);
}

TEST_F(DailyScreensTest, ANewRecordIsAnnouncedOnTheResultScreen) {
    game.prefs().SetInt("record_matches", 3);
    // Chosen so that just one record falls: three sixes beat 2, while the lost chase ends on 54
    // runs, far below the 500 set next.
    game.prefs().SetInt("record_most_sixes", 2);
    game.prefs().SetInt("record_highest_innings", 500);
    PlayDaily();
    // The sixes go straight to the tally, because EndMatch changes only the challenge and no ball
    // is bowled here.
    for (int i = 0; i < 3; ++i) MatchTally::GetInstance()->OnBall(6);
    EndMatch(false);
    RootGameController::GetController()->LeaveMatch();
    ASSERT_TRUE(RunUntilScene("Menu", 3));
    game.RunFor(0.2);
    ASSERT_TRUE(Shown("NewRecords"));
    EXPECT_EQ(Text("NewRecords"), "New record: 3 sixes in a match");
    const auto records = Named("record");
    // Exactly one event also shows that the marks left unbeaten were not announced.
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0]["name"], "most_sixes");
    EXPECT_EQ(records[0]["value"], 3);
}

}  // namespace
