/*
 * Checks the static team data (names, colours, strengths, kit materials, logos) and the badges
 * drawn for each team. Plain table lookups run on their own, while the tests that load materials,
 * set logo references or fetch the sprite registry build an engine::Game first. Loops over the
 * teams treat a table index and a TEAM_IDS value as the same number, so reordering either one
 * breaks these tests. Kit files are looked up under the platform root, which one test points at a
 * temporary folder to supply bad files.
 */
#include <gtest/gtest.h>

#include <cmath>

#include <cairo.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <vector>

#include "art/TeamLogos.h"
#include "engine/Game.h"
#include "engine/core/Log.h"
#include "engine/platform/Platform.h"
#include "engine/render/Sprites.h"
#include "progression/TeamData.h"

namespace fs = std::filesystem;

namespace {
TEAM_IDS Team(int i) { return static_cast<TEAM_IDS>(i); }
}  // namespace

// The lookup compares the whole string, case included, and anything else gives NONE. Unusual
// spellings in the table are keys too: "SouthAfrica" is found, "South Africa" is not.
TEST(TeamData, GetIdFromNameMatchesFullNamesExactly) {
    struct Case {
        const char* name;
        TEAM_IDS expected;
    };
    const Case cases[] = {
        {"Kolkata King Royals", TEAM_IDS::KKR},
        {"Nepal", TEAM_IDS::NEPAL},
        {"Lion Banglore", TEAM_IDS::RCB},
        {"Slam Riksy Hyderabad", TEAM_IDS::SRH},
        {"SouthAfrica", TEAM_IDS::SOUTHAFRICA},
        {"Newzealand", TEAM_IDS::NEWZEALAND},
        {"nepal", TEAM_IDS::NONE},
        {"KOLKATA KING ROYALS", TEAM_IDS::NONE},
        {"South Africa", TEAM_IDS::NONE},
        {"KKR", TEAM_IDS::NONE},  // a short name is not a full name
        {"", TEAM_IDS::NONE},
    };
    for (const Case& c : cases) EXPECT_EQ(TeamData::GetIdFromName(c.name), c.expected) << c.name;
    // The round trip also proves the full names are unique, since a name shared by two teams could
    // return only one of their ids.
    for (int i = 0; i < TeamData::kTeamCount; ++i)
        EXPECT_EQ(TeamData::GetIdFromName(TeamData::TeamFullNameList[i]), Team(i)) << i;
}

TEST(TeamData, KitColourIsFoundByNameNotByIdentifier) {
    // Kit-colour column of the team table, by identifier.
    const char* expected[TeamData::kTeamCount] = {
        "#747693", "#BEB3B1", "#CCC2C0", "#C8B2AE", "#649C56", "#784DAA", "#5B254E", "#0C0D54", "#747693",
        "#BEB3B1", "#CCC2C0", "#C8B2AE", "#649C56", "#784DAA", "#5B254E", "#0C0D54", "#649C56",
    };
    // The same colour may serve several teams: "#649C56" stands at indexes 4, 12 and 16, so a
    // colour can't be used to tell which team it belongs to.
    for (int i = 0; i < TeamData::kTeamCount; ++i) {
        EXPECT_EQ(TeamData::GetTeamColorString(Team(i)), expected[i]) << TeamData::TeamIdName(Team(i));
        engine::Color c = TeamData::GetTeamColor(Team(i));
        EXPECT_EQ(c.ToHex(), expected[i]);
        // The hex text compared above has six digits and says nothing about alpha, so opacity is
        // checked separately.
        EXPECT_EQ(c.a, 1.0f);
    }
    // Shared colours.
    EXPECT_EQ(TeamData::GetTeamColor(TEAM_IDS::KKR), TeamData::GetTeamColor(TEAM_IDS::INDIA));
    EXPECT_EQ(TeamData::GetTeamColor(TEAM_IDS::DD), TeamData::GetTeamColor(TEAM_IDS::SRILANKA));
    EXPECT_EQ(TeamData::GetTeamColor(TEAM_IDS::DD), TeamData::GetTeamColor(TEAM_IDS::NEPAL));
    // NONE and TOTAL are not teams; they must give an empty string rather than index the table.
    EXPECT_EQ(TeamData::GetTeamColorString(TEAM_IDS::NONE), "");
    EXPECT_EQ(TeamData::GetTeamColorString(TEAM_IDS::TOTAL), "");
}

TEST(TeamData, IndiaKeepsItsLowRatings) {
    // Index 8 is INDIA. Ratings are out of 100, so 20 fills a fifth of a strength bar; the loop
    // below holds the other teams to 78 to 96.
    EXPECT_EQ(TeamData::TeamStrengthList[8][0], 20.0f);
    EXPECT_EQ(TeamData::TeamStrengthList[8][1], 20.0f);
    for (int i = 0; i < TeamData::kTeamCount; ++i) {
        if (i == 8) continue;
        for (float r : TeamData::TeamStrengthList[i]) {
            EXPECT_GE(r, 78.0f);
            EXPECT_LE(r, 96.0f);
        }
    }
}

TEST(TeamData, MatchKitsDressBothSidesFromTheMaterialFiles) {
    engine::Game game;
    // The first argument is the batting side, the second the bowling side.
    TeamData::SetMatchKits(TEAM_IDS::SOUTHAFRICA, TEAM_IDS::SRH);
    // The kits' own first colours: the team colours of the table are near-identical for several teams.
    EXPECT_EQ(TeamData::BattingTeamColor().ToHex(), "#00B3A4");
    EXPECT_EQ(TeamData::BowlingTeamColor().ToHex(), "#FF7A1A");
    EXPECT_EQ(TeamData::GetTeamColor(TEAM_IDS::SOUTHAFRICA).ToHex(), "#C8B2AE") << "the table stays as it is";
    ASSERT_NE(TeamData::BattingTeamMaterial(), nullptr);
    ASSERT_NE(TeamData::BowlingTeamMaterial(), nullptr);
    EXPECT_EQ(TeamData::BattingTeamMaterial()->name, "SouthAfrica");
    EXPECT_EQ(TeamData::BowlingTeamMaterial()->name, "SRH");

    // Every team has a kit file with two colours, and any two teams that can meet (two franchise
    // teams, two national teams) wear clearly different first colours.
    for (int i = 0; i < TeamData::kTeamCount; ++i) {
        engine::MaterialRef m = TeamData::LoadTeamMaterial(Team(i));
        // A fatal check, because the next lines dereference the material.
        ASSERT_NE(m, nullptr) << TeamData::TeamMaterialPathList[i];
        EXPECT_TRUE(m->tinted);
        ASSERT_TRUE(m->hasTrim);
        // Starting j below i visits each pair once and never compares a team with itself.
        for (int j = 0; j < i; ++j) {
            // Ids below 8 are franchise teams, the rest national. Teams 11 and 7 are skipped, 11
            // and 8 are compared.
            if ((i < 8) != (j < 8)) continue;
            const engine::Color a = TeamData::GetKitColor(Team(i)), b = TeamData::GetKitColor(Team(j));
            const float d =
                std::sqrt((a.r - b.r) * (a.r - b.r) + (a.g - b.g) * (a.g - b.g) + (a.b - b.b) * (a.b - b.b));
            // Straight-line distance in RGB with channels from 0 to 1; 0.25 equals a gap of about
            // 64 of 255 steps in a single channel.
            EXPECT_GT(d, 0.25f) << TeamData::TeamIdName(Team(i)) << " looks like " << TeamData::TeamIdName(Team(j));
        }
    }
}

TEST(TeamData, MissingOrUnreadableMaterialLeavesAnEmptySlot) {
    engine::Game game;
    // The process id keeps test runs going on at the same time out of each other's folder.
    fs::path root = fs::temp_directory_path() / ("runchase_kits_" + std::to_string(::getpid()));
    fs::create_directories(root / "data/ShaderAndMaterials/TeamMaterials");
    fs::create_directories(root / "assets");
    // Each temporary stream closes at the end of its statement, so the files are complete on disk
    // before anything loads them. MI gets no file at all, which is the missing case.
    std::ofstream(root / "data/ShaderAndMaterials/TeamMaterials/KKR.json") << "{ \"trim\": ";  // cut short
    std::ofstream(root / "data/ShaderAndMaterials/TeamMaterials/CSK.json") << "{ \"trim\": \"yellow\" }";
    std::ofstream(root / "data/ShaderAndMaterials/TeamMaterials/RCB.json")
        << "// no trim\n{\"kit\": true, \"primary\": \"#102030\"}";
    // The one file that loads: "kit" may be false as long as the file is well formed.
    std::ofstream(root / "data/ShaderAndMaterials/TeamMaterials/DD.json")
        << "{\"kit\": false, \"primary\": \"#102030\", \"trim\": \"#405060\"}";
    // Here "kit" is a string instead of a boolean, and the file is refused rather than converted.
    std::ofstream(root / "data/ShaderAndMaterials/TeamMaterials/RR.json")
        << "{\"kit\": \"yes\", \"primary\": \"#102030\", \"trim\": \"#405060\"}";
    // Must come before the first load, or the kits would be looked up under the default root.
    game.platform().SetRoot(root.string());

    struct Case {
        TEAM_IDS team;
        bool loads;
    };
    const Case cases[] = {{TEAM_IDS::KKR, false}, {TEAM_IDS::CSK, false}, {TEAM_IDS::MI, false},
                          {TEAM_IDS::RCB, false}, {TEAM_IDS::RR, false},  {TEAM_IDS::DD, true}};
    for (const Case& c : cases) {
        engine::Log::BeginCapture();
        engine::MaterialRef m = TeamData::LoadTeamMaterial(c.team);
        std::vector<std::string> lines = engine::Log::EndCapture();
        EXPECT_EQ(m != nullptr, c.loads) << TeamData::TeamIdName(c.team);
        // Ties the log to the outcome: a refused file must log at least one line, a good one none.
        EXPECT_EQ(lines.empty(), c.loads) << TeamData::TeamIdName(c.team);
        if (m) {
            EXPECT_FALSE(m->tinted);
            EXPECT_EQ(m->trim.ToHex(), "#405060");
        }
    }

    // One side without a file must not disturb the other, so callers have to expect a null
    // material on either side.
    TeamData::SetMatchKits(TEAM_IDS::MI, TEAM_IDS::DD);
    EXPECT_EQ(TeamData::BattingTeamMaterial(), nullptr);
    EXPECT_NE(TeamData::BowlingTeamMaterial(), nullptr);
    EXPECT_EQ(TeamData::BattingTeamColor().ToHex(), "#BEB3B1");  // the colour does not depend on the file
    // The checks in this test are non-fatal, so a failed one still reaches this cleanup.
    fs::remove_all(root);
}

TEST(TeamData, LogoRegistryStartsEmptyInEveryGame) {
    {
        // The inner scope destroys this game before the next is built, which shows that references
        // set through the static calls don't outlive their game.
        engine::Game game;
        EXPECT_EQ(TeamData::GetLogo(TEAM_IDS::MI), "");
        TeamData::SetLogoRef(TEAM_IDS::MI, "button_a");
        // A second reference for the same team replaces the first.
        TeamData::SetLogoRef(TEAM_IDS::MI, "button_b");
        EXPECT_EQ(TeamData::GetLogo(TEAM_IDS::MI), "button_b");
        EXPECT_EQ(TeamData::GetLogo(TEAM_IDS::CSK), "");
        TeamData::SetLogoRef(TEAM_IDS::NONE, "ignored");
        EXPECT_EQ(TeamData::GetLogo(TEAM_IDS::NONE), "");
    }
    engine::Game next;
    EXPECT_EQ(TeamData::GetLogo(TEAM_IDS::MI), "");
}

TEST(TeamLogos, EveryTeamHasADistinctBadgeInItsColours) {
    engine::Game game;
    auto& registry = game.services().Get<engine::SpriteRegistry>();
    TeamLogos::Register(registry);
    const float scale = 0.5f;
    const int size = static_cast<int>(TeamLogos::kSize * scale);
    // Cairo may pad rows, so the stride comes from it and pixel() steps down by stride bytes, not
    // by width.
    const int stride = cairo_format_stride_for_width(CAIRO_FORMAT_ARGB32, size);
    std::set<std::vector<uint8_t>> images;
    for (int i = 0; i < TeamData::kTeamCount; ++i) {
        const engine::Picture* p = registry.Find(TeamLogos::PictureName(Team(i)));
        ASSERT_NE(p, nullptr) << i;
        EXPECT_EQ(p->size.x, TeamLogos::kSize);
        EXPECT_EQ(p->size.y, TeamLogos::kSize);
        // Zero-filled, so a pixel the badge doesn't paint reads as fully transparent; the corner
        // check relies on it.
        std::vector<uint8_t> px(static_cast<size_t>(stride) * size, 0);
        p->draw(px.data(), size, size, stride, scale);
        // ARGB32 pixels are native 32-bit words with alpha in the top byte, then red, green and
        // blue.
        auto pixel = [&](int x, int y) { return reinterpret_cast<const uint32_t*>(px.data() + y * stride)[x]; };
        EXPECT_EQ(pixel(0, 0) >> 24, 0u) << "corner stays transparent";
        EXPECT_EQ(pixel(size / 2, size / 2) >> 24, 255u) << "badge is opaque in the middle";
        // The badge's field, clear of the name and the trim, shows the team colour (within its shading).
        const bool roundel = i >= static_cast<int>(TEAM_IDS::INDIA);
        const float fx = roundel ? 64 : 48, fy = roundel ? 40 : 84;
        uint32_t v = pixel(static_cast<int>(fx * scale), static_cast<int>(fy * scale));
        engine::Color team = TeamData::GetTeamColor(Team(i));
        // The tolerance of 0.13 allows about 33 of 255 steps per channel.
        EXPECT_NEAR(((v >> 16) & 255) / 255.0f, team.r, 0.13f) << TeamData::TeamIdName(Team(i));
        EXPECT_NEAR(((v >> 8) & 255) / 255.0f, team.g, 0.13f) << TeamData::TeamIdName(Team(i));
        EXPECT_NEAR((v & 255) / 255.0f, team.b, 0.13f) << TeamData::TeamIdName(Team(i));
        // Whole images are compared, so teams with the same table colour, such as 0 and 8, must
        // still differ in their drawing.
        images.insert(px);
    }
    EXPECT_EQ(images.size(), static_cast<size_t>(TeamData::kTeamCount));
    EXPECT_EQ(TeamLogos::PictureName(TEAM_IDS::SOUTHAFRICA), "logo_SA");
    EXPECT_EQ(TeamLogos::PictureName(TEAM_IDS::NONE), "");
}
