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

TEST_F(EndToEndTest, BadFlagsGiveOneLineAndStatusTwo) {
    const char* cases[] = {"--bogus", "--seconds 0", "--seconds abc", "--seed -3", "--at 2", "--scene Nowhere",
                           "--input /nonexistent/script.jsonl", "--headless extra", "--teams IND,KKR"};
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

// Reads an event log into its events.
std::vector<nlohmann::json> Events(const std::string& path) {
    std::vector<nlohmann::json> out;
    std::ifstream in(path);
    for (std::string line; std::getline(in, line);)
        if (!line.empty()) out.push_back(nlohmann::json::parse(line));
    return out;
}

TEST_F(EndToEndTest, TheWholeRoadFromTheSplashThroughAMatchAndBackHomeByTouches) {
    // Screen points of the buttons (virtual pixels, origin bottom left); the splash lasts 2 s.
    std::ofstream(Path("road.jsonl")) << "{\"t\":2.5,\"type\":\"tap\",\"x\":270,\"y\":255}\n"   // the inventory's OK
                                         "{\"t\":3.0,\"type\":\"tap\",\"x\":270,\"y\":560}\n"   // quick challenge
                                         "{\"t\":4.8,\"type\":\"tap\",\"x\":340,\"y\":85}\n"    // play
                                         "{\"t\":7.5,\"type\":\"tap\",\"x\":270,\"y\":480}\n"   // the card
                                         "{\"t\":9.0,\"type\":\"tap\",\"x\":60,\"y\":890}\n"    // pause
                                         "{\"t\":10.0,\"type\":\"tap\",\"x\":270,\"y\":300}\n"  // home
                                         "{\"t\":12.0,\"type\":\"tap\",\"x\":175,\"y\":410}\n"  // yes, quit
                                         "{\"t\":16.0,\"type\":\"tap\",\"x\":270,\"y\":135}\n"; // continue
    RunResult r = RunGame("--headless --seed 2 --seconds 17 --data-dir " + Path("data") + " --input " + Path("road.jsonl") +
                          " --events " + Path("road.events"));
    ASSERT_EQ(r.status, 0) << r.err;
    std::vector<std::string> road;
    for (const auto& e : Events(Path("road.events"))) {
        const std::string name = e["event"];
        if (name == "scene" || name == "screen") road.push_back(name + " " + std::string(e["name"]));
        if (name == "popup") road.push_back("popup " + std::string(e["name"]) + (e["shown"] == true ? " shown" : " hidden"));
        if (name == "match_start" || name == "pause") road.push_back(name);
        if (name == "challenge_end") {
            road.push_back(name);
            EXPECT_EQ(e["won"], false);
            EXPECT_EQ(e["tournament"], false);
            EXPECT_EQ(e["runs"], 0);
        }
    }
    const std::vector<std::string> expected = {
        "scene Boot",          "scene Menu",  "popup PW_Inventory shown", "screen HOME",   "popup PW_Inventory hidden",
        "screen QC_SELECT",    "scene Game",  "match_start",              "popup PreMatchCard shown",
        "popup PreMatchCard hidden", "pause", "scene Menu",               "screen CHALLENGE_END", "challenge_end",
        "screen HOME"};
    EXPECT_EQ(road, expected);
    const nlohmann::json prefs = nlohmann::json::parse(ReadFile(Path("data/preferences.json")));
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
    for (const auto& e : Events(Path("bot.events"))) {
        if (e["event"] == "match_start") {
            int wins = 0;
            for (size_t i = results.size() > 10 ? results.size() - 10 : 0; i < results.size(); ++i) wins += results[i];
            targets.push_back({wins, e["runsToMake"]});
            EXPECT_EQ(e["battingTeamId"], "RCB");
            EXPECT_EQ(e["bowlingTeamId"], "CSK");
        }
        if (e["event"] == "challenge_end") results.push_back(e["won"]);
    }
    ASSERT_EQ(results.size(), 20u);
    ASSERT_EQ(targets.size(), 20u);
    const nlohmann::json prefs = nlohmann::json::parse(ReadFile(Path("data/preferences.json")));
    for (int i = 0; i < 10; ++i)
        EXPECT_EQ(prefs["values"]["data_" + std::to_string(4 + i)]["i"], results[10 + size_t(i)] ? 1 : 0) << i;
    // A run of wins makes the chases that follow longer.
    double before = 0, after = 0;
    int nBefore = 0, nAfter = 0;
    for (const auto& [wins, runs] : targets) {
        if (wins == 0) before += runs, ++nBefore;
        else after += runs, ++nAfter;
    }
    ASSERT_GT(nBefore, 0);
    ASSERT_GT(nAfter, 0) << "the bot never won";
    EXPECT_GT(after / nAfter, before / nBefore);
}

}  // namespace
