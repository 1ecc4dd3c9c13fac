// The daily chase: dates, the chase of a date (the same everywhere), the first attempt that counts,
// streaks, a clock moved back, an attempt cut short by a kill, the share line and damaged saves.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/Game.h"
#include "engine/core/EventLog.h"
#include "engine/prefs/PrefStore.h"
#include "progression/ChallengeManager.h"
#include "progression/DailyChase.h"
#include "progression/MatchTally.h"
#include "progression/UtcDate.h"

namespace fs = std::filesystem;

namespace {

const int kDay = *UtcDate::Parse("2027-01-04");

// A data directory of its own for each test, removed after it.
class ScratchDir {
public:
    ScratchDir() {
        dir_ = fs::temp_directory_path() / ("runchase_daily_" + std::to_string(::getpid()) + "_" +
                                            testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir_);
        fs::create_directories(dir_);
    }
    ~ScratchDir() { fs::remove_all(dir_); }
    engine::GameOptions Options(const std::string& sub = "data") const {
        engine::GameOptions o;
        o.dataDir = (dir_ / sub).string();
        return o;
    }
    // What a kill now would leave: the saves on disk copied to `to`.
    void KillCopy(const std::string& from, const std::string& to) const {
        fs::create_directories(dir_ / to);
        fs::copy_file(dir_ / from / "preferences.json", dir_ / to / "preferences.json",
                      fs::copy_options::overwrite_existing);
    }

private:
    fs::path dir_;
};

// The daily events of a game.
struct DailyEvents {
    explicit DailyEvents(engine::Game& game) {
        game.events().SetListener([this](const nlohmann::json& e) {
            if (e["event"] == "daily_result" || e["event"] == "daily_start") list.push_back(e);
        });
    }
    std::vector<nlohmann::json> list;
};

// Plays the daily chase of `day` from the menus as far as the daily logic sees it: chosen, started,
// and ended won or lost with a tally of `sixes`.
void PlayDay(int day, bool won, int sixes = 0) {
    DailyChase& daily = *DailyChase::GetInstance();
    daily.Choose(day);
    daily.OnMatchStarted();
    ChallengeManager& challenges = *ChallengeManager::GetInstance();
    ChallengeDataBundle c = challenges.CurrentChallenge();
    for (int i = 0; i < sixes; ++i) MatchTally::GetInstance()->OnBall(6);
    // Won: the runs with two balls to spare; lost: all out one run short.
    if (won) {
        c.currentRun += c.runsToMake;
        c.currentBall += c.ballToFace - 2;
        c.ballToFace = 2;
        c.runsToMake = 0;
    } else {
        c.currentRun += c.runsToMake - 1;
        c.runsToMake = 1;
        c.currentWicket = 10;
    }
    challenges.SetChallengeData(c);
    daily.OnBallBooked();
    daily.OnMatchLeft();
}

}  // namespace

TEST(UtcDate, ParsesOnlyRealDatesAndFormatsThemBack) {
    const std::vector<std::pair<const char*, int>> good = {{"1970-01-01", 0},
                                                           {"1970-01-02", 1},
                                                           {"2000-02-29", 11016},
                                                           {"2027-01-04", 20822},
                                                           {"9999-12-31", UtcDate::kLastDay}};
    for (const auto& [text, day] : good) {
        EXPECT_EQ(UtcDate::Parse(text), day) << text;
        EXPECT_EQ(UtcDate::Format(day), text);
    }
    for (const char* bad : {"2023-02-29", "1900-02-29", "2027-13-01", "2027-04-31", "2027-00-10", "2027-01-00",
                            "1969-12-31", "2027-1-04", "2027/01/04", "2027-01-04 ", "+027-01-04", "", "today"})
        EXPECT_FALSE(UtcDate::Parse(bad)) << bad;
    for (int day = 0; day < 800000; day += 997) EXPECT_EQ(UtcDate::Parse(UtcDate::Format(day)), day);
}

TEST(DailyChase, TheSameDateGivesTheSameChaseEverywhere) {
    // The browser build checks a few of these dates against the same values.
    struct Case {
        const char* date;
        TEAM_IDS batting, bowling;
        int runsToMake, ballToFace, currentRun, currentBall, currentWicket;
        bool firstInnings;
        int oppBall, oppWicket;
    };
    const Case cases[] = {
        {"2027-01-04", TEAM_IDS::RR, TEAM_IDS::KKR, 69, 36, 54, 42, 3, false, 120, 6},
        {"2027-01-05", TEAM_IDS::NEWZEALAND, TEAM_IDS::INDIA, 85, 48, 30, 24, 3, true, 0, 0},
        {"2026-12-31", TEAM_IDS::KKR, TEAM_IDS::RCB, 61, 30, 69, 66, 3, false, 120, 8},
        {"2028-02-29", TEAM_IDS::SRH, TEAM_IDS::CSK, 60, 30, 5, 6, 3, false, 120, 8},
        {"2030-06-15", TEAM_IDS::KKR, TEAM_IDS::KXIP, 73, 36, 61, 60, 3, true, 0, 0},
        {"1970-01-01", TEAM_IDS::ENGLAND, TEAM_IDS::NEWZEALAND, 85, 48, 64, 48, 3, true, 0, 0},
        {"2099-12-31", TEAM_IDS::BANGLADESH, TEAM_IDS::NEPAL, 77, 42, 54, 42, 3, true, 0, 0},
    };
    engine::Game game;
    // The game's own source, and the player's win history, play no part.
    game.random().Seed(12345);
    const uint64_t before = engine::Random(game.random()).NextU64();
    for (const Case& k : cases) {
        const ChallengeDataBundle c = DailyChase::MakeChase(*UtcDate::Parse(k.date));
        EXPECT_EQ(c.battingTeamId, k.batting) << k.date;
        EXPECT_EQ(c.bowlingTeamId, k.bowling) << k.date;
        EXPECT_EQ(c.runsToMake, k.runsToMake) << k.date;
        EXPECT_EQ(c.ballToFace, k.ballToFace) << k.date;
        EXPECT_EQ(c.currentRun, k.currentRun) << k.date;
        EXPECT_EQ(c.currentBall, k.currentBall) << k.date;
        EXPECT_EQ(c.currentWicket, k.currentWicket) << k.date;
        EXPECT_EQ(c.isFirstInnings, k.firstInnings) << k.date;
        EXPECT_EQ(c.oppBall, k.oppBall) << k.date;
        EXPECT_EQ(c.oppWicket, k.oppWicket) << k.date;
        EXPECT_EQ(c.challengeID, MATCH_TYPE::QUICK_CHALLENGE);
        EXPECT_EQ(c, DailyChase::MakeChase(*UtcDate::Parse(k.date))) << "drawn again";
    }
    EXPECT_EQ(game.random().NextU64(), before);
}

TEST(DailyChase, TheChasesOfTwentyThousandDatesGiveTheFixedDigest) {
    // The browser build prints the digest of the same dates (--daily-digest) and compares it with
    // the same constant: any difference of the float arithmetic between the builds shows here.
    engine::Game game;
    EXPECT_EQ(DailyChase::Digest(*UtcDate::Parse("2027-01-01"), 20000), 0xc4f4d46160ec615aull);
}

TEST(DailyChase, TeamsAreTwoDifferentSidesOfOneLeagueAndTheChaseChangesFromDayToDay) {
    engine::Game game;
    int changes = 0;
    ChallengeDataBundle last = DailyChase::MakeChase(kDay - 1);
    for (int day = kDay; day < kDay + 400; ++day) {
        const ChallengeDataBundle c = DailyChase::MakeChase(day);
        const int a = int(c.battingTeamId), b = int(c.bowlingTeamId);
        ASSERT_TRUE(TeamData::IsTeam(c.battingTeamId) && TeamData::IsTeam(c.bowlingTeamId)) << day;
        EXPECT_NE(a, b) << day;
        EXPECT_EQ(a >= int(TEAM_IDS::INDIA), b >= int(TEAM_IDS::INDIA)) << day;
        EXPECT_GE(c.ballToFace, 6);
        EXPECT_GT(c.runsToMake, 0);
        changes += c.runsToMake != last.runsToMake || c.battingTeamId != last.battingTeamId;
        last = c;
    }
    EXPECT_GT(changes, 300);
}

TEST(DailyChase, OnlyTheFirstAttemptOfADayCounts) {
    ScratchDir scratch;
    engine::Game game(scratch.Options());
    DailyEvents events(game);
    DailyChase& daily = *DailyChase::GetInstance();
    daily.clockDay = kDay;
    ASSERT_EQ(daily.Today(), kDay);
    EXPECT_FALSE(daily.Played(kDay));

    PlayDay(kDay, false, 1);
    PlayDay(kDay, true, 4);  // practice: a win that books nothing
    EXPECT_TRUE(daily.Played(kDay));
    EXPECT_EQ(daily.PlayedStreak(kDay), 1);
    EXPECT_EQ(daily.WonStreak(kDay), 0);
    ASSERT_TRUE(daily.ResultOf(kDay));
    EXPECT_FALSE(daily.ResultOf(kDay)->won);
    EXPECT_EQ(daily.ResultOf(kDay)->sixes, 1);
    ASSERT_TRUE(daily.LastSession());
    EXPECT_FALSE(daily.LastSession()->first);

    std::vector<std::pair<std::string, bool>> seen;
    for (const auto& e : events.list) seen.push_back({e["event"], e["first"]});
    const std::vector<std::pair<std::string, bool>> want = {
        {"daily_start", true}, {"daily_result", true}, {"daily_start", false}, {"daily_result", false}};
    EXPECT_EQ(seen, want);
    EXPECT_EQ(events.list[1]["won"], false);
    EXPECT_EQ(events.list[3]["won"], true);
    EXPECT_EQ(events.list[1]["date"], "2027-01-04");
    // Booked on disk at once, before any result screen.
    engine::PrefStore onDisk(scratch.Options().dataDir + "/preferences.json");
    EXPECT_EQ(onDisk.GetInt("daily_last_played", -1), kDay);
    EXPECT_EQ(onDisk.GetInt("daily_played_streak", -1), 1);
    EXPECT_EQ(onDisk.GetInt("daily_begun", 0), -1);
}

TEST(DailyChase, ALastBallUndoneTakesItsBookingBack) {
    ScratchDir scratch;
    engine::Game game(scratch.Options());
    DailyEvents events(game);
    DailyChase& daily = *DailyChase::GetInstance();
    daily.clockDay = kDay;
    daily.Choose(kDay);
    daily.OnMatchStarted();
    ChallengeManager& challenges = *ChallengeManager::GetInstance();
    const ChallengeDataBundle start = challenges.CurrentChallenge();
    auto onDisk = [&](const char* key) {
        return engine::PrefStore(scratch.Options().dataDir + "/preferences.json").GetInt(key, -9);
    };

    // Out on the last wicket: booked as lost at once...
    ChallengeDataBundle out = start;
    out.currentWicket = 10;
    challenges.SetChallengeData(out);
    daily.OnBallBooked();
    EXPECT_EQ(onDisk("daily_last_played"), kDay);
    EXPECT_EQ(onDisk("daily_begun"), -1);
    // ... and the wicket undone: the attempt is under way again, booked nowhere.
    challenges.SetChallengeData(start);
    daily.OnBallReversed();
    EXPECT_EQ(onDisk("daily_last_played"), -1);
    EXPECT_EQ(onDisk("daily_played_streak"), 0);
    EXPECT_EQ(onDisk("daily_begun"), kDay);
    EXPECT_FALSE(daily.ResultOf(kDay));

    ChallengeDataBundle won = start;
    won.currentRun += won.runsToMake;
    won.runsToMake = 0;
    challenges.SetChallengeData(won);
    daily.OnBallBooked();
    daily.OnMatchLeft();
    ASSERT_TRUE(daily.ResultOf(kDay));
    EXPECT_TRUE(daily.ResultOf(kDay)->won);
    EXPECT_EQ(daily.PlayedStreak(kDay), 1);
    EXPECT_EQ(daily.WonStreak(kDay), 1);
    EXPECT_EQ(onDisk("daily_won_streak"), 1);
    ASSERT_EQ(events.list.size(), 2u);  // started, then one result
    EXPECT_EQ(events.list[1]["won"], true);
}

TEST(DailyChase, StreaksOfDaysPlayedAndWon) {
    engine::Game game;
    DailyChase& daily = *DailyChase::GetInstance();
    struct Step {
        int day;  // after kDay
        bool won;
        int played, wonInARow;
    };
    const Step steps[] = {{0, true, 1, 1}, {1, true, 2, 2}, {2, false, 3, 0},
                          {3, true, 4, 1}, {5, true, 1, 1},  // a day missed starts both again
                          {6, true, 2, 2}};
    for (const Step& s : steps) {
        daily.clockDay = kDay + s.day;
        PlayDay(daily.Today(), s.won);
        EXPECT_EQ(daily.PlayedStreak(kDay + s.day), s.played) << s.day;
        EXPECT_EQ(daily.WonStreak(kDay + s.day), s.wonInARow) << s.day;
    }
    EXPECT_EQ(daily.BestPlayedStreak(), 4);
    // The next day, not played yet, the streaks stand; a day later they are gone.
    EXPECT_EQ(daily.PlayedStreak(kDay + 7), 2);
    EXPECT_EQ(daily.WonStreak(kDay + 7), 2);
    EXPECT_EQ(daily.PlayedStreak(kDay + 8), 0);
    EXPECT_EQ(daily.WonStreak(kDay + 8), 0);
}

TEST(DailyChase, AClockMovedBackCountsAsTheLastDateSeen) {
    ScratchDir scratch;
    {
        engine::Game game(scratch.Options());
        DailyChase& daily = *DailyChase::GetInstance();
        daily.clockDay = kDay + 1;
        PlayDay(daily.Today(), true);
        daily.clockDay = kDay;  // the clock goes back a day
        EXPECT_EQ(daily.Today(), kDay + 1);
        PlayDay(daily.Today(), false);
        EXPECT_FALSE(daily.LastSession()->first);
        EXPECT_TRUE(daily.ResultOf(kDay + 1)->won);
    }
    // Also after a restart: the last date seen is saved.
    engine::Game game(scratch.Options());
    DailyChase& daily = *DailyChase::GetInstance();
    daily.clockDay = kDay - 30;
    EXPECT_EQ(daily.Today(), kDay + 1);
    EXPECT_TRUE(daily.Played(daily.Today()));
    daily.clockDay = kDay + 2;
    EXPECT_EQ(daily.Today(), kDay + 2);
    EXPECT_FALSE(daily.Played(kDay + 2));
}

TEST(DailyChase, AKillInTheMiddleOfTheFirstAttemptBooksItOnceAsLost) {
    ScratchDir scratch;
    {
        engine::Game game(scratch.Options());
        DailyChase& daily = *DailyChase::GetInstance();
        daily.clockDay = kDay;
        daily.Choose(kDay);
        daily.OnMatchStarted();
        scratch.KillCopy("data", "killed");  // the game is killed mid-match
    }
    for (int start = 0; start < 2; ++start) {  // the second start finds it booked, not twice
        engine::Game game(scratch.Options("killed"));
        DailyEvents events(game);
        DailyChase& daily = *DailyChase::GetInstance();
        daily.clockDay = kDay;
        // The first start books it and says so; the second finds it booked.
        ASSERT_EQ(events.list.size(), start == 0 ? 1u : 0u);
        if (start == 0) {
            EXPECT_EQ(events.list[0]["event"], "daily_result");
            EXPECT_EQ(events.list[0]["won"], false);
            EXPECT_EQ(events.list[0]["unfinished"], true);
        }
        ASSERT_TRUE(daily.ResultOf(kDay)) << start;
        EXPECT_FALSE(daily.ResultOf(kDay)->won);
        EXPECT_EQ(daily.ResultOf(kDay)->target, DailyChase::MakeChase(kDay).runsToMake);
        EXPECT_EQ(daily.PlayedStreak(kDay), 1);
        daily.Choose(kDay);
        daily.OnMatchStarted();
        EXPECT_FALSE(daily.LastSession()->first) << "a second first attempt";
        daily.OnMatchLeft();
        game.prefs().Flush();
    }
}

TEST(DailyChase, AKillRightAfterTheResultKeepsItAndBooksItOnce) {
    ScratchDir scratch;
    {
        engine::Game game(scratch.Options());
        DailyChase::GetInstance()->clockDay = kDay;
        PlayDay(kDay, true, 2);
        scratch.KillCopy("data", "killed");
    }
    engine::Game game(scratch.Options("killed"));
    DailyChase& daily = *DailyChase::GetInstance();
    daily.clockDay = kDay;
    ASSERT_TRUE(daily.ResultOf(kDay));
    EXPECT_TRUE(daily.ResultOf(kDay)->won);
    EXPECT_EQ(daily.ResultOf(kDay)->sixes, 2);
    EXPECT_EQ(daily.PlayedStreak(kDay), 1);
    EXPECT_EQ(daily.WonStreak(kDay), 1);
}

TEST(DailyChase, TheMatchDrawsFromASourceSeededByTheDateAndTheGameGetsItsOwnBack) {
    engine::Game game;
    game.random().Seed(99);
    engine::Random expected = game.random();
    DailyChase& daily = *DailyChase::GetInstance();
    daily.Choose(kDay);
    daily.OnMatchStarted();
    EXPECT_EQ(game.random().NextU64(), engine::Random(DailyChase::MatchSeed(kDay)).NextU64());
    daily.OnMatchLeft();
    EXPECT_EQ(game.random().NextU64(), expected.NextU64());
}

TEST(DailyChase, TheShareLineMatchesTheResult) {
    DailyResult won{true, 42, 30, 43, 26, 3, 2};
    DailyResult lost{false, 42, 30, 35, 30, 1, 10};
    DailyResult one{true, 10, 6, 10, 1, 0, 1};
    EXPECT_EQ(DailyChase::ShareLine(kDay, won, 5, false),
              "Run Chase daily 2027-01-04 \u2014 chased 42 from 30 in 26 balls, 3 sixes, 2 down. Streak 5");
    EXPECT_EQ(DailyChase::ShareLine(kDay, lost, 1, false),
              "Run Chase daily 2027-01-04 \u2014 fell 7 short of 42 from 30, 1 six, 10 down. Streak 1");
    EXPECT_EQ(DailyChase::ShareLine(kDay + 1, one, 2, true),
              "Run Chase daily 2027-01-05 (practice) \u2014 chased 10 from 6 in 1 ball, 0 sixes, 1 down. Streak 2");

    // The line of a match played is made from what the match booked.
    engine::Game game;
    DailyChase::GetInstance()->clockDay = kDay;
    PlayDay(kDay, true, 3);
    const ChallengeDataBundle c = DailyChase::MakeChase(kDay);
    EXPECT_EQ(DailyChase::GetInstance()->ShareLine(),
              "Run Chase daily 2027-01-04 \u2014 chased " + std::to_string(c.runsToMake) + " from " +
                  std::to_string(c.ballToFace) + " in " + std::to_string(c.ballToFace - 2) +
                  " balls, 3 sixes, 0 down. Streak 1");
}

TEST(DailyChase, DamagedSavesAreNotTrusted) {
    engine::Game game;
    engine::PrefStore& prefs = game.prefs();
    prefs.SetInt("daily_last_seen", UtcDate::kLastDay + 5);  // out of range: none
    prefs.SetInt("daily_last_played", kDay);
    prefs.SetInt("daily_played_streak", -3);    // out of range: 0
    prefs.SetInt("daily_last_won", kDay + 10);  // a win on a day not played: none
    prefs.SetInt("daily_won_streak", 4);
    prefs.SetInt("daily_result_wickets", 11);
    DailyChase& daily = *DailyChase::GetInstance();
    daily.clockDay = kDay;
    EXPECT_EQ(daily.Today(), kDay);
    EXPECT_EQ(daily.PlayedStreak(kDay), 0);
    EXPECT_EQ(daily.WonStreak(kDay), 0);
    ASSERT_TRUE(daily.ResultOf(kDay));
    EXPECT_EQ(daily.ResultOf(kDay)->wickets, 0);
}
