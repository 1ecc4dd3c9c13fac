// The preference store: typed values, defaults, damaged files, and saves that survive a crash.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <thread>

#include "engine/Game.h"
#include "engine/core/Log.h"
#include "engine/prefs/PrefStore.h"

using namespace engine;
namespace fs = std::filesystem;

namespace {

// A fresh directory per test, removed afterwards.
struct PrefStoreTest : ::testing::Test {
    fs::path dir;
    std::string path;
    void SetUp() override {
        std::string tmpl = (fs::temp_directory_path() / "runchase-prefs-XXXXXX").string();
        ASSERT_NE(::mkdtemp(tmpl.data()), nullptr);
        dir = tmpl;
        path = (dir / "preferences.json").string();
    }
    void TearDown() override {
        std::error_code ec;
        fs::remove_all(dir, ec);
    }
    void Write(const fs::path& p, const std::string& text) {
        std::ofstream out(p, std::ios::binary);
        out << text;
    }
    static std::string Read(const fs::path& p) {
        std::ifstream in(p, std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
};

TEST_F(PrefStoreTest, ValuesSurviveAFlushWithTheirTypes) {
    {
        PrefStore s(path);
        EXPECT_FALSE(fs::exists(path)) << "opening does not create the file";
        s.SetInt("coins", 1250);
        s.SetInt("negative", -7);
        s.SetFloat("volume", 0.75f);
        s.SetString("name", "Ravi \"the wall\" \xc3\xa9\n");
        s.SetString("empty", "");
        EXPECT_TRUE(s.Dirty());
        ASSERT_TRUE(s.Flush());
        EXPECT_FALSE(s.Dirty());
    }
    PrefStore s(path);
    EXPECT_EQ(s.GetInt("coins"), 1250);
    EXPECT_EQ(s.GetInt("negative"), -7);
    EXPECT_FLOAT_EQ(s.GetFloat("volume"), 0.75f);
    EXPECT_EQ(s.GetString("name"), "Ravi \"the wall\" \xc3\xa9\n");
    EXPECT_TRUE(s.HasKey("empty"));
    EXPECT_EQ(s.GetString("empty", "x"), "");
    EXPECT_FALSE(s.Dirty());

    s.DeleteKey("coins");
    EXPECT_FALSE(s.HasKey("coins"));
    EXPECT_EQ(s.GetInt("coins", 5), 5);
    ASSERT_TRUE(s.Flush());
    EXPECT_FALSE(PrefStore(path).HasKey("coins"));
}

TEST_F(PrefStoreTest, AKeyOfAnotherTypeGivesTheDefault) {
    PrefStore s;
    s.SetInt("i", 3);
    s.SetFloat("f", 2.5f);
    s.SetString("s", "7");
    EXPECT_EQ(s.GetInt("f", -1), -1);
    EXPECT_EQ(s.GetInt("s", -1), -1);
    EXPECT_EQ(s.GetFloat("i", -1), -1);
    EXPECT_EQ(s.GetFloat("s", -1), -1);
    EXPECT_EQ(s.GetString("i", "d"), "d");
    EXPECT_EQ(s.GetString("f", "d"), "d");
    EXPECT_EQ(s.GetInt("missing", 9), 9);
    // Setting a key again with another type replaces it.
    s.SetString("i", "now text");
    EXPECT_EQ(s.GetInt("i", -1), -1);
    EXPECT_EQ(s.GetString("i"), "now text");
}

TEST_F(PrefStoreTest, ADamagedFileIsMovedAsideAndTheStoreStartsFromDefaults) {
    const std::vector<std::string> damaged = {
        "",
        "{\"version\": 1, \"values\": {\"coins\": {\"i\": 5}",  // cut short
        "not json at all",
        "[1, 2, 3]",
        "{\"version\": 1}",
        "{\"version\": 1, \"values\": [1]}",
        "{\"version\": 1, \"values\": {\"coins\": 5}}",
        "{\"version\": 1, \"values\": {\"coins\": {\"x\": 5}}}",
        "{\"version\": 1, \"values\": {\"coins\": {\"i\": \"five\"}}}",
    };
    for (const std::string& text : damaged) {
        Write(path, text);
        Write(dir / "progress.json", "{\"other\": true}");
        Log::BeginCapture();
        PrefStore s(path);
        std::vector<std::string> lines = Log::EndCapture();
        EXPECT_EQ(s.Values().size(), 0u) << text;
        EXPECT_EQ(s.GetInt("coins", 42), 42) << text;
        EXPECT_FALSE(fs::exists(path)) << text;
        ASSERT_TRUE(fs::exists(path + ".damaged")) << text;
        EXPECT_EQ(Read(path + ".damaged"), text);
        EXPECT_EQ(Read(dir / "progress.json"), "{\"other\": true}") << "other files are untouched";
        ASSERT_EQ(lines.size(), 1u) << text;
        EXPECT_NE(lines[0].find("damaged"), std::string::npos) << lines[0];
        EXPECT_NE(lines[0].find(path), std::string::npos) << lines[0];
        // The store goes on working and saves afresh.
        s.SetInt("coins", 1);
        ASSERT_TRUE(s.Flush());
        EXPECT_EQ(PrefStore(path).GetInt("coins"), 1);
        fs::remove(path + ".damaged");
    }
}

TEST_F(PrefStoreTest, TheGameOpensItsStoreInTheDataDirectoryAndSavesOnExit) {
    Write(dir / "preferences.json", "{{{");
    {
        GameOptions o;
        o.dataDir = dir.string();
        Game game(o);
        EXPECT_EQ(game.prefs().GetInt("coins", 3), 3);
        game.prefs().SetInt("coins", 11);
    }
    EXPECT_TRUE(fs::exists(dir / "preferences.json.damaged"));
    EXPECT_EQ(PrefStore(path).GetInt("coins"), 11);
    EXPECT_NE(Read(dir / "runchase.log").find("damaged"), std::string::npos);
}

TEST_F(PrefStoreTest, AFailedFlushSaysSoAndKeepsTheValues) {
    // A directory where the file should be: nothing can be renamed over it.
    PrefStore s(path);
    fs::create_directories(path);
    s.SetInt("coins", 4);
    Log::BeginCapture();
    EXPECT_FALSE(s.Flush());
    EXPECT_FALSE(Log::EndCapture().empty());
    EXPECT_TRUE(s.Dirty());
    EXPECT_EQ(s.GetInt("coins"), 4);
    EXPECT_FALSE(fs::exists(path + ".tmp")) << "the temporary file is cleaned up";
}

// Values that all follow from one generation number, so that a file mixing two saves shows.
void FillGeneration(PrefStore& s, int gen) {
    s.SetInt("gen", gen);
    for (int k = 0; k < 40; ++k) s.SetInt("k" + std::to_string(k), gen * 1000 + k);
    s.SetFloat("f", float(gen) * 0.5f);
    s.SetString("s", std::string(size_t(gen % 97) + 1, char('a' + gen % 26)));
}

::testing::AssertionResult ConsistentGeneration(const PrefStore& s, int gen) {
    for (int k = 0; k < 40; ++k)
        if (s.GetInt("k" + std::to_string(k), -1) != gen * 1000 + k)
            return ::testing::AssertionFailure() << "k" << k << " does not match generation " << gen;
    if (s.GetFloat("f", -1) != float(gen) * 0.5f) return ::testing::AssertionFailure() << "f does not match " << gen;
    if (s.GetString("s") != std::string(size_t(gen % 97) + 1, char('a' + gen % 26)))
        return ::testing::AssertionFailure() << "s does not match " << gen;
    return ::testing::AssertionSuccess();
}

TEST_F(PrefStoreTest, AKilledWriterLeavesTheOldOrTheNewFile) {
    {
        PrefStore s(path);
        FillGeneration(s, 0);
        ASSERT_TRUE(s.Flush());
    }
    std::mt19937 rng(12345);
    int last = 0;
    int advanced = 0;
    for (int round = 0; round < 200; ++round) {
        pid_t pid = ::fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            // The writer: saves one generation after another until it is killed.
            PrefStore s(path);
            int gen = s.GetInt("gen", 0);
            for (;;) {
                FillGeneration(s, ++gen);
                if (!s.Flush()) ::_exit(3);
            }
        }
        std::this_thread::sleep_for(std::chrono::microseconds(std::uniform_int_distribution<int>(0, 20000)(rng)));
        ::kill(pid, SIGKILL);
        int status = 0;
        ASSERT_EQ(::waitpid(pid, &status, 0), pid);
        ASSERT_TRUE(WIFSIGNALED(status)) << "the writer ended by itself in round " << round;

        Log::BeginCapture();
        PrefStore s(path);
        std::vector<std::string> lines = Log::EndCapture();
        ASSERT_TRUE(lines.empty()) << "round " << round << ": " << lines[0];
        ASSERT_FALSE(fs::exists(path + ".damaged")) << "round " << round;
        int gen = s.GetInt("gen", -1);
        ASSERT_GE(gen, last) << "a save went backwards in round " << round;
        ASSERT_TRUE(ConsistentGeneration(s, gen)) << "round " << round;
        if (gen > last) ++advanced;
        last = gen;
    }
    EXPECT_GT(advanced, 20) << "the writer should have saved in many rounds";
}

}  // namespace
