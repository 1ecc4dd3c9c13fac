// The start-up check of data/: the shipped files pass; every damaged variant of every file (the
// generator in DamagedData.h) is refused with one line naming the file and the key, and the real
// binary stops on one with exit status 2 before any scene is built.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/Game.h"
#include "engine/platform/DataFile.h"
#include "engine/platform/Platform.h"
#include "scenes/DataCheck.h"
#include "tests/DamagedData.h"
#include "tests/DataErrorOf.h"

namespace {

namespace fs = std::filesystem;

// A copy of the game's data/ (assets/ linked), damaged and mended file by file.
class DataCheckTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        root_ = fs::temp_directory_path() / ("runchase_datacheck_" + std::to_string(::getpid()));
        fs::remove_all(root_);
        fs::create_directories(root_);
        fs::copy(fs::path(RUNCHASE_SOURCE_DIR) / "data", root_ / "data", fs::copy_options::recursive);
        fs::create_directory_symlink(fs::path(RUNCHASE_SOURCE_DIR) / "assets", root_ / "assets");
    }
    static void TearDownTestSuite() { fs::remove_all(root_); }
    void SetUp() override { game_.platform().SetRoot(root_.string()); }

    static fs::path Path(const std::string& file) { return root_ / "data" / file; }
    static std::string Read(const std::string& file) {
        std::ifstream in(Path(file), std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
    static void Write(const std::string& file, const std::string& text) {
        fs::remove(Path(file));
        std::ofstream(Path(file), std::ios::binary) << text;
    }
    static void Mend(const std::string& file) {
        fs::remove(Path(file));
        fs::copy_file(fs::path(RUNCHASE_SOURCE_DIR) / "data" / file, Path(file));
    }

    // Runs the real binary on the damaged copy: its exit status and its stderr without the info lines.
    static std::pair<int, std::string> Run(const fs::path& root) {
        const fs::path err = root_ / "stderr.txt", saves = root_ / "saves";
        const std::string cmd = "RUNCHASE_ROOT='" + root.string() + "' timeout -s KILL 60 " + RUNCHASE_BINARY +
                                " --headless --scene Game --autoplay --matches 1 --seed 1 --data-dir '" +
                                saves.string() + "' >/dev/null 2>'" + err.string() + "'";
        const int raw = std::system(cmd.c_str());
        std::ifstream in(err);
        std::string lines;
        for (std::string line; std::getline(in, line);)
            if (line.rfind("[info]", 0) != 0) lines += line + "\n";
        return {WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, lines};
    }

    static fs::path root_;
    engine::Game game_;
};

fs::path DataCheckTest::root_;

TEST_F(DataCheckTest, TheShippedDataPasses) {
    EXPECT_EQ(DataErrorOf(runchase::CheckGameData), "");
    // Every file of data/ is one the check reads.
    const std::vector<std::string> checked = runchase::GameDataFiles();
    for (const auto& entry : fs::recursive_directory_iterator(root_ / "data"))
        if (entry.is_regular_file())
            EXPECT_NE(std::find(checked.begin(), checked.end(), fs::relative(entry.path(), root_ / "data").string()),
                      checked.end())
                << entry.path();
}

TEST_F(DataCheckTest, EveryDamagedFileIsRefusedWithOneLineNamingTheFileAndTheKey) {
    const std::vector<DamagedData> variants = DamagedVariants(root_.string(), runchase::GameDataFiles());
    int refused = 0;
    for (const DamagedData& d : variants) {
        if (d.text) Write(d.file, *d.text);
        else fs::remove(Path(d.file));
        const std::string line = DataErrorOf([&] { runchase::CheckDataFile(d.file); });
        Mend(d.file);
        const std::string what = d.file + ": " + d.damage;
        if (line.empty()) {
            EXPECT_TRUE(d.mayBeAccepted) << what << " was accepted";
            continue;
        }
        ++refused;
        EXPECT_EQ(line.rfind("data/" + d.file + ": ", 0), 0u) << what << " -> " << line;
        if (!d.key.empty()) EXPECT_NE(line.find(d.key), std::string::npos) << what << " -> " << line;
        EXPECT_EQ(line.find('\n'), std::string::npos) << what;
        EXPECT_LT(line.size(), 300u) << what;
    }
    EXPECT_GT(refused, 400) << "of " << variants.size();
}

// Damage that only shows against the rest of the data, or in what a file is rather than in it.
TEST_F(DataCheckTest, DamageAcrossFilesAndSpecialFilesAreRefused) {
    const std::string bowler = Read("flipbooks/match_bowler.json");
    std::string noRelease = bowler;
    for (size_t at; (at = noRelease.find("\"release_ball\"")) != std::string::npos;) noRelease.replace(at, 14, "\"\"");
    std::string moreFielders = Read("match/scene.json");
    moreFielders.replace(moreFielders.find("\"FielderCount\": 9"), 17, "\"FielderCount\": 10");
    const struct {
        const char* file;
        std::string text;
        const char* line;
    } cases[] = {
        {"flipbooks/match_bowler.json", noRelease,
         "data/flipbooks/match_bowler.json: \"bowl_fast_ro\": no frame has the EventKey \"release_ball\""},
        {"match/scene.json", moreFielders,
         "data/match/fielding.json: FieldSet1: places 9 fielders, but data/match/scene.json has FielderCount 10"},
        {"ShaderAndMaterials/TeamMaterials/KKR.json", R"({"kit": "yes", "primary": "#5A2A8C", "trim": "#E0B530"})",
         "data/ShaderAndMaterials/TeamMaterials/KKR.json: kit: must be true or false, not \"yes\""},
        {"match/ball.json", std::string(engine::DataFile::kMaxBytes + 1, ' '), "data/match/ball.json: larger than 4 MiB"},
    };
    for (const auto& c : cases) {
        Write(c.file, c.text);
        EXPECT_EQ(DataErrorOf(runchase::CheckGameData), c.line);
        Mend(c.file);
    }
    // A FIFO would block a plain read for ever.
    fs::remove(Path("ads.json"));
    ASSERT_EQ(::mkfifo(Path("ads.json").c_str(), 0600), 0);
    EXPECT_EQ(DataErrorOf(runchase::CheckGameData), "data/ads.json: not a regular file");
    Mend("ads.json");
    EXPECT_EQ(DataErrorOf(runchase::CheckGameData), "");
}

// The real binary: exit 2 with the one line, whether a value is damaged or data/ is not there at
// all; a missing sound clip plays nothing, with one warning, and the match is played.
TEST_F(DataCheckTest, TheGameStopsAtStartWithExitTwoAndOneLine) {
    const std::string ball = Read("match/ball.json");
    std::string trail = ball;
    trail.replace(trail.find("\"TrailStayTime\": 0.2"), 20, "\"TrailStayTime\": -1");
    Write("match/ball.json", trail);
    EXPECT_EQ(Run(root_), std::make_pair(2, std::string("runchase: data/match/ball.json: TrailStayTime: must be a "
                                                        "number from 0 to 2, not -1\n")));
    Mend("match/ball.json");

    const fs::path empty = root_ / "empty";
    fs::create_directories(empty / "assets");
    EXPECT_EQ(Run(empty), std::make_pair(2, std::string("runchase: data/flipbooks: no such folder\n")));

    const fs::path quiet = root_ / "quiet";
    fs::create_directories(quiet / "assets/Sounds");
    fs::create_directory_symlink(root_ / "data", quiet / "data");
    int clips = 0;
    for (const auto& e : fs::directory_iterator(fs::path(RUNCHASE_SOURCE_DIR) / "assets/Sounds"))
        if (e.path().filename() != "button_click.wav" && ++clips)
            fs::create_symlink(e.path(), quiet / "assets/Sounds" / e.path().filename());
    ASSERT_GT(clips, 0);
    EXPECT_EQ(Run(quiet), std::make_pair(0, std::string("[warning] Missing resource \"Sounds/button_click\"\n")));
}

}  // namespace
