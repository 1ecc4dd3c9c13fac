// The start-up check of data/: the shipped files pass; every damaged variant of every file (the
// generator in DamagedData.h) is refused with one line naming the file and the key, and the real
// binary stops on one with exit status 2 before any scene is built.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <thread>

#include "engine/Game.h"
#include "engine/platform/DataFile.h"
#include "engine/platform/Platform.h"
#include "scenes/DataCheck.h"
#include "tests/DamagedData.h"
#include "tests/DataErrorOf.h"
#include "tests/SoakLog.h"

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

    // Runs the real binary on the game files at `root` for one bot-played match (its events to
    // `events` when given): its exit status and its stderr without the info lines. Safe to call from
    // several threads for different roots.
    static std::pair<int, std::string> Run(const fs::path& root, const fs::path& events = {}) {
        const fs::path err = root / "stderr.txt", saves = root / "saves";
        const std::string cmd = "RUNCHASE_ROOT='" + root.string() + "' timeout -s KILL 120 " + RUNCHASE_BINARY +
                                " --headless --scene Game --autoplay --matches 1 --seconds 600 --seed 1 --data-dir '" +
                                saves.string() + "'" + (events.empty() ? "" : " --events '" + events.string() + "'") +
                                " >/dev/null 2>'" + err.string() + "'";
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
        {"match/ball.json", std::string(engine::DataFile::kMaxBytes + 1, ' '),
         "data/match/ball.json: larger than 4 MiB"},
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
    EXPECT_EQ(Run(empty), std::make_pair(2, "runchase: data/: no such folder in " + empty.string() + "\n"));

    const fs::path quiet = root_ / "quiet";
    fs::create_directories(quiet / "assets/Sounds");
    fs::create_directory_symlink(root_ / "data", quiet / "data");
    int clips = 0;
    for (const auto& e : fs::directory_iterator(fs::path(RUNCHASE_SOURCE_DIR) / "assets/Sounds"))
        if (e.path().stem() != "button_click" && ++clips)
            fs::create_symlink(e.path(), quiet / "assets/Sounds" / e.path().filename());
    ASSERT_GT(clips, 0);
    EXPECT_EQ(Run(quiet), std::make_pair(0, std::string("[warning] Missing resource \"Sounds/button_click\"\n")));
}

// The damaged-data soak (tools/damaged_data_soak.sh; skipped unless RUNCHASE_DAMAGED_SOAK is set):
// every damaged variant, installed as a game root of its own, plays one bot match. A refused one
// exits 2 with exactly one line naming its file (and key); an accepted one (a -1 within range, an
// optional field left out) plays its match to the end, every ball with one result within 30 s.
TEST_F(DataCheckTest, SoakDamagedVariantsStopAtStartOrPlayTheirMatch) {
    if (!std::getenv("RUNCHASE_DAMAGED_SOAK")) GTEST_SKIP() << "tools/damaged_data_soak.sh runs this";
    const char* jobsText = std::getenv("RUNCHASE_SOAK_JOBS");
    const int jobs = std::max(1, jobsText ? std::atoi(jobsText) : 4);
    const std::vector<DamagedData> variants = DamagedVariants(root_.string(), runchase::GameDataFiles());
    struct Outcome {
        int status = -1;
        std::string err;
        SoakLog log;
    };
    std::vector<Outcome> outcomes(variants.size());
    std::atomic<size_t> next{0};
    auto worker = [&] {
        for (size_t i = next++; i < variants.size(); i = next++) {
            const DamagedData& d = variants[i];
            const fs::path root = root_ / ("variant_" + std::to_string(i));
            fs::create_directories(root);
            fs::copy(root_ / "data", root / "data", fs::copy_options::recursive);
            fs::create_directory_symlink(fs::path(RUNCHASE_SOURCE_DIR) / "assets", root / "assets");
            fs::remove(root / "data" / d.file);
            if (d.text) std::ofstream(root / "data" / d.file, std::ios::binary) << *d.text;
            std::tie(outcomes[i].status, outcomes[i].err) = Run(root, root / "events.jsonl");
            std::ifstream in(root / "events.jsonl");
            for (std::string line; std::getline(in, line);) outcomes[i].log.Line(line);
            outcomes[i].log.Finish();
            fs::remove_all(root);
        }
    };
    std::vector<std::thread> pool;
    for (int i = 0; i < jobs; ++i) pool.emplace_back(worker);
    for (std::thread& t : pool) t.join();

    int refused = 0, played = 0;
    for (size_t i = 0; i < variants.size(); ++i) {
        const DamagedData& d = variants[i];
        const Outcome& o = outcomes[i];
        SCOPED_TRACE(d.file + ": " + d.damage);
        if (o.status == 2) {
            ++refused;
            EXPECT_EQ(o.err.rfind("runchase: data/" + d.file + ": ", 0), 0u) << o.err;
            EXPECT_EQ(std::count(o.err.begin(), o.err.end(), '\n'), 1) << o.err;
            if (!d.key.empty()) EXPECT_NE(o.err.find(d.key), std::string::npos) << o.err;
            continue;
        }
        ++played;
        EXPECT_TRUE(d.mayBeAccepted) << "exit " << o.status << ": " << o.err;
        EXPECT_EQ(o.status, 0) << o.err;
        EXPECT_TRUE(o.log.Faults().empty()) << o.log.Faults().front();
        EXPECT_EQ(o.log.figures().ended, 1) << "the match is played to its end";
    }
    std::cout << "damaged-data soak: " << variants.size() << " variants, " << refused << " refused at start, " << played
              << " played a match\n";
}

}  // namespace
