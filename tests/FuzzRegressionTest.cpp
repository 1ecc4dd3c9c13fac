// Every input kept for the fuzz targets (their seeds and each crash once found) replayed through the
// targets' own checks, so a fault the fuzzers found stays fixed.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/Game.h"
#include "engine/core/Log.h"
#include "engine/platform/Platform.h"
#include "fuzz/DataChecks.h"
#include "fuzz/FuzzChecks.h"

namespace fs = std::filesystem;

namespace {

// One kept file. The name is its path relative to tests/fixtures, so a failure points at the file
// to replay; the bytes are its raw content and may hold zeros or broken text.
struct Input {
    std::string name, bytes;
};

// The files of tests/fixtures/<seeds> and tests/fixtures/fuzz/<target>.
std::vector<Input> Inputs(const std::string& seeds, const std::string& target) {
    std::vector<Input> inputs;
    const fs::path fixtures = fs::path(RUNCHASE_SOURCE_DIR) / "tests/fixtures";
    for (const fs::path& dir : {fixtures / seeds, fixtures / "fuzz" / target}) {
        // Either directory may be absent, so a target with only seeds or only kept crashes still
        // works. If both are absent the list comes back empty, which the tests assert against, so
        // a wrong path cannot pass by checking nothing.
        if (!fs::is_directory(dir)) continue;
        for (const auto& e : fs::directory_iterator(dir)) {
            if (!e.is_regular_file() || e.path().filename().string().front() == '.') continue;
            // Binary mode keeps line endings and control bytes as stored; a translated byte could
            // turn a crash input into a harmless one.
            std::ifstream in(e.path(), std::ios::binary);
            std::stringstream s;
            s << in.rdbuf();
            inputs.push_back({e.path().lexically_relative(fixtures).string(), s.str()});
        }
    }
    return inputs;
}

// Each test gets its own scratch directory, shared by all the inputs of that test and removed with
// its contents afterwards.
struct FuzzRegression : ::testing::Test {
    std::string dir;
    void SetUp() override { dir = fuzz::MakeScratchDirectory("runchase-fuzz-replay"); }
    void TearDown() override { fs::remove_all(dir); }
};

TEST_F(FuzzRegression, PreferenceFiles) {
    std::vector<Input> inputs = Inputs("prefs", "prefs");
    ASSERT_FALSE(inputs.empty());
    for (const Input& in : inputs) {
        engine::Log::BeginCapture();
        std::string problem = fuzz::CheckPrefFile(in.bytes, dir);
        // The capture is closed before the expectation, so each input has a capture of its own.
        engine::Log::EndCapture();
        EXPECT_EQ(problem, "") << in.name;
    }
}

TEST_F(FuzzRegression, LegacyImports) {
    std::vector<Input> inputs = Inputs("legacy", "legacy");
    ASSERT_FALSE(inputs.empty());
    engine::Game game;
    for (const Input& in : inputs) {
        engine::Log::BeginCapture();
        std::string problem = fuzz::CheckLegacyImport(in.bytes, game, dir);
        engine::Log::EndCapture();
        EXPECT_EQ(problem, "") << in.name;
    }
}

TEST_F(FuzzRegression, DataFiles) {
    std::vector<Input> inputs = Inputs("data", "data");
    ASSERT_FALSE(inputs.empty());
    // Declared before the game, so it is destroyed after it and outlives the platform pointed at
    // its path.
    fuzz::DataRoot root;
    engine::Game game;
    game.platform().SetRoot(root.Path());
    for (const Input& in : inputs) EXPECT_EQ(root.Check(in.bytes), "") << in.name;
}

TEST_F(FuzzRegression, InputScripts) {
    std::vector<Input> inputs = Inputs("input", "input");
    ASSERT_FALSE(inputs.empty());
    for (const Input& in : inputs) EXPECT_EQ(fuzz::CheckInputScript(in.bytes), "") << in.name;
}

}  // namespace
