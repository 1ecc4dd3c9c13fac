// The match art: every picture and flip-book the match scene asks for by name is there, the frames
// that carry the game's events are where the code expects them, figures have their kit masks and
// the match size, and the ground reads as a green field with the pitch up its middle.
#include <cairo.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "art/FigureRig.h"
#include "art/FlipBookLibrary.h"
#include "art/MatchArt.h"
#include "art/PictureRaster.h"
#include "engine/Game.h"
#include "engine/render/Sprites.h"

namespace {

using art::FlipBookDef;
using art::FlipBookLibrary;
using art::MatchArt;

// Each suffix completes five book names (idle, run, C, P and throw), 45 books in all. None faces
// right; the match view at the end mirrors a left-facing book where it needs one.
const std::vector<std::string> kFacings = {"BACK",          "FRONT",       "LEFT",         "LEFT_DOWN",
                                           "LEFT_UP",       "SLIGHT_BACK", "SLIGHT_FRONT", "SLIGHT_LEFT_DOWN",
                                           "SLIGHT_LEFT_UP"};
// Perfect frame of each shot id.
const int kPerfect[19] = {6, 7, 6, 7, 9, 9, 6, 8, 6, 7, 6, 7, 9, 9, 6, 8, 6, 7, 6};

std::vector<std::string> PictureNames() {
    // The registration test and the contact sheet of loose pictures both read this list, so a name
    // added here is checked and drawn.
    std::vector<std::string> names = {"ground",
                                      "ball",
                                      "ball_shadow",
                                      "trail_dot",
                                      "contact_flash",
                                      "arrow_normal",
                                      "arrow_lofted_shadow",
                                      "arrow_d0",
                                      "arrow_d45",
                                      "arrow_d90",
                                      "shot_type_lofted",
                                      "shot_type_grounded",
                                      "shot_type_defensive",
                                      "move_handle",
                                      "rbtw_take_run",
                                      "rbtw_cancel_run",
                                      "rbtw_icon_striker",
                                      "rbtw_icon_runner",
                                      "rbtw_strip",
                                      "panel_next_ball",
                                      "button_face_bowler",
                                      "hud_footer",
                                      "hud_pause",
                                      "minimap",
                                      "minimap_dot",
                                      "timing_too_early",
                                      "timing_early",
                                      "timing_just_early",
                                      "timing_perfect",
                                      "timing_just_late",
                                      "timing_late",
                                      "timing_too_late",
                                      "result_0",
                                      "result_1",
                                      "result_2",
                                      "result_3",
                                      "result_4",
                                      "result_6",
                                      "out_bowled",
                                      "out_caught",
                                      "out_runout",
                                      "result_bg_normal",
                                      "result_bg_boundary",
                                      "panel_pause",
                                      "button_resume",
                                      "button_home",
                                      "button_sound_on",
                                      "button_sound_off",
                                      "button_commentary_on",
                                      "button_commentary_off",
                                      "panel_quit",
                                      "button_yes",
                                      "button_no",
                                      "powerup_super_shot",
                                      "powerup_reverse_ball"};
    // Adds indicator_swing_0 to indicator_swing_4 and the same five for spin, ten names in all.
    for (int i = 0; i < 5; ++i) {
        names.push_back("indicator_swing_" + std::to_string(i));
        names.push_back("indicator_spin_" + std::to_string(i));
    }
    return names;
}

// Figure books (drawn by the rig with kit masks), and the minimum frame count of each.
std::vector<std::pair<std::string, size_t>> FigureBooks() {
    // The counts are lower bounds. The fast bowling books need 16 frames because the ball is
    // released on index 15, and the spin books 12 because it is released on index 11.
    std::vector<std::pair<std::string, size_t>> books = {
        {"bat_stand", 4},     {"bat_ready", 5},     {"bat_stance", 4},    {"bowl_stand", 1}, {"bowl_fast_ro", 16},
        {"bowl_fast_rr", 16}, {"bowl_spin_ro", 12}, {"bowl_spin_rr", 12}, {"keep_idle", 1},  {"keep_sit", 1},
        {"keep_normal", 5},   {"keep_jump", 6},     {"run_front", 2},     {"run_back", 2},   {"reach_front", 2},
        {"reach_back", 2},    {"runner_stand", 1}};
    // Shot 0 has its perfect frame at index 6, so it needs at least 11 frames: the perfect one and
    // four after it.
    for (int id = 0; id < 19; ++id) books.push_back({"bat_shot_" + std::to_string(id), size_t(kPerfect[id] + 5)});
    for (const std::string& d : kFacings) {
        books.push_back({"field_idle_" + d, 1});
        books.push_back({"field_run_" + d, 4});
        books.push_back({"field_C_" + d, 6});
        books.push_back({"field_P_" + d, 6});
        books.push_back({"field_throw_" + d, 6});
    }
    return books;
}

class MatchArtTest : public ::testing::Test {
protected:
    // The game member is already built here, since gtest constructs the fixture before calling
    // SetUp. The tests then look the pictures up in that game's sprite registry.
    void SetUp() override { MatchArt::RegisterAll(); }
    engine::Game game;
    const FlipBookLibrary& library() { return *FlipBookLibrary::GetInstance(); }
    engine::SpriteRegistry& registry() { return game.services().Get<engine::SpriteRegistry>(); }
    const FlipBookDef& Book(const std::string& name) {
        const FlipBookDef* def = library().Find(name);
        // ADD_FAILURE records the miss and lets the test go on; a fatal ASSERT would not compile
        // in a function that returns a value.
        if (!def) ADD_FAILURE() << "no flip-book " << name;
        // Static, because the function returns a reference that must outlive the call. A missing
        // book therefore comes back with no frames, and a caller has to check for that before
        // taking frames[0].
        static const FlipBookDef kEmpty;
        return def ? *def : kEmpty;
    }
    static float Duration(const FlipBookDef& def) {
        float t = 0;
        // The sum takes in the last frame's stay too.
        for (const auto& f : def.frames) t += f.stayTime;
        return t;
    }
};

TEST_F(MatchArtTest, EveryPictureIsRegistered) {
    for (const std::string& name : PictureNames()) EXPECT_TRUE(registry().Has(name)) << name;
}

TEST_F(MatchArtTest, FigureBooksHaveEnoughFramesWithKitMasks) {
    for (const auto& [name, minFrames] : FigureBooks()) {
        const FlipBookDef& def = Book(name);
        EXPECT_GE(def.frames.size(), minFrames) << name;
        for (const auto& frame : def.frames) {
            const engine::Picture* p = registry().Find(frame.picture);
            // Fatal, because the next lines read through the pointer.
            ASSERT_NE(p, nullptr) << name << " " << frame.picture;
            // The picture has to name the same mask that the rig derives from the frame's name,
            // and the mask has to be registered as well, or the figure could not take a team
            // colour.
            EXPECT_EQ(p->tintMask, art::FigureRig::KitMaskName(frame.picture)) << name;
            EXPECT_TRUE(registry().Has(p->tintMask)) << name;
        }
    }
}

TEST_F(MatchArtTest, UmpireAndStumpsBooksShowRegisteredPictures) {
    const std::vector<std::pair<std::string, size_t>> books = {{"ump_stand", 1},
                                                               {"ump_out", 2},
                                                               {"stumps_idle_strike", 1},
                                                               {"stumps_break_strike", 6},
                                                               {"stumps_idle_nonstrike", 1}};
    for (const auto& [name, minFrames] : books) {
        const FlipBookDef& def = Book(name);
        EXPECT_GE(def.frames.size(), minFrames) << name;
        for (const auto& frame : def.frames) EXPECT_TRUE(registry().Has(frame.picture)) << name << " " << frame.picture;
    }
    // The stumps break: the last frame differs from the standing ones.
    const FlipBookDef& broken = Book("stumps_break_strike");
    // Both front() and back() need at least one frame, so the test stops here if the book is
    // empty.
    ASSERT_FALSE(broken.frames.empty());
    // Both pictures are rasterised at scale 1 so that they can be compared pixel by pixel. More
    // than 200 pixels must differ, so a break that ends on upright stumps fails.
    auto standing = art::PictureRaster::Of(*registry().Find(Book("stumps_idle_strike").frames[0].picture), 1);
    auto last = art::PictureRaster::Of(*registry().Find(broken.frames.back().picture), 1);
    EXPECT_GT(last.DifferingPixels(standing), 200);
}

TEST_F(MatchArtTest, ShotsMeetTheBallOnTheirPerfectFrameAndAreOverSoonAfterIt) {
    for (int id = 0; id < 19; ++id) {
        const FlipBookDef& def = Book("bat_shot_" + std::to_string(id));
        const int p = kPerfect[id];
        // Fatal, because the sums and comparisons below index frames up to p + 1.
        ASSERT_GE(def.frames.size(), size_t(p + 5)) << id;
        const float d = Duration(def);
        EXPECT_GE(d, 0.2f) << id;
        EXPECT_LE(d, 0.85f) << id;
        // A stroke's swing is over about a tenth of a second after the perfect frame: a ball that
        // comes later than that is past a bat that has already gone through. A defensive block is
        // held.
        float afterPerfect = 0;
        // Starts after the perfect frame, whose own stay is therefore not counted. With p = 6 and
        // eleven frames it adds up frames 7 to 10.
        for (size_t i = size_t(p) + 1; i < def.frames.size(); ++i) afterPerfect += def.frames[i].stayTime;
        // Ids 16 to 18 are the blocks, which are held and so are exempt.
        if (id < 16) EXPECT_LE(afterPerfect, 0.1f) << id;
        // A slow backlift, then the bat comes down fast: the perfect frame shows a fifth of a second
        // or so into the shot, and it and its neighbours are the shortest frames.
        float toPerfect = 0;
        // Adds the stays of frames 0 to p - 1, which is the moment the perfect frame comes up,
        // counted from the start of the shot.
        for (int i = 0; i < p; ++i) toPerfect += def.frames[size_t(i)].stayTime;
        EXPECT_GE(toPerfect, 0.12f) << id;
        EXPECT_LE(toPerfect, 0.3f) << id;
        // The smallest perfect index is 6, so p - 1 is a valid frame. Equal stays pass; the
        // backlift's first frame just may not be shorter than the three around contact.
        for (int i = p - 1; i <= p + 1; ++i) EXPECT_LE(def.frames[size_t(i)].stayTime, def.frames[0].stayTime) << id;
        // The last frame is left out of these limits, so a shot may end on a longer or shorter
        // stay. Writing i + 1 < size() also avoids subtracting from an unsigned size.
        for (size_t i = 0; i + 1 < def.frames.size(); ++i) {
            EXPECT_GE(def.frames[i].stayTime, 0.01f) << id;
            EXPECT_LE(def.frames[i].stayTime, 0.15f) << id;
        }
    }
    // The bat is somewhere else on the perfect frame than on the frame before it: the swing moves.
    const FlipBookDef& drive = Book("bat_shot_2");
    // Shot 2 has its perfect frame at index 6, so this compares frames 6 and 5. If both showed the
    // same pose, a mistimed hit would look no different from a good one.
    auto contact = art::PictureRaster::Of(*registry().Find(drive.frames[kPerfect[2]].picture), 1);
    auto before = art::PictureRaster::Of(*registry().Find(drive.frames[kPerfect[2] - 1].picture), 1);
    EXPECT_GT(contact.DifferingPixels(before), 100);
}

TEST_F(MatchArtTest, EventFramesAreWhereTheCodeLooksForThem) {
    for (const std::string& d : kFacings) {
        const FlipBookDef& t = Book("field_throw_" + d);
        // Exactly one frame may carry the key: with none the throw would never let go of the ball,
        // and with two it would signal the release twice. The fielder's key is spelt ReleaseBall
        // and the bowler's, further down, release_ball; the two are not interchangeable.
        EXPECT_EQ(
            std::count_if(t.frames.begin(), t.frames.end(), [](const auto& f) { return f.eventKey == "ReleaseBall"; }),
            1)
            << d;
        // Not on the first frame: the arm comes over first.
        ASSERT_FALSE(t.frames.empty());
        EXPECT_NE(t.frames.front().eventKey, "ReleaseBall") << d;
    }
    const std::vector<std::pair<std::string, size_t>> releases = {
        {"bowl_fast_ro", 15}, {"bowl_fast_rr", 15}, {"bowl_spin_ro", 11}, {"bowl_spin_rr", 11}};
    for (const auto& [name, frame] : releases) {
        const FlipBookDef& def = Book(name);
        // Without this check a book that is too short could pass: the loop would never reach the
        // release index and would find the expected empty key on the frames it has.
        ASSERT_GT(def.frames.size(), frame) << name;
        // Looks at the whole book, so an event on any frame other than the release fails too.
        for (size_t i = 0; i < def.frames.size(); ++i)
            EXPECT_EQ(def.frames[i].eventKey, i == frame ? "release_ball" : "") << name << " frame " << i;
    }
}

TEST_F(MatchArtTest, OnlyCatchAndPickUpBooksCarryTheirMarkers) {
    for (const std::string& name : library().Names()) {
        // rfind with position 0 matches only at the start of the name, so this is a prefix test.
        // The field_C_ books are excused from the _C_ check alone and the field_P_ books from the
        // _P_ check alone, which means that neither kind may carry the other's marker.
        const bool catchBook = name.rfind("field_C_", 0) == 0, pickBook = name.rfind("field_P_", 0) == 0;
        if (!catchBook) {
            EXPECT_EQ(name.find("_C_"), std::string::npos) << name;
        }
        if (!pickBook) {
            EXPECT_EQ(name.find("_P_"), std::string::npos) << name;
        }
    }
}

TEST_F(MatchArtTest, FiguresStandOnTheirPivotAtMatchSize) {
    // A standing batsman, fielder and umpire: 120 to 160 canvas units from the soles to the top of the
    // head, the lowest covered row at the pivot.
    for (const char* book : {"bat_stand", "field_idle_LEFT", "ump_stand", "bowl_stand"}) {
        ASSERT_FALSE(Book(book).frames.empty()) << book;
        const engine::Picture& p = *registry().Find(Book(book).frames[0].picture);
        auto raster = art::PictureRaster::Of(p, 1);
        // Rows count downwards from the top. With these starting values a picture with no solid
        // pixel ends with bottom at -1 and top at the full height, and the height checks below
        // then fail.
        int top = raster.height(), bottom = -1;
        for (int y = 0; y < raster.height(); ++y)
            for (int x = 0; x < raster.width(); ++x)
                if (raster.At(x, y).a > 0.6f) {
                    // Pixels at or below 0.6 alpha are passed over, so smoothed edges and faint
                    // shading do not stretch the figure.
                    top = std::min(top, y);
                    bottom = std::max(bottom, y);
                }
        // The pivot is a fraction measured from the bottom while raster rows run from the top,
        // hence the 1 - y. A pivot of 0.1 in a picture 150 high would be row 135. At scale 1 a row
        // is one canvas unit, so the two can be compared directly.
        const float pivotRow = (1 - p.pivot.y) * p.size.y;
        EXPECT_NEAR(bottom, pivotRow, 6) << book;
        // The limits allow five units beyond the stated 120 to 160 at either end, to leave room
        // for edge smoothing.
        EXPECT_GE(bottom - top, 115) << book;
        EXPECT_LE(bottom - top, 165) << book;
    }
}

TEST_F(MatchArtTest, GroundIsAGreenFieldWithALighterPitchUpTheMiddle) {
    const engine::Picture& ground = *registry().Find("ground");
    // Its pivot is the field origin.
    EXPECT_NEAR(ground.pivot.x * ground.size.x + MatchArt::kGroundLeft, 0, 0.01f);
    // The pivot's distance from the lower edge has to equal minus kGroundBottom. If it did not,
    // the ground would slide under the players, who are placed by field coordinates.
    EXPECT_NEAR(ground.pivot.y * ground.size.y + MatchArt::kGroundBottom, 0, 0.01f);
    // One pixel covers ten field units, which keeps the raster of this large picture small and is
    // still fine enough for the samples below.
    const float scale = 0.1f;
    auto raster = art::PictureRaster::Of(ground, scale);
    // Green has to lead both red and blue by 15 percent. A grey or straw colour therefore fails
    // however bright it is, and so does black, because the comparison is strict.
    auto green = [](engine::Color c) { return c.g > c.r * 1.15f && c.g > c.b * 1.15f; };
    EXPECT_GT(raster.CoveredShare(), 0.99f);
    // Field point to raster pixel.
    auto at = [&](float x, float y) {
        // Turns field units into fractions of the picture, counted from its left and bottom edges.
        // The field origin is not the picture's corner, so the edge offsets have to come off
        // first.
        return raster.AtFraction((x - MatchArt::kGroundLeft) / MatchArt::kGroundWidth,
                                 (y - MatchArt::kGroundBottom) / MatchArt::kGroundHeight);
    };
    // Inside the rope it is grass but for the pitch.
    int inside = 0, grass = 0;
    // Samples every 50 units over the box around the rope; the corners outside the ellipse are
    // dropped below.
    for (float y = MatchArt::kRopeCentreY - MatchArt::kRopeRy; y < MatchArt::kRopeCentreY + MatchArt::kRopeRy; y += 50)
        for (float x = -MatchArt::kRopeRx; x < MatchArt::kRopeRx; x += 50) {
            // Dividing by the radii turns the ellipse into a unit circle, with the rope where u *
            // u + v * v is 1.
            const float u = x / MatchArt::kRopeRx, v = (y - MatchArt::kRopeCentreY) / MatchArt::kRopeRy;
            // Stopping at 0.95 keeps samples within about 97 percent of the radius, clear of the
            // rope itself.
            if (u * u + v * v > 0.95f) continue;
            ++inside;
            grass += green(at(x, y)) ? 1 : 0;
        }
    // The pitch is sampled as well and counts against the grass, which is why a tenth may be
    // something else.
    EXPECT_GT(float(grass) / float(inside), 0.9f);
    auto brightness = [](engine::Color c) { return c.r + c.g + c.b; };
    // Three heights along the pitch, each compared with grass 400 units to the side at the same
    // height, so that shading which changes up the field affects both samples alike.
    for (float y : {150.0f, 300.0f, 450.0f}) {
        const engine::Color pitch = at(0, y), grass = at(400, y);
        EXPECT_FALSE(green(pitch)) << y;
        EXPECT_TRUE(green(grass)) << y;
        // The sum of the channels runs from 0 to 3, so the pitch has to be lighter by a tenth of
        // that range.
        EXPECT_GT(brightness(pitch), brightness(grass) + 0.3f) << y;
    }
    // Outside the rope, beyond the boards, the stands are not grass.
    EXPECT_FALSE(green(at(0, MatchArt::kRopeCentreY + MatchArt::kRopeRy + 300)));
}

TEST_F(MatchArtTest, GroundTilesShowWhatTheWholeGroundShowsAtTheirPlace) {
    // The stands hold thousands of crowd dots; a tile draws only those near it, and loses none.
    const engine::Picture& ground = *registry().Find("ground");
    const float scale = 0.4f;
    // Rounded up so that a part pixel at the right or lower edge still has room in the buffer.
    const int w = int(std::ceil(ground.size.x * scale)), h = int(std::ceil(ground.size.y * scale));
    std::vector<uint32_t> whole(size_t(w) * size_t(h), 0);
    // The reference is drawn in a single pass. Pixels are four bytes each and the rows are packed
    // without padding, so the stride is w * 4.
    ground.draw(reinterpret_cast<uint8_t*>(whole.data()), w, h, w * 4, scale);
    constexpr int kTile = 256;
    // Along the top (the far stands and the roof), down a side, and over the rope and boards.
    const std::pair<int, int> tiles[] = {
        {0, 0}, {w / 2 - kTile / 2, 0}, {w - kTile, kTile / 2}, {0, h / 2}, {w / 2, h / 5}};
    for (const auto& [ox, oy] : tiles) {
        std::vector<uint32_t> tile(size_t(kTile) * kTile, 0);
        // The offsets are pixels of the scaled picture, not field units. The tile starts out
        // blank, so anything drawTile leaves out shows up as a difference from the whole.
        ground.drawTile(reinterpret_cast<uint8_t*>(tile.data()), kTile, kTile, kTile * 4, scale, ox, oy);
        // Cairo's smoothing of a shape cut by the tile's edge can differ a little, and a few pixels
        // more than that (so without leaving anything out too); a crowd dot is some forty pixels.
        int differ = 0;
        // A tile may reach past the picture's edge. Pixels out there have no counterpart in the
        // whole picture and are not compared.
        for (int y = 0; y < kTile && oy + y < h; ++y)
            for (int x = 0; x < kTile && ox + x < w; ++x) {
                // Pixel (x, y) of the tile is (ox + x, oy + y) of the whole, and each buffer is
                // indexed by its own row length.
                const uint32_t a = tile[size_t(y) * kTile + size_t(x)],
                               b = whole[size_t(oy + y) * size_t(w) + size_t(ox + x)];
                // Holds the largest difference among the four bytes, alpha included. Taking the
                // largest and not the sum keeps four tiny rounding differences from adding up to a
                // failure.
                int most = 0;
                for (int shift : {0, 8, 16, 24})
                    most = std::max(most, std::abs(int((a >> shift) & 0xff) - int((b >> shift) & 0xff)));
                // A pixel counts once a channel is off by more than 8 of 255.
                differ += most > 8;
            }
        // Four stray pixels are let through, while a single missing dot of about forty would fail.
        EXPECT_LE(differ, 4) << "tile at " << ox << ", " << oy;
    }
}

TEST_F(MatchArtTest, MatchFiguresReplaceTheToolkitSizeAndLeaveOtherBooksAlone) {
    // A match frame is drawn at match size; the toolkit's demo frames keep theirs.
    const engine::Picture& shot = *registry().Find(Book("bat_shot_0").frames[0].picture);
    EXPECT_NEAR(shot.size.y, 150 * MatchArt::kFigureScale, 0.01f);
    const FlipBookDef* demo = library().Find("demo_batsman_idle");
    // The demo book may not be loaded, and its check is then skipped. When it is there, its frame
    // must still be 150 high, without the match scale.
    if (demo) {
        EXPECT_NEAR(registry().Find(demo->frames[0].picture)->size.y, 150, 0.01f);
    }
    // The file's own name decides. A folder called match_dir does not turn demo.json into a match
    // book.
    EXPECT_TRUE(MatchArt::IsMatchBook("/x/data/flipbooks/match_keeper.json"));
    EXPECT_FALSE(MatchArt::IsMatchBook("/x/data/match_dir/demo.json"));
}

// Contact sheets of the match art in /tmp/matchart (run with --gtest_also_run_disabled_tests).
cairo_surface_t* Surface(const art::PictureRaster& r) {
    // The caller owns the returned surface and must destroy it, directly or by passing it to
    // Sheet.
    cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, r.width(), r.height());
    uint8_t* data = cairo_image_surface_get_data(s);
    // Cairo may pad its rows, so pixels are addressed by this stride and not by width times four.
    const int stride = cairo_image_surface_get_stride(s);
    for (int y = 0; y < r.height(); ++y)
        for (int x = 0; x < r.width(); ++x) {
            engine::Color c = r.At(x, y);
            // ARGB32 stores colours already multiplied by alpha. A channel of 0.5 at alpha 0.5
            // becomes 0.25 * 255 + 0.5 = 64.25, stored as 64; the added half rounds to the nearest
            // value.
            auto c8 = [&](float v) { return uint32_t(std::clamp(v * c.a, 0.0f, 1.0f) * 255 + 0.5f); };
            *reinterpret_cast<uint32_t*>(data + y * stride + x * 4) =
                (uint32_t(std::clamp(c.a, 0.0f, 1.0f) * 255 + 0.5f) << 24) | (c8(c.r) << 16) | (c8(c.g) << 8) | c8(c.b);
        }
    // The pixels were written behind cairo's back, and it has to be told before it uses the
    // surface as a source.
    cairo_surface_mark_dirty(s);
    return s;
}

// A figure frame tinted with a team colour over grass.
cairo_surface_t* Tinted(engine::SpriteRegistry& reg, const std::string& name, float scale, engine::Color team) {
    auto base = art::PictureRaster::Of(*reg.Find(name), scale);
    cairo_surface_t* out = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, base.width(), base.height());
    cairo_t* cr = cairo_create(out);
    // The grass is opaque, so the result has no transparent pixels and can be pasted straight onto
    // a sheet.
    cairo_set_source_rgb(cr, 0.30, 0.62, 0.25);
    cairo_paint(cr);
    cairo_surface_t* b = Surface(base);
    cairo_set_source_surface(cr, b, 0, 0);
    cairo_paint(cr);
    // Drops our reference only. The context keeps its own for as long as the surface is its
    // source.
    cairo_surface_destroy(b);
    // Pictures without a kit mask, such as the stumps, stay as they are.
    if (reg.Has(name + "_kit")) {
        auto kit = art::PictureRaster::Of(*reg.Find(name + "_kit"), scale);
        cairo_surface_t* k = Surface(kit);
        // Multiply the mask by the team colour.
        cairo_surface_t* tinted = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, kit.width(), kit.height());
        cairo_t* tc = cairo_create(tinted);
        cairo_set_source_surface(tc, k, 0, 0);
        cairo_paint(tc);
        // Multiplying keeps the shading: a white mask pixel takes the full team colour and a mid
        // grey one half of it. Painting through the mask leaves the pixels around the kit clear.
        cairo_set_operator(tc, CAIRO_OPERATOR_MULTIPLY);
        cairo_set_source_rgb(tc, team.r, team.g, team.b);
        cairo_mask_surface(tc, k, 0, 0);
        cairo_destroy(tc);
        cairo_set_source_surface(cr, tinted, 0, 0);
        cairo_paint(cr);
        cairo_surface_destroy(tinted);
        cairo_surface_destroy(k);
    }
    cairo_destroy(cr);
    return out;
}

// Cells laid out in rows of at most `width` pixels, each row as tall as its tallest cell.
void Sheet(const std::vector<cairo_surface_t*>& cells, int width, const std::string& path) {
    // The sheet's size is known only once the cells have been laid out, so a first pass records
    // positions and a second one draws.
    std::vector<std::pair<int, int>> at;
    int x = 0, y = 0, rowH = 0, sheetW = 0;
    for (auto* c : cells) {
        const int w = cairo_image_surface_get_width(c), h = cairo_image_surface_get_height(c);
        // Testing x > 0 gives a cell wider than the sheet a row of its own and keeps an empty row
        // from being started before it. With a width of 1 every cell lands on its own row.
        if (x > 0 && x + w > width) {
            x = 0;
            y += rowH + 4;
            rowH = 0;
        }
        at.push_back({x, y});
        x += w + 4;
        rowH = std::max(rowH, h);
        sheetW = std::max(sheetW, x);
    }
    // With no cells this still makes a 1 by 1 sheet, so there is always an image to write.
    cairo_surface_t* sheet = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, std::max(sheetW, 1), y + rowH + 1);
    cairo_t* cr = cairo_create(sheet);
    cairo_set_source_rgb(cr, 0.5, 0.5, 0.55);
    cairo_paint(cr);
    for (size_t i = 0; i < cells.size(); ++i) {
        cairo_set_source_surface(cr, cells[i], at[i].first, at[i].second);
        cairo_paint(cr);
        // Sheet takes over the cells and destroys them, so a caller must not use them afterwards.
        cairo_surface_destroy(cells[i]);
    }
    cairo_destroy(cr);
    cairo_surface_write_to_png(sheet, path.c_str());
    cairo_surface_destroy(sheet);
}

TEST_F(MatchArtTest, DISABLED_WriteContactSheets) {
    const std::string dir = "/tmp/matchart/";
    // Cairo does not create folders when it writes a PNG, so this has to come first.
    std::filesystem::create_directories(dir);
    const engine::Color batting{0.16f, 0.30f, 0.75f, 1}, bowling{0.85f, 0.55f, 0.10f, 1};
    for (const std::string& name : library().Names()) {
        const FlipBookDef& def = Book(name);
        if (!MatchArt::IsMatchBook(def.source)) continue;
        // Strikers, runners and reaching batsmen wear the batting colour; "run" also matches
        // runner_stand. Other books get the bowling colour where they have a kit.
        const bool bat = name.rfind("bat_", 0) == 0 || name.rfind("run", 0) == 0 || name.rfind("reach", 0) == 0;
        std::vector<cairo_surface_t*> cells;
        for (const auto& f : def.frames) cells.push_back(Tinted(registry(), f.picture, 1.0f, bat ? batting : bowling));
        Sheet(cells, 1600, dir + name + ".png");
    }
    // Groups of books, one row per book.
    const std::vector<std::pair<std::string, std::string>> groups = {
        {"g_bat", "bat_"},       {"g_bowl", "bowl_"},     {"g_keep", "keep_"},    {"g_idle", "field_idle_"},
        {"g_run", "field_run_"}, {"g_catch", "field_C_"}, {"g_pick", "field_P_"}, {"g_throw", "field_throw_"},
        {"g_runners", "r"},      {"g_ump", "ump_"},       {"g_stumps", "stumps_"}};
    // The prefix "r" gathers the run_, reach_ and runner_ books on one sheet.
    for (const auto& [file, prefix] : groups) {
        std::vector<cairo_surface_t*> rows;
        for (const std::string& name : library().Names()) {
            if (name.rfind(prefix, 0) != 0 || !MatchArt::IsMatchBook(Book(name).source)) continue;
            const bool bat = name.rfind("bat_", 0) == 0 || name.rfind("r", 0) == 0;
            std::vector<cairo_surface_t*> cells;
            for (const auto& f : Book(name).frames)
                cells.push_back(Tinted(registry(), f.picture, 0.6f, bat ? batting : bowling));
            // Sheet only writes files, so a row is saved here and read straight back as one cell.
            // The name is reused for the next book, which is why it has to be read before the loop
            // goes round.
            const std::string tmp = dir + ".row.png";
            // This width is far beyond any book's frames, which keeps them all on a single row.
            Sheet(cells, 100000, tmp);
            rows.push_back(cairo_image_surface_create_from_png(tmp.c_str()));
        }
        // A width of 1 forces a new row for every cell, which stacks the books one below the
        // other.
        Sheet(rows, 1, dir + file + ".png");
    }
    // A match view: the field at the play view (field origin at canvas (0, -100), scale 1), the
    // figures at their places scaled by depth, the ball in flight, the HUD over it.
    {
        // Added to a field position to get a canvas position: the striker at (-40, 0) is drawn at
        // canvas (-40, -100).
        const engine::Vec2 cam{0, -100};
        cairo_surface_t* view = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 540, 960);
        cairo_t* cr = cairo_create(view);
        auto place = [&](cairo_surface_t* s, const engine::Picture& p, engine::Vec2 canvas, float scale, bool mirror) {
            cairo_save(cr);
            // The canvas origin is the centre of the 540 by 960 view and its y runs upwards, so
            // canvas (0, -100) becomes pixel (270, 580).
            cairo_translate(cr, 270 + canvas.x, 480 - canvas.y);
            // The origin already sits at the figure's place, so a negative x scale mirrors it
            // about its pivot and leaves it where it stands.
            cairo_scale(cr, mirror ? -scale : scale, scale);
            // Surface pixels per canvas unit. It is 2 for a figure rasterised at scale 2, and
            // dividing by it brings the figure back to its true size with finer detail.
            const double sx = double(cairo_image_surface_get_width(s)) / p.size.x;
            cairo_scale(cr, 1 / sx, 1 / sx);
            // Shifts the surface so that its pivot falls on the origin, once again turning a
            // height from the bottom into a row from the top.
            cairo_set_source_surface(cr, s, -p.pivot.x * p.size.x * sx, -(1 - p.pivot.y) * p.size.y * sx);
            cairo_paint(cr);
            cairo_restore(cr);
        };
        auto field = [&](const std::string& picture, engine::Vec2 at, bool tintBat, bool mirror = false) {
            const float depth = 1 - at.y / 100 * 0.0227f;
            const engine::Picture& p = *registry().Find(picture);
            cairo_surface_t* s = registry().Has(picture + "_kit")
                                     ? Tinted(registry(), picture, 2, tintBat ? batting : bowling)
                                     : Surface(art::PictureRaster::Of(p, 2));
            place(s, p, at + cam, depth, mirror);
            cairo_surface_destroy(s);
        };
        // Canvas positions are used as given, with no camera offset and no shrinking by depth.
        auto ui = [&](const std::string& picture, engine::Vec2 at) {
            const engine::Picture& p = *registry().Find(picture);
            cairo_surface_t* s = Surface(art::PictureRaster::Of(p, 2));
            place(s, p, at, 1, false);
            cairo_surface_destroy(s);
        };
        {
            const engine::Picture& g = *registry().Find("ground");
            // Half scale keeps this surface small; place() stretches it back to full size.
            cairo_surface_t* s = Surface(art::PictureRaster::Of(g, 0.5f));
            place(s, g, cam, 1, false);
            cairo_surface_destroy(s);
        }
        // Tinted() paints grass behind a figure; figures here are drawn over the ground instead.
        auto figure = [&](const std::string& book, int frame, engine::Vec2 at, bool bat, bool mirror = false) {
            const std::string pic = Book(book).frames[size_t(frame)].picture;
            const engine::Picture& p = *registry().Find(pic);
            auto base = art::PictureRaster::Of(p, 2);
            cairo_surface_t* b = Surface(base);
            // Figures shrink by 2.27 percent for every 100 units up the field. The umpire at 700
            // is drawn at 0.841, and a fielder at -200, nearer the viewer, at about 1.045.
            const float depth = 1 - at.y / 100 * 0.0227f;
            place(b, p, at + cam, depth, mirror);
            cairo_surface_destroy(b);
            if (!registry().Has(pic + "_kit")) return;
            auto kit = art::PictureRaster::Of(*registry().Find(pic + "_kit"), 2);
            cairo_surface_t* k = Surface(kit);
            cairo_surface_t* t = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, kit.width(), kit.height());
            cairo_t* tc = cairo_create(t);
            const engine::Color team = bat ? batting : bowling;
            cairo_set_source_rgb(tc, team.r, team.g, team.b);
            // The team colour is laid down through the mask first and then multiplied by the
            // mask's own shades. The surroundings stay clear, so the ground still shows around the
            // figure.
            cairo_mask_surface(tc, k, 0, 0);
            cairo_set_operator(tc, CAIRO_OPERATOR_MULTIPLY);
            cairo_set_source_surface(tc, k, 0, 0);
            cairo_mask_surface(tc, k, 0, 0);
            cairo_destroy(tc);
            place(t, p, at + cam, depth, mirror);
            cairo_surface_destroy(t);
            cairo_surface_destroy(k);
        };
        (void)field;
        // Drawn from the far end to the near one, so that a nearer figure covers those behind it.
        // A new figure belongs in the list by its y.
        figure("ump_stand", 0, {-60, 700}, false);
        figure("stumps_idle_nonstrike", 0, {0, 660}, false);
        figure("runner_stand", 0, {-40, 600}, true);
        // Frame 15 is the one that releases the ball, and frame 6 of bat_shot_2 below is its
        // perfect frame, so the scene shows both key moments.
        figure("bowl_fast_ro", 15, {30, 560}, false);
        figure("field_idle_LEFT", 0, {220, 460}, false);
        figure("field_run_LEFT_UP", 2, {-200, 300}, false, true);
        figure("field_idle_SLIGHT_FRONT", 0, {240, 120}, false);
        figure("bat_shot_2", 6, {-40, 0}, true);
        figure("stumps_idle_strike", 0, {25, -60}, false);
        figure("keep_sit", 0, {10, -160}, false);
        figure("field_idle_LEFT_DOWN", 0, {150, -200}, false, true);
        // The indicator lies on the field at (0, 260), so the camera offset is added by hand; the
        // pictures after it are given in canvas positions.
        ui("indicator_swing_3", {0 + cam.x, 260 + cam.y});
        ui("ball_shadow", {10, -60});
        ui("ball", {12, -30});
        ui("contact_flash", {12, -30});
        ui("hud_footer", {0, -425});
        ui("hud_pause", {225, 440});
        ui("minimap", {-185, 380});
        ui("shot_type_lofted", {190, -260});
        ui("move_handle", {-190, -270});
        ui("timing_perfect", {0, 200});
        cairo_destroy(cr);
        cairo_surface_write_to_png(view, (dir + "scene.png").c_str());
        cairo_surface_destroy(view);
    }
    std::vector<cairo_surface_t*> ui;
    for (const std::string& name : PictureNames())
        if (name != "ground") ui.push_back(Surface(art::PictureRaster::Of(*registry().Find(name), 1.5f)));
    Sheet(ui, 1500, dir + "ui.png");
    // The ground would dwarf the other cells, so it gets its own file at quarter scale.
    art::PictureRaster::Of(*registry().Find("ground"), 0.25f).WritePNG(dir + "ground.png");
}

}  // namespace
