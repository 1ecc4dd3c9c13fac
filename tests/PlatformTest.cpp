// Resource paths, whole-file reading and XML parsing.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "engine/core/Log.h"
#include "engine/platform/Platform.h"

using namespace engine;
namespace fs = std::filesystem;

namespace {

// Checks the platform layer against a small resource tree that each test gets in a new temporary
// directory and that is removed afterwards. SetUp writes the files and then points the platform at
// the tree, so resolved paths can be compared with real ones. Failures are judged by an empty
// result together with the number of captured log lines.
struct PlatformTest : ::testing::Test {
    fs::path root;
    Platform platform;
    void SetUp() override {
        // mkdtemp replaces the six X characters inside this buffer, so the string has to be
        // writable and is copied to root only after the call.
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
        // With an error code, a failed removal does not throw out of the teardown.
        std::error_code ec;
        fs::remove_all(root, ec);
    }
};

TEST_F(PlatformTest, ResourcePathsResolveUnderAssetsOrData) {
    struct Case { std::string path; std::string want; };
    // A path may come with or without its extension; the missing one is found as .wav, .mat or
    // .json.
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
    // The file really exists just above the assets folder, so an empty answer for the two relative
    // paths to it means refusal, not absence. The last path in the list is an existing directory,
    // which does not count as a resource.
    std::ofstream(root / "secret.txt") << "x";
    for (std::string path : {"Sounds/none", "", "../secret.txt", "Sounds/../../secret.txt", "/etc/passwd", "ShaderAndMaterials"}) {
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

}  // namespace
