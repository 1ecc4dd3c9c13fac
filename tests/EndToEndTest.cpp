// The real runchase binary, run headless: exit status, event log, screenshots and bad flags.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <algorithm>
#include <cstdio>
#include <unistd.h>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <set>
#include <string>

#include <nlohmann/json.hpp>

namespace {

namespace fs = std::filesystem;

struct RunResult {
    int status = -1;
    std::string err;
};

// Runs the binary with `args` (already shell-quoted where needed), stdout discarded.
RunResult RunGame(const std::string& args) {
    fs::path err = fs::temp_directory_path() / ("runchase_e2e_" + std::to_string(::getpid()) + ".err");
    std::string cmd = std::string(RUNCHASE_BINARY) + " " + args + " >/dev/null 2>" + err.string();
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

std::string ReadFile(const fs::path& p) {
    std::ifstream in(p);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

class EndToEndTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir = fs::temp_directory_path() / ("runchase_e2e_" + std::to_string(::getpid()) + "_" +
                                           ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    void TearDown() override { fs::remove_all(dir); }
    std::string Path(const std::string& name) const { return (dir / name).string(); }
    fs::path dir;
};

TEST_F(EndToEndTest, SameSeedAndInputGiveIdenticalEventLogs) {
    // Three taps on the demo's shot button (bottom centre of the screen).
    std::ofstream(Path("taps.jsonl")) << "{\"t\":0.5,\"type\":\"tap\",\"x\":270,\"y\":80}\n"
                                         "{\"t\":1.5,\"type\":\"tap\",\"x\":270,\"y\":80}\n"
                                         "# a comment line\n"
                                         "{\"t\":2.5,\"type\":\"tap\",\"x\":270,\"y\":80}\n";
    for (const char* run : {"a", "b"}) {
        RunResult r = RunGame("--headless --scene Demo --seed 7 --seconds 3 --data-dir " + Path(std::string("data_") + run) + " --input " +
                          Path("taps.jsonl") + " --events " + Path(std::string(run) + ".jsonl"));
        ASSERT_EQ(r.status, 0) << r.err;
    }
    std::string a = ReadFile(Path("a.jsonl")), b = ReadFile(Path("b.jsonl"));
    EXPECT_EQ(a, b);
    EXPECT_NE(a.find("\"event\":\"game_start\""), std::string::npos);
    size_t shots = 0;
    for (size_t at = a.find("demo_shot"); at != std::string::npos; at = a.find("demo_shot", at + 1)) ++shots;
    EXPECT_EQ(shots, 3u) << a;

    RunResult other = RunGame("--headless --scene Demo --seed 8 --seconds 3 --data-dir " + Path("data_c") + " --input " + Path("taps.jsonl") +
                          " --events " + Path("c.jsonl"));
    ASSERT_EQ(other.status, 0);
    EXPECT_NE(ReadFile(Path("c.jsonl")), a);  // the seed reaches the game's draws
}

TEST_F(EndToEndTest, HeadlessScreenshotAtAGivenTime) {
    RunResult r = RunGame("--headless --seconds 5 --screenshot " + Path("out.png") + " --at 2 --data-dir " + Path("data"));
    ASSERT_EQ(r.status, 0) << r.err;
    ASSERT_TRUE(fs::exists(Path("out.png")));
    std::string png = ReadFile(Path("out.png"));
    ASSERT_GT(png.size(), 1000u);
    EXPECT_EQ(png.substr(1, 3), "PNG");
}

TEST_F(EndToEndTest, FrameStatsArePrintedAndLoggedAtExit) {
    RunResult r = RunGame("--headless --scene Game --seconds 2 --frame-stats --events " + Path("e.jsonl") + " --data-dir " +
                          Path("data"));
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.err.find("frames 120, median "), std::string::npos) << r.err;
    nlohmann::json stats;
    std::istringstream lines(ReadFile(Path("e.jsonl")));
    for (std::string line; std::getline(lines, line);)
        if (line.find("\"frame_stats\"") != std::string::npos) stats = nlohmann::json::parse(line);
    ASSERT_TRUE(stats.is_object());
    EXPECT_EQ(stats["frames"], 120);
    for (const char* key : {"median_ms", "p99_ms", "worst_ms"}) EXPECT_GE(stats[key].get<double>(), 0) << key;
    EXPECT_LE(stats["median_ms"].get<double>(), stats["p99_ms"].get<double>());
    EXPECT_LE(stats["p99_ms"].get<double>(), stats["worst_ms"].get<double>() + 0.01);
}

TEST_F(EndToEndTest, BadFlagsGiveOneLineAndStatusTwo) {
    const char* cases[] = {"--bogus", "--seconds 0", "--seconds abc", "--seed -3", "--at 2", "--scene Nowhere",
                           "--input /nonexistent/script.jsonl", "--headless extra"};
    for (const char* args : cases) {
        RunResult r = RunGame(std::string(args) + " --data-dir " + Path("data"));
        EXPECT_EQ(r.status, 2) << args;
        EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << args << ": " << r.err;
    }
    std::ofstream(Path("bad.jsonl")) << "{\"t\":0.5,\"type\":\"tap\",\"x\":270,\"y\":80}\nnot json\n";
    RunResult r = RunGame("--headless --seconds 1 --input " + Path("bad.jsonl"));
    EXPECT_EQ(r.status, 2);
    EXPECT_NE(r.err.find("line 2"), std::string::npos) << r.err;
}

TEST_F(EndToEndTest, FiftyBotMatchesEveryBallEndsAndTheBookingAddsUp) {
    RunResult r = RunGame("--headless --scene Game --autoplay --matches 50 --seed 1 --events " + Path("m.jsonl") +
                          " --data-dir " + Path("data"));
    ASSERT_EQ(r.status, 0) << r.err;
    std::ifstream in(Path("m.jsonl"));
    std::string line;
    int matches = 0, ends = 0, deliveries = 0, results = 0;
    int runs = 0, wickets = 0, balls = 0;
    bool ballOpen = false;
    std::set<std::string> kinds;
    while (std::getline(in, line)) {
        const nlohmann::json e = nlohmann::json::parse(line);
        const std::string name = e["event"];
        if (name == "match_start") {
            ++matches;
            EXPECT_FALSE(ballOpen) << "a ball of the last match had no result";
            runs = e["currentRun"], wickets = e["currentWicket"], balls = e["currentBall"];
        } else if (name == "delivery") {
            EXPECT_FALSE(ballOpen) << "two deliveries without a result between them, at t=" << e["t"];
            ballOpen = true;
            ++deliveries;
        } else if (name == "ball_result") {
            EXPECT_TRUE(ballOpen) << "a result without a delivery at t=" << e["t"];
            ballOpen = false;
            ++results;
            const int score = e["score"], added = e["addedRun"];
            runs += std::max(score, 0) + added;
            wickets += score == -1 ? 1 : 0;
            ++balls;
            EXPECT_EQ(int(e["currentRun"]), runs) << line;
            EXPECT_EQ(int(e["currentWicket"]), wickets) << line;
            EXPECT_EQ(int(e["currentBall"]), balls) << line;
            kinds.insert(std::to_string(score) + std::string(e["outState"]));
        } else if (name == "match_end") {
            ++ends;
        }
    }
    EXPECT_EQ(matches, 50);
    EXPECT_EQ(ends, 50);
    EXPECT_EQ(deliveries, results);
    // Every kind of result turns up over fifty chases.
    for (const char* kind : {"-1BOWLED", "-1CAUGHT", "-1RUNOUT", "0NOT_OUT", "1NOT_OUT", "2NOT_OUT", "4NOT_OUT", "6NOT_OUT"})
        EXPECT_TRUE(kinds.count(kind)) << kind;
}

TEST_F(EndToEndTest, VersionAndHelpExitZero) {
    EXPECT_EQ(RunGame("--version").status, 0);
    EXPECT_EQ(RunGame("--help").status, 0);
}

}  // namespace
