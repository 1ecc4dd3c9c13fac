// The flip-book definitions: parsing of the JSON files (pictures, stay times, event keys, figure
// poses), broken files skipped with a log line, and the game's own definitions in data/flipbooks.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>

#include "art/Art.h"
#include "art/FlipBookLibrary.h"
#include "art/MatchArt.h"
#include "art/PictureRaster.h"
#include "engine/Game.h"
#include "engine/core/Log.h"
#include "engine/render/Sprites.h"

namespace {

using art::FlipBookLibrary;

// gtest builds a new fixture for each test, so no test shares a Game with another. The tests also
// count on the library being empty when they begin: the broken-file test expects a Count() of
// exactly 1 after its single good load.
class ArtFlipBookLibraryTest : public ::testing::Test {
protected:
    engine::Game game;
    // The library is reached through its global instance on each call, so the tests and the art
    // code they run work on the same definitions.
    FlipBookLibrary& library() { return *FlipBookLibrary::GetInstance(); }
    engine::SpriteRegistry& registry() { return game.services().Get<engine::SpriteRegistry>(); }
};

// Both parts must stand in the same line, in either order, so a file name in one message and
// "skipped" in another do not add up to a match. With no lines the answer is false.
bool AnyLineHas(const std::vector<std::string>& lines, const std::string& a, const std::string& b) {
    return std::any_of(lines.begin(), lines.end(), [&](const std::string& l) {
        return l.find(a) != std::string::npos && l.find(b) != std::string::npos;
    });
}

// Six entries give eight frames, because the tween with 3 steps expands to three. Seven of them
// are posed; the "ui_circle" entry only names a picture. The poses build on each other: "upper"
// copies "up", which copies "down". Between "down" (right hand at y 40) and "up" (95), the eased
// tween is expected at about 43.4, 53.75 and 70.9. The comment inside the JSON is deliberate
// input: the loader has to accept it.
const char* kFigureBook = R"({
  // a figure book
  "name": "wave", "loop": true, "StayTime": 0.1, "figure": "fielder",
  "poses": {
    "down": {"hold": "none", "handR": [4, 40]},
    "up": {"from": "down", "handR": [10, 95], "lean": 5},
    "upper": {"from": "up", "head": -10}
  },
  "frames": [
    {"pose": "down"},
    {"pose": ["down", "up", 0.5], "EventKey": "half"},
    {"pose": "upper", "StayTime": 0.3, "picture": "wave_top"},
    {"picture": "ui_circle", "EventKey": null},
    {"tween": ["down", "up"], "steps": 3, "ease": "in", "StayTime": 0.05},
    {"pose": "up"}
  ]
})";

}  // namespace

TEST_F(ArtFlipBookLibraryTest, PictureBooksKeepTheirFramesInOrder) {
    // A file may hold one book or an array of them. The block comment ahead of the array must be
    // accepted as well.
    ASSERT_TRUE(library().LoadText(R"(
        /* two books in one file */
        [{"name": "blink", "frames": [{"picture": "eye_open", "StayTime": 0.5},
                                      {"picture": "eye_shut", "EventKey": "blink"}]},
         {"name": "dot", "loop": true, "StayTime": 0.3, "frames": [{"picture": "ui_circle"}]}])",
                                   "two.json"));
    const art::FlipBookDef* blink = library().Find("blink");
    ASSERT_NE(blink, nullptr);
    // "blink" has no "loop" field, and a missing one reads as false.
    EXPECT_FALSE(blink->loop);
    EXPECT_EQ(blink->source, "two.json");
    ASSERT_EQ(blink->frames.size(), 2u);
    EXPECT_EQ(blink->frames[0].picture, "eye_open");
    EXPECT_FLOAT_EQ(blink->frames[0].stayTime, 0.5f);
    EXPECT_EQ(blink->frames[0].eventKey, "");
    EXPECT_FLOAT_EQ(blink->frames[1].stayTime, 0.15f);  // the default stay
    EXPECT_EQ(blink->frames[1].eventKey, "blink");
    const art::FlipBookDef* dot = library().Find("dot");
    ASSERT_NE(dot, nullptr);
    EXPECT_TRUE(dot->loop);
    EXPECT_FLOAT_EQ(dot->frames[0].stayTime, 0.3f);  // the book's own default
    // A missing name is looked up twice but may be logged only once. The capture has to begin
    // before the first lookup, since that is the one expected to write the line.
    engine::Log::BeginCapture();
    EXPECT_EQ(library().Find("nothing"), nullptr);
    EXPECT_EQ(library().Find("nothing"), nullptr);
    std::vector<std::string> lines = engine::Log::EndCapture();
    EXPECT_EQ(std::count_if(lines.begin(), lines.end(),
                            [](const std::string& l) { return l.find("nothing") != std::string::npos; }),
              1);
    // Books made only of plain pictures leave nothing for the figure rig to draw.
    EXPECT_TRUE(library().Figures().empty());
}

TEST_F(ArtFlipBookLibraryTest, FigureBooksPoseTheirFramesAndNameThePictures) {
    ASSERT_TRUE(library().LoadText(kFigureBook, "wave.json"));
    const art::FlipBookDef* wave = library().Find("wave");
    ASSERT_NE(wave, nullptr);
    // Entries 0 to 3 give one frame each, the tween fills 4 to 6, and the last "up" lands at 7.
    ASSERT_EQ(wave->frames.size(), 8u);
    EXPECT_EQ(wave->frames[0].picture, "wave_00");
    EXPECT_EQ(wave->frames[1].picture, "wave_01");
    EXPECT_EQ(wave->frames[1].eventKey, "half");
    EXPECT_EQ(wave->frames[2].picture, "wave_top");
    EXPECT_FLOAT_EQ(wave->frames[2].stayTime, 0.3f);
    EXPECT_EQ(wave->frames[3].picture, "ui_circle");
    // A null event key reads the same as a missing one: an empty string.
    EXPECT_EQ(wave->frames[3].eventKey, "");
    // Generated names use the frame's index in the whole book. Frames 2 and 3 have names of their
    // own but still take up a number, so the tween begins at "wave_04" and not at "wave_02".
    for (size_t i = 4; i < 7; ++i) {  // the tween's in-betweens, named by their place
        EXPECT_EQ(wave->frames[i].picture, "wave_0" + std::to_string(i));
        EXPECT_FLOAT_EQ(wave->frames[i].stayTime, 0.05f);
    }
    EXPECT_EQ(wave->frames[7].picture, "wave_07");

    ASSERT_EQ(library().Figures().size(), 1u);
    const art::FigureFrames& f = library().Figures()[0];
    EXPECT_EQ(f.outfit.headgear, art::Headgear::Cap);
    // With the plain picture left out, the indices here fall one behind wave->frames from that
    // point: the tween sits at 3 to 5 and the last "up" at 6.
    ASSERT_EQ(f.frames.size(), 7u);  // the plain picture frame is not drawn by the rig
    const art::FigurePose& down = f.frames[0].second;
    const art::FigurePose& half = f.frames[1].second;
    const art::FigurePose& top = f.frames[2].second;
    // Index 1 is the right hand, set by "handR". Halfway between y 40 and 95 is 67.5. The lean
    // below works the same way: "down" sets none, which counts as 0, so half of 5 is 2.5.
    EXPECT_FLOAT_EQ(half.hand[1].y, (40 + 95) / 2.0f);
    EXPECT_FLOAT_EQ(half.lean, 2.5f);
    EXPECT_FLOAT_EQ(top.hand[1].x, 10);  // "upper" starts from "up", which starts from "down"
    EXPECT_FLOAT_EQ(top.head, -10);
    EXPECT_EQ(down.hold, art::Hold::None);
    // Eased in: in-betweens at (1/4)^2, (2/4)^2, (3/4)^2 of the way from "down" to "up".
    for (int k = 1; k <= 3; ++k)
        EXPECT_NEAR(f.frames[2 + k].second.hand[1].y, 40 + 55 * (k / 4.0f) * (k / 4.0f), 1e-3f) << k;

    // The registry checks and the dereferenced Find calls below rely on this call. A posed frame
    // brings a kit mask and a trim mask along with its base picture, named by the suffixes "_kit"
    // and "_kit_trim".
    library().RegisterFigurePictures();
    for (const char* name : {"wave_00", "wave_00_kit", "wave_00_kit_trim", "wave_01", "wave_top"})
        EXPECT_TRUE(registry().Has(name)) << name;
    // Both pictures are rasterised at the same scale so that they can be compared pixel by pixel.
    // The poses are far apart, with the right hand at y 40 in one and 95 in the other, so well
    // over a few edge pixels must change.
    art::PictureRaster a = art::PictureRaster::Of(*registry().Find("wave_00"), 2);
    art::PictureRaster b = art::PictureRaster::Of(*registry().Find("wave_top"), 2);
    EXPECT_GT(a.DifferingPixels(b), 300);
}

TEST_F(ArtFlipBookLibraryTest, BrokenFilesAreSkippedWholeWithALogLine) {
    // This book gives the "taken name" case something to clash with, and sets the count of 1 that
    // every broken file must leave unchanged.
    ASSERT_TRUE(library().LoadText(R"({"name": "taken", "frames": [{"picture": "x"}]})", "first.json"));
    struct Case {
        const char* why;
        const char* text;
    };
    // The broken books are mostly called "a", so looking up "a" afterwards shows whether part of a
    // file slipped in. The last two cases start with a valid "a" and fail on the second book,
    // which proves that a file is taken whole or not at all.
    const Case cases[] = {
        {"not JSON", "{\"name\": "},
        {"not an object", "42"},
        {"no name", R"({"frames": [{"picture": "x"}]})"},
        {"empty name", R"({"name": "", "frames": [{"picture": "x"}]})"},
        {"no frames", R"({"name": "a"})"},
        {"empty frames", R"({"name": "a", "frames": []})"},
        {"frame without picture", R"({"name": "a", "frames": [{"StayTime": 0.1}]})"},
        {"negative stay", R"({"name": "a", "frames": [{"picture": "x", "StayTime": -1}]})"},
        {"stay as text", R"({"name": "a", "frames": [{"picture": "x", "StayTime": "long"}]})"},
        {"unknown frame field", R"({"name": "a", "frames": [{"picture": "x", "Stay": 1}]})"},
        {"pose without figure", R"({"name": "a", "frames": [{"pose": "p"}]})"},
        {"unknown figure", R"({"name": "a", "figure": "juggler", "frames": [{"pose": "p"}]})"},
        {"unknown pose", R"({"name": "a", "figure": "bowler", "poses": {}, "frames": [{"pose": "p"}]})"},
        {"unknown pose field",
         R"({"name": "a", "figure": "bowler", "poses": {"p": {"elbows": 1}}, "frames": [{"pose": "p"}]})"},
        {"bad point",
         R"({"name": "a", "figure": "bowler", "poses": {"p": {"pelvis": [1]}}, "frames": [{"pose": "p"}]})"},
        {"bad bend", R"({"name": "a", "figure": "bowler", "poses": {"p": {"kneeL": 0}}, "frames": [{"pose": "p"}]})"},
        {"pose loop",
         R"({"name": "a", "figure": "bowler", "poses": {"p": {"from": "q"}, "q": {"from": "p"}}, "frames": [{"pose": "p"}]})"},
        {"bad blend", R"({"name": "a", "figure": "bowler", "poses": {"p": {}}, "frames": [{"pose": ["p", "p"]}]})"},
        {"tween without steps",
         R"({"name": "a", "figure": "bowler", "poses": {"p": {}}, "frames": [{"tween": ["p", "p"]}]})"},
        {"tween of no steps",
         R"({"name": "a", "figure": "bowler", "poses": {"p": {}}, "frames": [{"tween": ["p", "p"], "steps": 0}]})"},
        {"tween with a picture",
         R"({"name": "a", "figure": "bowler", "poses": {"p": {}}, "frames": [{"tween": ["p", "p"], "steps": 1, "picture": "x"}]})"},
        {"unknown ease",
         R"({"name": "a", "figure": "bowler", "poses": {"p": {}}, "frames": [{"tween": ["p", "p"], "steps": 1, "ease": "wobble"}]})"},
        {"taken name", R"({"name": "taken", "frames": [{"picture": "x"}]})"},
        {"twice in one file",
         R"([{"name": "a", "frames": [{"picture": "x"}]}, {"name": "a", "frames": [{"picture": "y"}]}])"},
        {"one bad of two", R"([{"name": "a", "frames": [{"picture": "x"}]}, {"name": "b", "frames": []}])"},
    };
    // All cases run against the same library, so anything kept from one case would also upset the
    // checks of those after it.
    for (const Case& c : cases) {
        engine::Log::BeginCapture();
        EXPECT_FALSE(library().LoadText(c.text, "broken.json")) << c.why;
        // The capture ends before the lookup of "a" below, so only messages from the load itself
        // are searched.
        std::vector<std::string> lines = engine::Log::EndCapture();
        EXPECT_TRUE(AnyLineHas(lines, "broken.json", "skipped")) << c.why;
        EXPECT_EQ(library().Count(), 1u) << c.why;
        EXPECT_EQ(library().Find("a"), nullptr) << c.why;
        EXPECT_TRUE(library().Figures().empty()) << c.why;
    }
    EXPECT_EQ(library().Find("taken")->frames[0].picture, "x");
}

TEST_F(ArtFlipBookLibraryTest, DirectoryLoadSkipsBrokenFilesAndKeepsTheRest) {
    namespace fs = std::filesystem;
    // The process id in the name keeps test runs that happen at the same time out of each other's
    // files.
    fs::path dir = fs::temp_directory_path() / ("runchase_flipbooks_" + std::to_string(::getpid()));
    fs::create_directories(dir);
    // Each stream is a temporary that closes at the end of its statement, so the contents are on
    // disk before the directory is read.
    std::ofstream(dir / "a_good.json") << R"({"name": "good", "frames": [{"picture": "x"}]})";
    std::ofstream(dir / "b_broken.json") << R"({"name": "bad", "frames": [)";
    std::ofstream(dir / "c_notes.txt") << "not a definition";
    std::ofstream(dir / "d_wave.json") << kFigureBook;
    engine::Log::BeginCapture();
    // Only "a_good.json" and "d_wave.json" count, with one book each. The broken file is logged
    // and passed over, and the text file adds nothing to the total.
    EXPECT_EQ(library().LoadDirectory(dir.string()), 2);
    std::vector<std::string> lines = engine::Log::EndCapture();
    EXPECT_TRUE(AnyLineHas(lines, "b_broken.json", "skipped"));
    EXPECT_NE(library().Find("good"), nullptr);
    EXPECT_NE(library().Find("wave"), nullptr);
    EXPECT_EQ(library().Find("bad"), nullptr);
    fs::remove_all(dir);

    // A directory that does not exist gives 0 and at least one log line, not an exception.
    engine::Log::BeginCapture();
    EXPECT_EQ(library().LoadDirectory((dir / "gone").string()), 0);
    EXPECT_FALSE(engine::Log::EndCapture().empty());
}

TEST_F(ArtFlipBookLibraryTest, GameDefinitionsLoadAndEveryFrameIsARegisteredPicture) {
    engine::Log::BeginCapture();
    // The definitions are loaded during this call, so the capture has to surround it to see any
    // file that was skipped.
    art::MatchArt::RegisterAll();  // every picture of the game, the match's included
    std::vector<std::string> lines = engine::Log::EndCapture();
    EXPECT_FALSE(AnyLineHas(lines, "Flip-book", "skipped"));
    // Without this the loop below would pass on an empty library without checking a thing.
    ASSERT_GT(library().Count(), 0u);
    for (const std::string& name : library().Names()) {
        const art::FlipBookDef* def = library().Find(name);
        ASSERT_NE(def, nullptr);
        EXPECT_FALSE(def->frames.empty()) << name;
        for (const art::FlipBookFrame& f : def->frames) {
            EXPECT_TRUE(registry().Has(f.picture)) << name << ": " << f.picture;
            EXPECT_GT(f.stayTime, 0) << name;
        }
    }
    for (const char* ui : {"ui_white", "ui_button", "ui_panel", "ui_circle", "demo_field"})
        EXPECT_TRUE(registry().Has(ui)) << ui;

    const art::FlipBookDef* idle = library().Find("demo_batsman_idle");
    const art::FlipBookDef* shot = library().Find("demo_batsman_shot");
    ASSERT_NE(idle, nullptr);
    ASSERT_NE(shot, nullptr);
    EXPECT_TRUE(idle->loop);
    EXPECT_FALSE(shot->loop);
    EXPECT_GE(idle->frames.size(), 6u);
    EXPECT_GE(shot->frames.size(), 10u);
    EXPECT_TRUE(std::any_of(shot->frames.begin(), shot->frames.end(),
                            [](const art::FlipBookFrame& f) { return f.eventKey == "hit"; }));
    // A second load of the same directory adds nothing and keeps the first definitions.
    library().EnsureLoaded();
    // The pointers are compared, not the contents: the second load must neither replace the
    // definition nor move it, or a pointer obtained earlier would no longer match.
    EXPECT_EQ(library().Find("demo_batsman_idle"), idle);
}

TEST_F(ArtFlipBookLibraryTest, DemoFiguresHoldTheBatAndTheirFramesDiffer) {
    art::RegisterAll();
    art::FigureRig rig;
    for (const art::FigureFrames& f : library().Figures()) {
        // Searching backwards from position 0 can only match at the very start, so this is a test
        // for the prefix "demo_".
        if (f.flipBook.rfind("demo_", 0) != 0) continue;  // the match's figures have their own checks
        // One raster is added per frame, in order, so rasters[i] belongs to f.frames[i] in the
        // comparison further down.
        std::vector<art::PictureRaster> rasters;
        for (const auto& [picture, pose] : f.frames) {
            // Hands that hold the bat reach its handle in every frame.
            art::FigurePose p = pose;
            // The flag is set on a copy, so the library's pose stays as it was loaded. Only
            // outfits with a bat place their hands on the handle.
            p.onHandle = f.outfit.prop == art::PropKind::Bat;
            art::FigureRig::Skeleton s = rig.Solve(p);
            // The solved hand may end up short of its target if the arm cannot reach, so both
            // sides are measured against where the pose wants them, within half a unit.
            for (art::Side side : {art::Side::L, art::Side::R})
                EXPECT_LT(engine::Vec2::Distance(s.hand[int(side)], p.HandAt(side)), 0.5f) << picture;
            rasters.push_back(art::PictureRaster::Of(*registry().Find(picture), 1.5f));
            // More than a twentieth of the box must be covered, which catches a frame that came
            // out blank or nearly so.
            EXPECT_GT(rasters.back().CoveredShare(), 0.05f) << picture;
        }
        // Neighbouring frames differ, except a frame held on purpose (the same pose twice).
        for (size_t i = 1; i < f.frames.size(); ++i) {
            // A held frame is recognised by an unchanged pelvis and prop. A frame in which only
            // other parts move is therefore skipped too.
            if (f.frames[i].second.pelvis == f.frames[i - 1].second.pelvis &&
                f.frames[i].second.prop == f.frames[i - 1].second.prop)
                continue;
            EXPECT_GT(rasters[i].DifferingPixels(rasters[i - 1]), 40) << f.frames[i].first;
        }
    }
}
