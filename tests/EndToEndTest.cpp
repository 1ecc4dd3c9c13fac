// The real runchase binary, run headless: exit status, event log, screenshots and bad flags.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <unistd.h>
#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

#include "tests/SoakLog.h"

namespace {

namespace fs = std::filesystem;

// The status keeps -1 unless the command ended by a normal exit, so a run that could not be judged
// matches none of the 0, 1 and 2 that the tests expect.
struct RunResult {
    int status = -1;
    std::string err;
};

// Runs the binary with `args` (already shell-quoted where needed), stdout discarded. Safe to call
// from several threads at once.
RunResult RunGame(const std::string& args, bool binary = true) {
    // The counter gives each call a number of its own, and the process id keeps test processes
    // that run side by side apart, so no two runs share a stderr file.
    static std::atomic<int> runs{0};
    fs::path err = fs::temp_directory_path() /
                   ("runchase_e2e_" + std::to_string(::getpid()) + "_" + std::to_string(runs++) + ".err");
    // With `binary` false, `args` is the whole command line, which lets a caller put `timeout` in
    // front of the game. The pieces are joined as plain text and read by the shell, so a path in
    // them must be one shell word, and an empty argument has to be written as ''.
    std::string cmd =
        (binary ? std::string(RUNCHASE_BINARY) + " " : std::string()) + args + " >/dev/null 2>" + err.string();
    // std::system gives a wait status, not an exit code: exit 2 has to be taken out with
    // WEXITSTATUS. A game killed by a signal shows up as 128 plus the signal number, or as -1 when
    // the shell had replaced itself with it, so a crash cannot pass for a refusal.
    int raw = std::system(cmd.c_str());
    RunResult r;
    r.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    std::ifstream in(err);
    std::stringstream s;
    s << in.rdbuf();
    r.err = s.str();
    fs::remove(err);
    return r;
}

// The checked event log at `p`.
SoakLog CheckLog(const fs::path& p) {
    // Finish comes after the last line and before anyone reads the faults or figures. A log that
    // cannot be opened simply gives no lines, so callers also compare the figures with the number
    // of matches they asked for.
    SoakLog log;
    std::ifstream in(p);
    for (std::string line; std::getline(in, line);) log.Line(line);
    log.Finish();
    return log;
}

// The first few of `lines`, one a line.
std::string Join(const std::vector<std::string>& lines) {
    // Ten lines at most, so that a failure with thousands of faults stays readable: 13 lines give
    // the first ten and "... and 3 more".
    std::string out;
    for (size_t i = 0; i < lines.size() && i < 10; ++i) out += lines[i] + "\n";
    if (lines.size() > 10) out += "... and " + std::to_string(lines.size() - 10) + " more\n";
    return out;
}

// A file that is missing or cannot be opened reads as "". Two missing files therefore compare
// equal, and a test that compares contents needs another check that there was something to
// compare.
std::string ReadFile(const fs::path& p) {
    std::ifstream in(p);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// Gives each test a folder of its own for scripts, event logs and saves. The games it starts get
// their --data-dir inside it, so the saves of one test do not reach another, and a test that needs
// two runs to share saves passes the same folder twice.
class EndToEndTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir = fs::temp_directory_path() / ("runchase_e2e_" + std::to_string(::getpid()) + "_" +
                                           ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // Process ids come round again, so a folder of this name may be left from a test process
        // that was stopped before TearDown. Its old saves would change how the game starts.
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    // Runs after a failed ASSERT too, since that leaves just the test body. Links inside the
    // folder are removed as links; what they point at stays.
    void TearDown() override { fs::remove_all(dir); }
    // Builds the name and creates nothing. It gives a string because the result is mostly pasted
    // into a command line.
    std::string Path(const std::string& name) const { return (dir / name).string(); }
    fs::path dir;
};

TEST_F(EndToEndTest, SameSeedAndInputGiveIdenticalEventLogs) {
    // Three taps on the demo's shot button (bottom centre of the screen).
    std::ofstream(Path("taps.jsonl")) << "{\"t\":0.5,\"type\":\"tap\",\"x\":270,\"y\":80}\n"
                                         "{\"t\":1.5,\"type\":\"tap\",\"x\":270,\"y\":80}\n"
                                         "# a comment line\n"
                                         "{\"t\":2.5,\"type\":\"tap\",\"x\":270,\"y\":80}\n";
    // Each run has its own data folder, or the second would start from what the first had saved.
    // The comment line in the script must be skipped: both runs have to end with status 0 and the
    // three taps still have to count.
    for (const char* run : {"a", "b"}) {
        RunResult r =
            RunGame("--headless --scene Demo --seed 7 --seconds 3 --data-dir " + Path(std::string("data_") + run) +
                    " --input " + Path("taps.jsonl") + " --events " + Path(std::string(run) + ".jsonl"));
        ASSERT_EQ(r.status, 0) << r.err;
    }
    // Equality alone would also hold for two empty logs; the search for game_start shows that
    // there is a log at all.
    std::string a = ReadFile(Path("a.jsonl")), b = ReadFile(Path("b.jsonl"));
    EXPECT_EQ(a, b);
    EXPECT_NE(a.find("\"event\":\"game_start\""), std::string::npos);
    // Counts the places where the name occurs, stepping one character past each hit so that the
    // search moves on. Three taps on the button must give three.
    size_t shots = 0;
    for (size_t at = a.find("demo_shot"); at != std::string::npos; at = a.find("demo_shot", at + 1)) ++shots;
    EXPECT_EQ(shots, 3u) << a;

    RunResult other = RunGame("--headless --scene Demo --seed 8 --seconds 3 --data-dir " + Path("data_c") +
                              " --input " + Path("taps.jsonl") + " --events " + Path("c.jsonl"));
    ASSERT_EQ(other.status, 0);
    EXPECT_NE(ReadFile(Path("c.jsonl")), a);  // the seed reaches the game's draws
}

TEST_F(EndToEndTest, WithoutASeedEachLaunchSeedsFromTheClockAndLogsTheSeedToReplay) {
    // The seed is read as an unsigned 64-bit number so that a large one is not narrowed. A log
    // without game_start gives 0, and if both logs lacked it the two equal zeros would fail the
    // EXPECT_NE below.
    auto seedOf = [&](const std::string& events) -> unsigned long long {
        std::istringstream in(ReadFile(events));
        std::string line;
        while (std::getline(in, line)) {
            const auto e = nlohmann::json::parse(line);
            if (e["event"] == "game_start") return e["seed"].get<unsigned long long>();
        }
        return 0;
    };
    // All three runs use one data folder, so the replayed run starts from whatever the first two
    // left there and must still write the first log again, byte for byte.
    const std::string base = "--headless --scene Game --autoplay --seconds 8 --data-dir " + Path("data");
    const RunResult a = RunGame(base + " --events " + Path("a.jsonl"));
    const RunResult b = RunGame(base + " --events " + Path("b.jsonl"));
    ASSERT_EQ(a.status, 0) << a.err;
    ASSERT_EQ(b.status, 0) << b.err;
    const unsigned long long seedA = seedOf(Path("a.jsonl")), seedB = seedOf(Path("b.jsonl"));
    EXPECT_NE(seedA, seedB);
    // The seed looked for in the printed hint is the one taken from the event log, so the two
    // places must agree on it.
    EXPECT_NE(a.err.find("replay with --seed " + std::to_string(seedA)), std::string::npos) << a.err;
    // The logged seed replays the run.
    const RunResult again = RunGame(base + " --seed " + std::to_string(seedA) + " --events " + Path("a2.jsonl"));
    ASSERT_EQ(again.status, 0) << again.err;
    EXPECT_EQ(ReadFile(Path("a.jsonl")), ReadFile(Path("a2.jsonl")));
}

TEST_F(EndToEndTest, HeadlessScreenshotAtAGivenTime) {
    // The --at flag goes together with --screenshot; on its own it is one of the refused cases in
    // BadFlagsGiveOneLineAndStatusTwo.
    RunResult r =
        RunGame("--headless --seconds 5 --screenshot " + Path("out.png") + " --at 2 --data-dir " + Path("data"));
    ASSERT_EQ(r.status, 0) << r.err;
    ASSERT_TRUE(fs::exists(Path("out.png")));
    std::string png = ReadFile(Path("out.png"));
    // Checked first with an ASSERT because substr throws when its start lies beyond the end of the
    // string. A PNG begins with one non-text byte and then the letters PNG, hence the start at 1.
    ASSERT_GT(png.size(), 1000u);
    EXPECT_EQ(png.substr(1, 3), "PNG");
}

TEST_F(EndToEndTest, FrameStatsArePrintedAndLoggedAtExit) {
    RunResult r = RunGame("--headless --scene Game --seconds 2 --frame-stats --events " + Path("e.jsonl") +
                          " --data-dir " + Path("data"));
    ASSERT_EQ(r.status, 0) << r.err;
    // No --frame-rate is given: 2 s at the default 60 frames a second make 120 frames. A change of
    // the default changes this number here and in the event below.
    EXPECT_NE(r.err.find("frames 120, median "), std::string::npos) << r.err;
    // Stays null until a frame_stats line is found, which the ASSERT on is_object reports. Were
    // there several such lines, the last would count.
    nlohmann::json stats;
    std::istringstream lines(ReadFile(Path("e.jsonl")));
    for (std::string line; std::getline(lines, line);)
        if (line.find("\"frame_stats\"") != std::string::npos) stats = nlohmann::json::parse(line);
    ASSERT_TRUE(stats.is_object());
    EXPECT_EQ(stats["frames"], 120);
    for (const char* key : {"median_ms", "p99_ms", "worst_ms"}) EXPECT_GE(stats[key].get<double>(), 0) << key;
    EXPECT_LE(stats["median_ms"].get<double>(), stats["p99_ms"].get<double>());
    // Among 120 frames the 99th percentile lies at or beside the worst one, so the two figures can
    // be all but equal; the 0.01 ms leaves room for a rounding difference between them.
    EXPECT_LE(stats["p99_ms"].get<double>(), stats["worst_ms"].get<double>() + 0.01);
}

TEST_F(EndToEndTest, BadFlagsGiveOneLineAndStatusTwo) {
    // Some cases hold a bad value and others a good one without the flag it needs, or beside one
    // it cannot go with. 2027-02-29 is no date as 2027 is no leap year, and 2027-1-4 lacks its
    // zeros. Three dates from 9999-12-30 would be the 30th, the 31st and a day in the year 10000,
    // which no longer fits four digits.
    const char* cases[] = {"--bogus",
                           "--seconds 0",
                           "--seconds abc",
                           "--seed -3",
                           "--at 2",
                           "--scene Nowhere",
                           "--input /nonexistent/script.jsonl",
                           "--headless extra",
                           "--teams IND,KKR",
                           "--teams IND,KKR --scene Game",
                           "--autoplay --tournament NEPAL",
                           "--autoplay --tournament XYZ",
                           "--tournament KKR",
                           "--autoplay --tournament KKR --teams KKR,MI",
                           "--autoplay --tournament KKR --scene Game",
                           "--powerups GOLD_TIMING",
                           "--autoplay --powerups REVERSE_BALL",
                           "--autoplay --powerups GOLD_TIMING,gold",
                           "--frame-rate 0",
                           "--frame-rate fast",
                           "--frame-rate 200000",
                           "--daily 2027-02-29",
                           "--daily 2027-1-4",
                           "--daily tomorrow",
                           "--autoplay --daily 2027-01-04 --tournament KKR",
                           "--input-offset-ms 201",
                           "--input-offset-ms -5",
                           "--input-offset-ms 1.5",
                           "--bot-style lofted",
                           "--autoplay --bot-style sideways",
                           "--autoplay --bot-power 0",
                           "--autoplay --bot-power 1.5",
                           "--bot-power 0.5",
                           "--daily-digest 5",
                           "--daily 2027-01-01 --daily-digest 0",
                           "--daily 9999-12-30 --daily-digest 3",
                           "--events ''",
                           "--screenshot ''",
                           "--scene ''"};
    for (const char* args : cases) {
        // The data folder is added to each case, so a flag accepted by mistake would write its
        // saves into the test's folder and not into the player's.
        RunResult r = RunGame(std::string(args) + " --data-dir " + Path("data"));
        EXPECT_EQ(r.status, 2) << args;
        // Exactly one newline: a refusal without a message fails just as one that prints a page of
        // help does.
        EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << args << ": " << r.err;
    }
    // Stands apart from the table because the loop adds a --data-dir of its own to each case.
    RunResult empty = RunGame("--headless --seconds 1 --data-dir ''");
    EXPECT_EQ(empty.status, 2) << "an empty data folder is not the default one";
    EXPECT_NE(empty.err.find("--data-dir"), std::string::npos) << empty.err;
    // The first line is a valid tap and the second is not, so the message has to give the place in
    // the script and not merely refuse it.
    std::ofstream(Path("bad.jsonl")) << "{\"t\":0.5,\"type\":\"tap\",\"x\":270,\"y\":80}\nnot json\n";
    RunResult r = RunGame("--headless --seconds 1 --input " + Path("bad.jsonl"));
    EXPECT_EQ(r.status, 2);
    EXPECT_NE(r.err.find("line 2"), std::string::npos) << r.err;
}

// Touches act at the simulation tick they belong to: one script of a match gives the same game at
// 30, 60 and 144 frames a second and unthrottled (the events apart from their times), shots and
// their timing included; and the bot, watching the ball over a time rather than a count of frames,
// still swipes when thousands of frames go by each second.
TEST_F(EndToEndTest, TheSameTouchesGiveTheSameMatchAtAnyFrameRate) {
    const std::string script = std::string(RUNCHASE_SOURCE_DIR) + "/tests/fixtures/input/match_at_any_frame_rate.jsonl";
    // Turns a log into lines that can be compared across frame rates. Each event is parsed and
    // written out again, and since nlohmann::json keeps object keys sorted, two events with the
    // same members give the same text. An unreadable line throws and fails the test.
    auto untimed = [&](const std::string& events) {
        std::vector<std::string> lines;
        std::istringstream in(ReadFile(events));
        for (std::string line; std::getline(in, line);) {
            nlohmann::json e = nlohmann::json::parse(line);
            if (e["event"] == "game_end") continue;  // it counts the frames
            e.erase("t");
            lines.push_back(e.dump());
        }
        return lines;
    };
    std::vector<std::string> at60;
    // 60 comes first because the first pass fills `at60`, the reference that the other rates are
    // compared with. Each rate has its own data folder, so no run sees the saves of another.
    for (const char* rate : {"60", "30", "144", "24000"}) {
        const std::string events = Path(std::string("e") + rate + ".jsonl");
        // The script's taps are timed for balls that are not shown again.
        fs::create_directories(Path(std::string("d") + rate));
        // Has to be in place before the game starts. Saved numbers have the form values, then the
        // name, then "i" for an integer, the same form that other tests here read back from
        // preferences.json.
        std::ofstream(Path(std::string("d") + rate + "/preferences.json"))
            << R"({"values":{"auto_replay_state":{"i":0}}})";
        const RunResult r =
            RunGame("--headless --scene Game --seed 5 --seconds 26 --frame-rate " + std::string(rate) + " --input " +
                    script + " --events " + events + " --data-dir " + Path(std::string("d") + rate));
        ASSERT_EQ(r.status, 0) << r.err;
        const std::vector<std::string> lines = untimed(events);
        // Four logs in which nothing happens would also be equal. The reference must therefore
        // show that the script did its work: at least two contacts, and one pause with its resume.
        if (at60.empty()) {
            at60 = lines;
            // Looks for the text exactly as dump() writes it, without spaces. The closing quote is
            // part of it, so "pause" does not also count a longer name that begins the same way.
            auto count = [&](const char* name) {
                return std::count_if(lines.begin(), lines.end(), [&](const std::string& l) {
                    return l.find(std::string("\"event\":\"") + name + "\"") != std::string::npos;
                });
            };
            EXPECT_GE(count("contact"), 2) << Join(lines);
            EXPECT_EQ(count("pause"), 1) << Join(lines);
            EXPECT_EQ(count("resume"), 1) << Join(lines);
            continue;
        }
        EXPECT_EQ(lines, at60) << rate << " frames a second:\n" << Join(lines);
    }

    // 6 s at 24000 frames a second are 144000 frames. The bot must both swipe and hit, because a
    // swipe made at the wrong moment would leave a bot_swipe in the log and no contact.
    const RunResult bot =
        RunGame("--headless --scene Game --autoplay --seed 5 --seconds 6 --frame-rate 24000 --events " +
                Path("bot.jsonl") + " --data-dir " + Path("bot"));
    ASSERT_EQ(bot.status, 0) << bot.err;
    const std::string log = ReadFile(Path("bot.jsonl"));
    EXPECT_NE(log.find("\"event\":\"bot_swipe\""), std::string::npos);
    EXPECT_NE(log.find("\"event\":\"contact\""), std::string::npos);
}

// The input offset starts every shot that many milliseconds before the swipe's end: the same swipes
// then meet the ball further into their swing. At 0 the game is exactly the one without it.
TEST_F(EndToEndTest, TheInputOffsetStartsShotsEarlierAndZeroChangesNothing) {
    const std::string script = std::string(RUNCHASE_SOURCE_DIR) + "/tests/fixtures/input/match_at_any_frame_rate.jsonl";
    // `flag` is joined straight onto the folder name, so it must begin with a space or be empty.
    // The status is checked with EXPECT because ASSERT returns without a value, which a lambda
    // that returns a string cannot do.
    auto play = [&](const std::string& name, const std::string& flag) {
        const RunResult r = RunGame("--headless --scene Game --seed 5 --seconds 12 --input " + script + " --events " +
                                    Path(name + ".jsonl") + " --data-dir " + Path(name) + flag);
        EXPECT_EQ(r.status, 0) << r.err;
        return ReadFile(Path(name + ".jsonl"));
    };
    // A log with no contact gives 999. For the plain run the ASSERT below catches it; for the
    // early run it is too large to pass as a smaller difference.
    auto firstContactFrameDifference = [](const std::string& log) {
        std::istringstream in(log);
        for (std::string line; std::getline(in, line);) {
            const auto e = nlohmann::json::parse(line);
            if (e["event"] == "contact") return e["frameDifference"].get<int>();
        }
        return 999;
    };
    // The zero run is compared as a whole log, times included. The 60 ms run is compared by the
    // first contact alone, whose frameDifference must drop when the shot starts sooner.
    const std::string plain = play("plain", "");
    EXPECT_EQ(play("zero", " --input-offset-ms 0"), plain);
    const int onTime = firstContactFrameDifference(plain);
    ASSERT_NE(onTime, 999) << plain;
    EXPECT_LT(firstContactFrameDifference(play("early", " --input-offset-ms 60")), onTime);
}

TEST_F(EndToEndTest, FiftyBotMatchesEveryBallEndsAndTheBookingAddsUp) {
    // At half skill the bot misses often enough to be bowled now and then.
    RunResult r = RunGame("--headless --scene Game --autoplay --skill 0.5 --matches 50 --seed 1 --events " +
                          Path("m.jsonl") + " --data-dir " + Path("data"));
    ASSERT_EQ(r.status, 0) << r.err;
    const SoakLog log = CheckLog(Path("m.jsonl"));
    EXPECT_TRUE(log.Faults().empty()) << Join(log.Faults());
    // The faults are checked first, but a log that stopped early or was not written might show
    // none, so the counts have to reach 50 as well.
    EXPECT_EQ(log.figures().matches, 50);
    EXPECT_EQ(log.figures().ended, 50);
    EXPECT_EQ(log.figures().deliveries, log.figures().results);
    // Every kind of result the bot can meet turns up over fifty chases. (It runs only when no throw
    // can beat it, so run-outs are left to the tests that set one up.)
    for (const char* kind : {"-1BOWLED", "-1CAUGHT", "0NOT_OUT", "1NOT_OUT", "2NOT_OUT", "4NOT_OUT", "6NOT_OUT"})
        EXPECT_TRUE(log.figures().kinds.count(kind)) << kind;
}

// Bot matches at every skill from hopeless to perfect and on several seeds: every delivery ends in
// exactly one result within 30 s of game time, none is refused, every booking adds up and every
// match ends. The size comes from the environment, so tools/soak.sh runs the long version of it:
// RUNCHASE_SOAK_MATCHES (matches per run, default 30), RUNCHASE_SOAK_SEEDS (default "1,2"),
// RUNCHASE_SOAK_SKILLS (default "0,0.3,0.6,0.8,1") and RUNCHASE_SOAK_JOBS (runs at once, default 2).
TEST_F(EndToEndTest, SoakEveryDeliveryEndsInOneResultThatAddsUp) {
    // A variable that is set but empty counts as not set. Without that, std::stoi would get "" and
    // throw.
    auto env = [](const char* name, const char* fallback) {
        const char* v = std::getenv(name);
        return std::string(v && *v ? v : fallback);
    };
    // Empty items are dropped, so "0,,1," gives "0" and "1" and a stray comma does not start a run
    // with an empty skill or seed.
    auto list = [](const std::string& text) {
        std::vector<std::string> out;
        std::stringstream s(text);
        for (std::string item; std::getline(s, item, ',');)
            if (!item.empty()) out.push_back(item);
        return out;
    };
    // Text that is no number makes std::stoi throw, which fails the test. The value also sets the
    // limit on game time further down: 30 matches give 30 x 600 = 18000 s.
    const int matches = std::stoi(env("RUNCHASE_SOAK_MATCHES", "30"));
    // At least one, because with no worker thread not a single run would be made and each would be
    // reported as failed.
    const int jobs = std::max(1, std::stoi(env("RUNCHASE_SOAK_JOBS", "2")));
    // Skill and seed stay text, so the flag and the file name carry just what was written in the
    // environment, with no number formatting in between.
    struct Run {
        std::string skill, seed;
        RunResult result;
        SoakLog log;
    };
    std::vector<Run> runs;
    // One run for each pair of skill and seed: the defaults give 5 x 2 = 10 runs, or 300 matches.
    // The list must be complete before the threads start, because a worker holds a reference to
    // its element and a growing vector would move it.
    for (const std::string& skill : list(env("RUNCHASE_SOAK_SKILLS", "0,0.3,0.6,0.8,1")))
        for (const std::string& seed : list(env("RUNCHASE_SOAK_SEEDS", "1,2")))
            runs.push_back({skill, seed, {}, SoakLog{}});

    // A frozen match would run on for ever: the game time is capped far above what the matches need.
    const std::string cap = std::to_string(matches * 600);
    std::atomic<size_t> next{0};
    auto worker = [&] {
        // The atomic counter hands each index to one thread. Workers thus write to different
        // elements and need no lock, and a thread that draws an index past the end stops.
        for (size_t i = next++; i < runs.size(); i = next++) {
            Run& run = runs[i];
            const std::string name = "soak_" + run.skill + "_" + run.seed;
            run.result = RunGame("--headless --scene Game --autoplay --matches " + std::to_string(matches) +
                                 " --seed " + run.seed + " --skill " + run.skill + " --seconds " + cap + " --events " +
                                 Path(name + ".jsonl") + " --data-dir " + Path(name));
            run.log = CheckLog(Path(name + ".jsonl"));
            // The findings are already in run.log. Deleting the event log at once keeps a long
            // soak from holding the logs of all its runs on disk until TearDown.
            fs::remove(Path(name + ".jsonl"));
        }
    };
    std::vector<std::thread> pool;
    for (int i = 0; i < jobs; ++i) pool.emplace_back(worker);
    // All joins come before the results are read: they make the workers' writes visible here and
    // end their use of the local variables captured by reference.
    for (std::thread& t : pool) t.join();

    SoakLog::Figures total;
    for (const Run& run : runs) {
        SCOPED_TRACE("skill " + run.skill + ", seed " + run.seed);
        EXPECT_EQ(run.result.status, 0) << run.result.err;
        EXPECT_TRUE(run.log.Faults().empty()) << Join(run.log.Faults());
        const SoakLog::Figures& f = run.log.figures();
        // Checked for each run and not on the total, so that a run with too many matches cannot
        // make up for one with too few. The totals are just for the printed summary.
        EXPECT_EQ(f.ended, matches) << "every match is played to its end";
        total.matches += f.matches;
        total.ended += f.ended;
        total.deliveries += f.deliveries;
        total.results += f.results;
        total.deadBalls += f.deadBalls;
        total.longestBall = std::max(total.longestBall, f.longestBall);
    }
    std::cout << "soak: " << runs.size() << " runs, " << total.ended << " matches, " << total.deliveries
              << " deliveries, " << total.results << " results, " << total.deadBalls << " dead balls, longest ball "
              << total.longestBall << " s\n";
}

// Neither call has --headless or a length of play, and RunGame sets no time limit, so both flags
// have to answer and end by themselves.
TEST_F(EndToEndTest, VersionAndHelpExitZero) {
    EXPECT_EQ(RunGame("--version").status, 0);
    EXPECT_EQ(RunGame("--help").status, 0);
}

// Status 1 is for a run that started but could not keep its output, as against 2 for a command
// that is refused before it begins.
TEST_F(EndToEndTest, ARunThatCannotSaveOrWriteItsEventsEndsWithAFailure) {
    std::ofstream(Path("a_file")) << "not a directory";
    fs::create_directories(Path("unreadable/preferences.json"));  // a directory where the file should be
    struct Case {
        std::string args, says;
    };
    // /dev/full can be opened but fails on writing, as a full disk does, while the path through
    // no/such/dir already fails on opening. A file named a_file stands where a folder is needed,
    // so the data folder cannot be made.
    const Case cases[] = {
        {"--events /dev/full --data-dir " + Path("d1"), "could not write the events to /dev/full"},
        {"--events " + Path("no/such/dir/e.jsonl") + " --data-dir " + Path("d2"), "could not write the events"},
        {"--data-dir " + Path("a_file") + "/data", "could not save to " + Path("a_file") + "/data/preferences.json"},
        {"--data-dir " + Path("unreadable"), "it could not be read"},
        {"--screenshot /dev/full --data-dir " + Path("d4"), "could not write the screenshot /dev/full"},
    };
    for (const Case& c : cases) {
        RunResult r = RunGame("--headless --seconds 1 " + c.args);
        EXPECT_EQ(r.status, 1) << c.args << ": " << r.err;
        std::istringstream err(r.err);
        // Other lines on stderr are allowed. Just those that begin with "runchase: " count as the
        // closing message, and there must be exactly one, with the reason in it.
        int summaries = 0;
        for (std::string line; std::getline(err, line);)
            if (line.rfind("runchase: ", 0) == 0) {
                ++summaries;
                EXPECT_NE(line.find(c.says), std::string::npos) << line;
            }
        EXPECT_EQ(summaries, 1) << c.args << ": " << r.err;
    }
    EXPECT_TRUE(fs::is_directory(Path("unreadable/preferences.json"))) << "an unreadable file is left as it is";
    // The counterpart of the cases above: the same flags with paths that can be written end with
    // 0, so the failures come from the paths.
    EXPECT_EQ(RunGame("--headless --seconds 1 --events " + Path("ok.jsonl") + " --data-dir " + Path("d3")).status, 0);
}

// A path given to --events or --screenshot never points at a file the game keeps, by any name.
TEST_F(EndToEndTest, TheWrittenPathsNeverPointAtWhatTheGameKeeps) {
    const std::string data = Path("data");
    // A first run makes the save that the cases then aim at. It must not be empty, or the
    // comparison at the end would hold even with no save there.
    ASSERT_EQ(RunGame("--headless --seconds 1 --data-dir " + data).status, 0);
    const std::string save = ReadFile(data + "/preferences.json");
    ASSERT_FALSE(save.empty());
    // Two further names for the save. A symbolic link leads back to the file when its path is
    // resolved; a hard link does not, since it is a second directory entry for the same file, and
    // a comparison of paths alone would let it through.
    fs::create_symlink(data + "/preferences.json", Path("link.jsonl"));
    fs::create_hard_link(data + "/preferences.json", Path("hard.jsonl"));
    const std::string root = RUNCHASE_SOURCE_DIR;
    // Covers existing files and new ones: new.jsonl and shot.png do not exist yet and are refused
    // because they would lie in the data folder, the first of them also when reached through "..".
    const std::string cases[] = {
        "--events " + data + "/preferences.json",
        "--events " + data + "/runchase.log",
        "--events " + data + "/../data/new.jsonl",
        "--screenshot " + data + "/shot.png",
        "--events " + Path("link.jsonl"),
        "--events " + Path("hard.jsonl"),
        "--screenshot " + root + "/data/menu/menu.json",
        "--events /data/data/com.runchase.cricket/shared_prefs/Cocos2dxPrefsFile.xml",
    };
    for (const std::string& args : cases) {
        RunResult r = RunGame("--headless --seconds 1 --data-dir " + data + " " + args);
        EXPECT_EQ(r.status, 2) << args << ": " << r.err;
        EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << args << ": " << r.err;
    }
    // Compared once after all cases, so damage done by one of them would still be found even if
    // each had ended with the right status.
    EXPECT_EQ(ReadFile(data + "/preferences.json"), save);
    EXPECT_FALSE(fs::exists(data + "/preferences.json.damaged.1"));
}

// A second copy of the game on a folder that another copy holds says so, plays, and saves nothing.
TEST_F(EndToEndTest, ASecondCopyOnOneDataFolderRunsWithoutSaving) {
    const std::string data = Path("data");
    ASSERT_EQ(RunGame("--headless --seconds 1 --data-dir " + data).status, 0);
    const std::string save = ReadFile(data + "/preferences.json");
    // Opened without O_CREAT, so the lock file must have been left by the first run. The test
    // itself then plays the part of the other copy.
    int fd = ::open((data + "/runchase.lock").c_str(), O_RDWR);
    ASSERT_GE(fd, 0);
    // LOCK_NB makes a lock that is still held fail at once instead of waiting for ever. flock
    // belongs to the open file description, so the game's own open of the file is shut out even
    // though this process started it.
    ASSERT_EQ(::flock(fd, LOCK_EX | LOCK_NB), 0) << "the first copy let go of the folder when it ended";
    RunResult second = RunGame("--headless --seconds 1 --scene Game --autoplay --data-dir " + data);
    ::close(fd);
    // The run plays on but ends with 1, the status of a run that could not save, and the save on
    // disk is the same as before.
    EXPECT_EQ(second.status, 1) << second.err;
    EXPECT_NE(second.err.find("another copy of the game is using " + data), std::string::npos) << second.err;
    EXPECT_EQ(ReadFile(data + "/preferences.json"), save);
    EXPECT_EQ(RunGame("--headless --seconds 1 --data-dir " + data).status, 0)
        << "the lock went with the copy that held it";
}

// Special files and links in the game's places: refused at once, and never written through.
TEST_F(EndToEndTest, SpecialFilesAndLinksInTheGamesPlacesNeitherHangNorAreWrittenThrough) {
    // A file outside the game's places with known contents. If the game wrote through one of the
    // links below, the text would change.
    const std::string victim = Path("victim");
    std::ofstream(victim) << "precious";
    // `make` puts the special file in place before the run, and `status` is the exit expected
    // then.
    struct Case {
        const char* name;
        std::function<void(const std::string&)> make;
        std::string args;
        int status;
    };
    // The statuses follow what is lost: 1 when the save cannot be kept, 0 when just the log is
    // affected or a stale temporary save is in the way, 2 when a file named by a flag is unusable.
    const Case cases[] = {
        {"a FIFO as the save", [](const std::string& d) { ::mkfifo((d + "/preferences.json").c_str(), 0644); }, "", 1},
        {"a FIFO as the log", [](const std::string& d) { ::mkfifo((d + "/runchase.log").c_str(), 0644); }, "", 0},
        {"a link as the log", [&](const std::string& d) { fs::create_symlink(victim, d + "/runchase.log"); }, "", 0},
        {"a link as the temporary save",
         [&](const std::string& d) { fs::create_symlink(victim, d + "/preferences.json.tmp"); }, "", 0},
        {"a FIFO as the input script", [&](const std::string&) { ::mkfifo(Path("input.jsonl").c_str(), 0644); },
         "--input " + Path("input.jsonl"), 2},
    };
    for (const Case& c : cases) {
        // The index in the table names the folder. Taking the address works because `c` is a
        // reference into the array; a copy would have an address outside it.
        const std::string data = Path(std::string("data_") + std::to_string(&c - cases));
        fs::create_directories(data);
        c.make(data);
        // Opening a FIFO can block until something opens its other end. `timeout` turns such a
        // hang into a kill after 20 s, whose status matches none of the expected ones. `binary` is
        // false because the command has to begin with `timeout`.
        RunResult r = RunGame("timeout -s KILL 20 " + std::string(RUNCHASE_BINARY) +
                                  " --headless --seconds 1 --data-dir " + data + " " + c.args,
                              false);
        EXPECT_EQ(r.status, c.status) << c.name << ": " << r.err;
        EXPECT_EQ(ReadFile(victim), "precious") << c.name;
        // The script's FIFO lies in the test's folder and not in `data`. In the other cases there
        // is nothing to remove, which fs::remove takes without an error.
        fs::remove(Path("input.jsonl"));
    }
}

// SIGKILL cannot be caught, so nothing can be flushed on the way out: whatever is in the file was
// written while the match was going on.
TEST_F(EndToEndTest, AKilledRunLeavesOnlyWholeEventLines) {
    // The bot plays for far longer than it is given; the kill comes in the middle of a match.
    const std::string cmd = "timeout -s KILL 4 " + std::string(RUNCHASE_BINARY) +
                            " --headless --scene Game --autoplay --matches 1000 --seed 3 --events " + Path("k.jsonl") +
                            " --data-dir " + Path("data") + " >/dev/null 2>&1";
    (void)std::system(cmd.c_str());
    const std::string text = ReadFile(Path("k.jsonl"));
    // Has to stop the test here, since back() on an empty string is undefined.
    ASSERT_FALSE(text.empty()) << "the run wrote nothing before the kill";
    // getline returns a last line without its newline just like a whole one, so the cut has to be
    // looked for in the raw text. The loop then checks that each line is JSON; accept() reports a
    // bad one without throwing.
    EXPECT_EQ(text.back(), '\n') << "the last line was cut";
    std::istringstream in(text);
    int lines = 0;
    for (std::string line; std::getline(in, line); ++lines)
        EXPECT_TRUE(nlohmann::json::accept(line)) << "line " << lines + 1 << ": " << line;
    EXPECT_GT(lines, 1);
}

// Reads an event log into its events.
std::vector<nlohmann::json> Events(const std::string& path) {
    // A malformed line throws and fails the test that asked for the log. A missing file gives an
    // empty list, so callers check that the events they need are there.
    std::vector<nlohmann::json> out;
    std::ifstream in(path);
    for (std::string line; std::getline(in, line);)
        if (!line.empty()) out.push_back(nlohmann::json::parse(line));
    return out;
}

// Each tap relies on the screen that the ones before it have opened. Moving a button or
// lengthening a change of scene can make one tap miss, and the road then differs from that point
// on.
TEST_F(EndToEndTest, TheWholeRoadFromTheSplashThroughAMatchAndBackHomeByTouches) {
    // Screen points of the buttons (virtual pixels, origin bottom left); the splash lasts 2 s.
    std::ofstream(Path("road.jsonl")) << "{\"t\":2.5,\"type\":\"tap\",\"x\":492,\"y\":912}\n"   // the inventory's close
                                         "{\"t\":3.0,\"type\":\"tap\",\"x\":270,\"y\":560}\n"   // quick challenge
                                         "{\"t\":4.8,\"type\":\"tap\",\"x\":340,\"y\":85}\n"    // play
                                         "{\"t\":7.5,\"type\":\"tap\",\"x\":270,\"y\":480}\n"   // the card
                                         "{\"t\":9.0,\"type\":\"tap\",\"x\":60,\"y\":890}\n"    // pause
                                         "{\"t\":10.0,\"type\":\"tap\",\"x\":270,\"y\":300}\n"  // home
                                         "{\"t\":12.0,\"type\":\"tap\",\"x\":175,\"y\":410}\n"  // yes, quit
                                         "{\"t\":16.0,\"type\":\"tap\",\"x\":270,\"y\":135}\n";  // continue
    RunResult r = RunGame("--headless --seed 2 --seconds 17 --data-dir " + Path("data") + " --input " +
                          Path("road.jsonl") + " --events " + Path("road.events"));
    ASSERT_EQ(r.status, 0) << r.err;
    // Reduces the log to its steps between screens, in order. The whole list is compared, so an
    // unexpected popup or a finished advert fails the test just as a missing step does.
    std::vector<std::string> road;
    for (const auto& e : Events(Path("road.events"))) {
        const std::string name = e["event"];
        if (name == "scene" || name == "screen") road.push_back(name + " " + std::string(e["name"]));
        if (name == "popup")
            road.push_back("popup " + std::string(e["name"]) + (e["shown"] == true ? " shown" : " hidden"));
        if (name == "match_start" || name == "pause") road.push_back(name);
        if (name == "ad_finished")
            road.push_back(name + " " + std::string(e["placement"]) + " " + std::string(e["result"]));
        if (name == "challenge_end") {
            road.push_back(name);
            // The player quits before scoring, so the single chase counts as lost with 0 runs.
            EXPECT_EQ(e["won"], false);
            EXPECT_EQ(e["tournament"], false);
            EXPECT_EQ(e["runs"], 0);
        }
    }
    const std::vector<std::string> expected = {"scene Boot",
                                               "scene Menu",
                                               "popup PW_Inventory shown",
                                               "screen HOME",
                                               "popup PW_Inventory hidden",
                                               "screen QC_SELECT",
                                               "scene Game",
                                               "match_start",
                                               "popup PreMatchCard shown",
                                               "popup PreMatchCard hidden",
                                               "pause",
                                               "popup PauseScreen shown",
                                               "popup QuitPopup shown",
                                               "popup PauseScreen hidden",
                                               "popup QuitPopup hidden",
                                               "scene Menu",
                                               "screen CHALLENGE_END",
                                               "challenge_end",
                                               "screen HOME"};  // no video after a player's first match
    EXPECT_EQ(road, expected);
    const nlohmann::json prefs = nlohmann::json::parse(ReadFile(Path("data/preferences.json")));
    // data_13 is the newest of the ten saved results, data_4 to data_13, and 0 is a loss. The
    // second value records that the inventory's introduction has been shown, which the next start
    // depends on.
    EXPECT_EQ(prefs["values"]["data_13"]["i"], 0);
    EXPECT_EQ(prefs["values"]["first_power_up_intro"]["i"], 1);

    // The next start goes to the home screen without the introduction.
    r = RunGame("--headless --seconds 3 --data-dir " + Path("data") + " --events " + Path("again.events"));
    ASSERT_EQ(r.status, 0) << r.err;
    for (const auto& e : Events(Path("again.events"))) EXPECT_NE(e["event"], "popup") << e.dump();
}

TEST_F(EndToEndTest, TwentyBotMatchesThroughTheMenusWriteTheWinHistory) {
    RunResult r = RunGame("--headless --autoplay --matches 20 --seed 5 --teams RCB,CSK --data-dir " + Path("data") +
                          " --events " + Path("bot.events"));
    ASSERT_EQ(r.status, 0) << r.err;
    std::vector<bool> results;
    std::vector<std::pair<int, int>> targets;  // wins among the last ten when the match began, runs to make
    int videos = 0, skipped = 0;
    for (const auto& e : Events(Path("bot.events"))) {
        if (e["event"] == "match_start") {
            int wins = 0;
            // Counts wins among the last ten results: with 13 of them it starts at index 3, with
            // four at index 0. match_start comes before the result of its own match, so the list
            // holds earlier matches only.
            for (size_t i = results.size() > 10 ? results.size() - 10 : 0; i < results.size(); ++i) wins += results[i];
            targets.push_back({wins, e["runsToMake"]});
            EXPECT_EQ(e["battingTeamId"], "RCB");
            EXPECT_EQ(e["bowlingTeamId"], "CSK");
        }
        if (e["event"] == "challenge_end") results.push_back(e["won"]);
        // The interstitials after the result are skipped as soon as they may be, and nothing is paid.
        if (e["event"] == "ad_shown") ++videos;
        if (e["event"] == "ad_finished") {
            EXPECT_EQ(e["placement"], "video");
            EXPECT_EQ(e["result"], "skipped");
            ++skipped;
        }
        EXPECT_NE(e["event"], "reward");
    }
    // Without this the next check could pass as 0 equals 0. Together they say that adverts were
    // shown and that each one was skipped.
    EXPECT_GT(videos, 0);
    EXPECT_EQ(skipped, videos);
    ASSERT_EQ(results.size(), 20u);
    ASSERT_EQ(targets.size(), 20u);
    const nlohmann::json prefs = nlohmann::json::parse(ReadFile(Path("data/preferences.json")));
    // After 20 matches the ten slots hold the later half, oldest first: data_4 is the 11th match,
    // index 10, and data_13 the 20th, index 19.
    for (int i = 0; i < 10; ++i)
        EXPECT_EQ(prefs["values"]["data_" + std::to_string(4 + i)]["i"], results[10 + size_t(i)] ? 1 : 0) << i;
    // A run of wins makes the chases that follow longer.
    double before = 0, after = 0;
    int nBefore = 0, nAfter = 0;
    // Sorts the matches by whether there was a win among the ten before them and compares the
    // average runs to make. The sums are doubles so that the division keeps its fraction.
    for (const auto& [wins, runs] : targets) {
        if (wins == 0) before += runs, ++nBefore;
        else after += runs, ++nAfter;
    }
    // Both counts are divisors below. The first match has no results before it, so it falls in the
    // group without wins; the other group needs the bot to win before its last match.
    ASSERT_GT(nBefore, 0);
    ASSERT_GT(nAfter, 0) << "the bot never won";
    EXPECT_GT(after / nAfter, before / nBefore);
}

// A season killed with SIGKILL part of the way through and resumed by the same command: the bot
// plays it to its end through the screens, and the finished table adds up.
TEST_F(EndToEndTest, ADateGivesTheSameDailyChaseWhateverTheSeed) {
    // Both seeds play the same date, so their chases must be equal. The second run also starts on
    // the first one's saves, which must not change the chase either.
    std::vector<nlohmann::json> chases;
    for (const char* seed : {"1", "77"}) {
        const std::string events = Path(std::string("daily") + seed + ".events");
        RunResult r = RunGame("--headless --scene Game --daily 2027-01-04 --seconds 1 --seed " + std::string(seed) +
                              " --events " + events + " --data-dir " + Path("data"));
        ASSERT_EQ(r.status, 0) << r.err;
        for (const auto& e : Events(events))
            if (e["event"] == "daily_start") {
                EXPECT_EQ(e["date"], "2027-01-04");
                chases.push_back(e["chase"]);
            }
    }
    // Checked before the elements are used; it also shows that each run announced its daily chase
    // exactly once.
    ASSERT_EQ(chases.size(), 2u);
    EXPECT_EQ(chases[0], chases[1]);
    // Two equal chases would still be equal if the way they are drawn changed for both. The fixed
    // values catch that: such a change would give players on the same date different chases.
    EXPECT_EQ(chases[0]["battingTeamId"], "RR");
    EXPECT_EQ(chases[0]["bowlingTeamId"], "KKR");
    EXPECT_EQ(chases[0]["runsToMake"], 69);
    EXPECT_EQ(chases[0]["ballToFace"], 36);
}

TEST_F(EndToEndTest, TheDailyDigestIsPrintedInPlaceOfAGame) {
    const std::string events = Path("digest.events");
    RunResult r = RunGame("--headless --scene Game --daily 2027-01-01 --daily-digest 20000 --events " + events +
                          " --data-dir " + Path("data"));
    ASSERT_EQ(r.status, 0) << r.err;
    const std::vector<nlohmann::json> log = Events(events);
    ASSERT_FALSE(log.empty());
    EXPECT_EQ(log[0]["event"], "daily_digest");
    EXPECT_EQ(log[0]["first"], "2027-01-01");
    EXPECT_EQ(log[0]["dates"], 20000);
    // The same value is held by the test named here, so a deliberate change to the chases has to
    // be made in both places.
    EXPECT_EQ(log[0]["digest"], "c4f4d46160ec615a");  // DailyChase.TheChasesOfTwentyThousandDatesGiveTheFixedDigest
    // Although --scene Game is given, no scene or match event may appear: the digest takes the
    // place of the game.
    for (const auto& e : log) EXPECT_TRUE(e["event"] == "daily_digest" || e["event"] == "game_end") << e.dump();
}

TEST_F(EndToEndTest, TheBotPlaysTheDailyChaseTwiceAndOnlyTheFirstCounts) {
    RunResult r = RunGame("--headless --autoplay --daily 2027-01-04 --matches 2 --seed 3 --events " + Path("d.events") +
                          " --data-dir " + Path("data"));
    ASSERT_EQ(r.status, 0) << r.err;
    // One entry for each match, holding the event's own `first` mark. The second match is played
    // and gets its result, but is marked as not the first.
    std::vector<bool> starts, results;
    nlohmann::json chase;
    for (const auto& e : Events(Path("d.events"))) {
        if (e["event"] == "daily_start") starts.push_back(e["first"]);
        if (e["event"] == "daily_result") results.push_back(e["first"]);
        if (e["event"] == "daily_start" && chase.is_null()) chase = e["chase"];
    }
    EXPECT_EQ(starts, (std::vector<bool>{true, false}));
    EXPECT_EQ(results, (std::vector<bool>{true, false}));
    EXPECT_EQ(chase["runsToMake"], 69);
    const nlohmann::json prefs = nlohmann::json::parse(ReadFile(Path("data/preferences.json")));
    // Two matches on one date make a streak of 1, while record_matches below counts both.
    EXPECT_EQ(prefs["values"]["daily_played_streak"]["i"], 1);
    // The date as days since 1970-01-01: 57 years x 365 = 20805, plus 14 leap days and 3 days
    // more, gives 20822 for 2027-01-04.
    EXPECT_EQ(prefs["values"]["daily_last_played"]["i"], 20822);
    EXPECT_EQ(prefs["values"]["daily_begun"]["i"], -1);
    EXPECT_EQ(prefs["values"]["record_matches"]["i"], 2);
}

TEST_F(EndToEndTest, ATournamentSeasonKilledAndResumedEndsWithATableThatAddsUp) {
    // One command for all three runs. The data folder in it carries the season from the killed run
    // to the resumed one and then to the run on the finished season.
    const std::string command =
        "--headless --autoplay --skill 0.9 --tournament SRH --seed 3 --data-dir " + Path("data");
    // The kill lands wherever the season is after a second and a half of real time.
    const std::string killed = "timeout -s KILL 1.5 " + std::string(RUNCHASE_BINARY) + " " + command + " --events " +
                               Path("killed.events") + " >/dev/null 2>&1";
    std::system(killed.c_str());
    RunResult r = RunGame(command + " --events " + Path("season.events"));
    ASSERT_EQ(r.status, 0) << r.err;
    nlohmann::json table, end;
    std::vector<int> stages;
    int starts = 0;
    for (const auto& e : Events(Path("season.events"))) {
        if (e["event"] == "tournament_start") {
            ++starts;
            EXPECT_EQ(e["team"], "SRH");
            EXPECT_EQ(e["league"], "franchise");
        }
        if (e["event"] == "tournament_result") stages.push_back(e["stage"]);
        // Each standings event replaces the one before, so after the loop `table` holds the final
        // table.
        if (e["event"] == "standings") table = e["rows"];
        if (e["event"] == "tournament_end") end = e;
    }
    EXPECT_EQ(starts, 1);
    ASSERT_FALSE(end.is_null()) << "the season did not end";
    // A season may stay in a stage but not go back to an earlier one; equal neighbours count as
    // sorted.
    EXPECT_TRUE(std::is_sorted(stages.begin(), stages.end()));
    // Eight teams with 14 matches each make 8 x 14 / 2 = 56 matches. Each has one winner and one
    // loser, so both sums must come to 56, and a result booked for one side alone would show.
    ASSERT_EQ(table.size(), 8u);
    int won = 0, lost = 0;
    for (const auto& row : table) {
        EXPECT_EQ(row["played"], 14) << row;
        EXPECT_EQ(row["points"].get<int>(), 2 * row["won"].get<int>()) << row;
        EXPECT_EQ(row["won"].get<int>() + row["lost"].get<int>(), 14) << row;
        won += row["won"].get<int>();
        lost += row["lost"].get<int>();
    }
    EXPECT_EQ(won, 56);
    EXPECT_EQ(lost, 56);
    const int finish = end["finish_state"];
    EXPECT_GE(finish, 0);
    EXPECT_LE(finish, 4);
    // The saves agree with the table shown.
    const nlohmann::json prefs = nlohmann::json::parse(ReadFile(Path("data/preferences.json")));
    // The 7 that ends the saved names is the number saved as lastSelectedTeam for SRH. The wins of
    // each row are looked up under the team's name and compared with the table.
    EXPECT_EQ(prefs["values"]["plTournamentWon7"]["i"], 1);
    for (const auto& row : table)
        EXPECT_EQ(prefs["values"][row["team"].get<std::string>() + "MatchWon7"]["i"], row["won"]) << row;
    EXPECT_EQ(prefs["values"]["lastSelectedTeam"]["i"], 7);

    // The same command on a finished season shows it and ends at once.
    RunResult again = RunGame(command + " --events " + Path("again.events"));
    ASSERT_EQ(again.status, 0) << again.err;
    int results = 0, ends = 0;
    for (const auto& e : Events(Path("again.events"))) {
        // Adds a comparison as 0 or 1. No result may be logged, as that would mean a match was
        // played again, and the end is shown once.
        results += e["event"] == "tournament_result";
        ends += e["event"] == "tournament_end";
    }
    EXPECT_EQ(results, 0);
    EXPECT_EQ(ends, 1);
}

}  // namespace

// The game's own events of one match, from its match_start to its match_end: without the lines of
// the bot, which a replay has no part in, and those of the run around the match.
std::vector<std::string> MatchLines(const fs::path& p, int match) {
    std::vector<std::string> out;
    std::istringstream in(ReadFile(p));
    int seen = 0;
    bool inMatch = false;
    for (std::string line; std::getline(in, line);) {
        const auto e = nlohmann::json::parse(line);
        const std::string name = e["event"].get<std::string>();
        // Matches count from 1: for match 2 the first match_start gives 1 == 2, false, and the
        // second 2 == 2, true. The switch on comes before the line is kept and the switch off
        // after it, so both match_start and match_end belong to the result. Lines are kept as
        // written, times included.
        if (name == "match_start") inMatch = ++seen == match;
        if (inMatch && name.rfind("bot_", 0) != 0 && name != "daily_start") out.push_back(line);
        if (name == "match_end") inMatch = false;
    }
    return out;
}

std::vector<fs::path> Replays(const fs::path& data) {
    std::vector<fs::path> files;
    if (fs::is_directory(data / "replays"))
        for (const auto& e : fs::directory_iterator(data / "replays")) files.push_back(e.path());
    // A directory is listed in no fixed order. Callers pair the first file with match 1, so the
    // file names have to sort in the order the matches were played.
    std::sort(files.begin(), files.end());
    return files;
}

TEST_F(EndToEndTest, EachMatchSavedAsAReplayReproducesItsEventLog) {
    // Through the menus at an odd frame rate with power-ups, and straight into a daily chase.
    const std::string runs[] = {"--autoplay --matches 2 --seed 7 --frame-rate 37 --powerups GOLD_TIMING,SUPER_SHOT",
                                "--scene Game --autoplay --matches 1 --seed 9 --daily 2027-01-03 --skill 0.3"};
    for (size_t run = 0; run < std::size(runs); ++run) {
        const std::string data = Path("data" + std::to_string(run)),
                          events = Path("orig" + std::to_string(run) + ".jsonl");
        const RunResult r = RunGame("--headless " + runs[run] + " --data-dir " + data + " --events " + events);
        ASSERT_EQ(r.status, 0) << r.err;
        const std::vector<fs::path> files = Replays(data);
        ASSERT_EQ(files.size(), run == 0 ? 2u : 1u);
        for (size_t m = 0; m < files.size(); ++m) {
            const std::string replayed = Path("replay" + std::to_string(run) + "_" + std::to_string(m) + ".jsonl");
            // Taken before the replay so that the check at the end of the loop can tell whether
            // playing a replay changed its file.
            const std::string before = ReadFile(files[m]);
            // Neither seed, frame rate, power-ups nor date are given again: whatever the match
            // depended on has to come from the replay file.
            const RunResult p = RunGame("--headless --replay " + files[m].string() + " --events " + replayed);
            ASSERT_EQ(p.status, 0) << p.err;
            // The original log holds all the matches of its run, so match m + 1 is picked out of
            // it; the replay's log holds one, hence the 1.
            const std::vector<std::string> original = MatchLines(events, int(m) + 1), again = MatchLines(replayed, 1);
            ASSERT_GT(original.size(), 5u);
            EXPECT_EQ(original, again) << runs[run] << ", match " << m + 1;
            EXPECT_EQ(ReadFile(files[m]), before);  // only read
        }
    }
}

TEST_F(EndToEndTest, AReplayOfAnotherVersionOrDamagedIsRefusedWithOneLine) {
    const std::string data = Path("data");
    ASSERT_EQ(RunGame("--headless --scene Game --autoplay --matches 1 --seed 3 --data-dir " + data).status, 0);
    const std::vector<fs::path> files = Replays(data);
    ASSERT_EQ(files.size(), 1u);
    const std::string good = ReadFile(files[0]);
    std::string older = good;
    // Replaces the 11 characters up to and including the quote that opens the version, so a
    // version X becomes 0.0.0-X. The rest stays as it was, which leaves the version as the one
    // reason to refuse the file.
    older.replace(older.find("\"version\":\""), 11, "\"version\":\"0.0.0-");
    // The third case is a valid line of an --input script, so being readable as touches is not
    // enough to pass as a replay.
    const std::pair<const char*, std::string> cases[] = {
        {"other version", older},
        {"cut short", good.substr(0, good.size() / 2)},
        {"not a replay", "{\"t\":1,\"type\":\"tap\",\"x\":1,\"y\":1}\n"},
        {"empty", ""},
    };
    for (const auto& [what, text] : cases) {
        std::ofstream(Path("bad.jsonl"), std::ios::trunc) << text;
        const RunResult r = RunGame("--headless --replay " + Path("bad.jsonl"));
        EXPECT_EQ(r.status, 2) << what;
        EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << what << ": " << r.err;
        EXPECT_NE(r.err.find("--replay"), std::string::npos) << r.err;
    }
    // The test's own folder stands in for the file: it can be found but is not something to read a
    // replay from, and the message must say so.
    const RunResult folder = RunGame("--headless --replay " + dir.string());
    EXPECT_EQ(folder.status, 2);
    EXPECT_NE(folder.err.find("not a regular file"), std::string::npos) << folder.err;
}
