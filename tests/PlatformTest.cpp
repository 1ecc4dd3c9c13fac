// Resource paths, whole-file reading and XML parsing.
#include <gtest/gtest.h>

#include <unistd.h>

#include <SDL.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "engine/core/Log.h"
#include "engine/platform/Platform.h"

using namespace engine;
namespace fs = std::filesystem;

namespace {

// Tests the platform layer against a small resource tree on the real disk. Each test gets its own
// temporary root with assets and data folders, and the platform is pointed at it last, once the
// files exist. The tests then resolve names, read and parse files, and check what is recorded when
// an address is opened or text is copied. Failures are judged by the returned value together with
// the number of captured log lines.
struct PlatformTest : ::testing::Test {
    fs::path root;
    Platform platform;
    void SetUp() override {
        // mkdtemp replaces the X characters in place, so it needs a writable string, and root may
        // be taken from it only after the call.
        std::string tmpl = (fs::temp_directory_path() / "runchase-root-XXXXXX").string();
        ASSERT_NE(::mkdtemp(tmpl.data()), nullptr);
        root = tmpl;
        fs::create_directories(root / "assets/Sounds");
        fs::create_directories(root / "data/ShaderAndMaterials/TeamMaterials");
        std::ofstream(root / "assets/Sounds/bat.wav") << "RIFF";
        std::ofstream(root / "data/ShaderAndMaterials/TeamMaterials/India.mat") << "{}";
        std::ofstream(root / "data/field.json") << "{}";
        platform.SetRoot(root.string());
    }
    void TearDown() override {
        // The error_code form reports a failed removal without throwing, so cleaning up cannot
        // fail a test.
        std::error_code ec;
        fs::remove_all(root, ec);
    }
};

TEST_F(PlatformTest, ResourcePathsResolveUnderAssetsOrData) {
    struct Case {
        std::string path;
        std::string want;
    };
    // A path with its extension is used as it stands; without one, the matching .wav, .mat or
    // .json file is found.
    const std::vector<Case> cases = {
        {"Sounds/bat.wav", "assets/Sounds/bat.wav"},
        {"Sounds/bat", "assets/Sounds/bat.wav"},
        {"ShaderAndMaterials/TeamMaterials/India", "data/ShaderAndMaterials/TeamMaterials/India.mat"},
        {"field.json", "data/field.json"},
        {"field", "data/field.json"},
    };
    for (const Case& c : cases) EXPECT_EQ(platform.ResolveResource(c.path), (root / c.want).string()) << c.path;
}

TEST_F(PlatformTest, MissingOrEscapingResourcesGiveNothingAndALogLine) {
    std::ofstream(root / "secret.txt") << "x";
    // The cases are a missing file, an empty name, two ways of climbing out of assets to a file
    // that does exist, an absolute path, and a folder instead of a file.
    for (std::string path :
         {"Sounds/none", "", "../secret.txt", "Sounds/../../secret.txt", "/etc/passwd", "ShaderAndMaterials"}) {
        Log::BeginCapture();
        EXPECT_EQ(platform.ResolveResource(path), "") << path;
        EXPECT_EQ(Log::EndCapture().size(), 1u) << path;
    }
}

TEST_F(PlatformTest, FilesAndXml) {
    std::ofstream(root / "prefs.xml") << "<map><int name=\"coins\" value=\"5\"/></map>";
    auto text = Platform::ReadAllText((root / "prefs.xml").string());
    ASSERT_TRUE(text);
    auto doc = Platform::ParseXml(*text);
    ASSERT_NE(doc, nullptr);
    EXPECT_EQ(doc->child("map").child("int").attribute("value").as_int(), 5);

    Log::BeginCapture();
    EXPECT_FALSE(Platform::ReadAllText((root / "none.xml").string()));
    EXPECT_EQ(Platform::ParseXml("<map><int></map>"), nullptr);
    // One line for the missing file and one for the mismatched tags.
    EXPECT_EQ(Log::EndCapture().size(), 2u);
}

TEST_F(PlatformTest, OpeningAnAddressIsRecorded) {
    platform.SetOpenURLEnabled(false);
    EXPECT_TRUE(platform.OpenURL("market://details?id=com.runchase.cricket"));
    EXPECT_EQ(platform.LastOpenedURL(), "market://details?id=com.runchase.cricket");
}

TEST_F(PlatformTest, CopiedTextGoesToTheDesktopClipboardOnlyWhenThereIsOne) {
    const std::string line =
        "Run Chase daily 2027-01-04 \u2014 chased 42 from 30 in 26 balls, 3 sixes, 2 down. Streak 5";
    // The case without video can be checked only while nothing in this process has started it. The
    // copy then fails, yet the text is still recorded.
    if (SDL_WasInit(SDL_INIT_VIDEO) == 0) {
        EXPECT_FALSE(platform.CopyToClipboard("no video, no clipboard"));
        EXPECT_EQ(platform.LastCopiedText(), "no video, no clipboard");
    }

    // The dummy driver needs no display, and the hint must be set before the video subsystem
    // starts.
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "dummy");
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
    EXPECT_TRUE(platform.CopyToClipboard(line));
    // SDL hands over an allocated string that the caller must release with SDL_free. The dash in
    // the line also checks that text beyond ASCII survives the round trip.
    char* copied = SDL_GetClipboardText();
    EXPECT_EQ(std::string(copied), line);
    SDL_free(copied);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);

    platform.SetClipboardEnabled(false);  // headless runs: recorded, never copied
    // Switched off on purpose counts as success, unlike the missing video above.
    EXPECT_TRUE(platform.CopyToClipboard("kept to itself"));
    EXPECT_EQ(platform.LastCopiedText(), "kept to itself");
}

}  // namespace
