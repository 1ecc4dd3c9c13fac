// The power-up inventory and the match's selection list: first-run counts and their keys, spending
// and adding, the reward draw, grade exclusion, spending on the start of a match and the HUD slots.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "app/screens/HUDManager.h"
#include "app/screens/MatchPowerUpSelect.h"
#include "app/screens/PowerUpSelectElement.h"
#include "engine/Game.h"
#include "engine/core/EventLog.h"
#include "engine/core/Log.h"
#include "engine/prefs/PrefStore.h"
#include "engine/scene/Image.h"
#include "engine/scene/Node.h"
#include "engine/scene/Text.h"
#include "engine/scene/World.h"
#include "progression/PowerUpData.h"
#include "progression/SavedKeys.h"
#include "scenes/PowerUpSelectLayout.h"

namespace fs = std::filesystem;
using PW = PW_ID;

namespace {

// Tests the stock of power-ups, its saved form, the reward draw and the list where a player picks
// boosts for a match. Tests about saving give the game a temporary folder and then open the
// preferences file with a separate store, so they see what reached the disk. The folder object is
// declared before the game and therefore outlives it. The stock is fetched only after a game
// exists, because it loads its counts from that game's preferences. The selection tests build the
// card and HUD slots in a fresh game and click by kind number.
struct TempDir {
    fs::path path;
    TempDir() {
        static int counter = 0;
        // The process id keeps parallel test runs apart and the counter keeps folders within one
        // run apart. A leftover from an earlier process with the same id is removed below.
        path =
            fs::temp_directory_path() / ("runchase_pw_" + std::to_string(::getpid()) + "_" + std::to_string(counter++));
        fs::remove_all(path);
        fs::create_directories(path);
    }
    ~TempDir() { fs::remove_all(path); }
    std::string prefsFile() const { return (path / "preferences.json").string(); }
};

std::unique_ptr<engine::Game> MakeGame(const std::string& dataDir) {
    engine::GameOptions options;
    options.dataDir = dataDir;
    return std::make_unique<engine::Game>(options);
}

PowerUpData& Data() { return *PowerUpData::GetInstance(); }

}  // namespace

TEST(PowerUpData, FirstRunWritesEveryInitialCountAndAFlush) {
    TempDir dir;
    auto game = MakeGame(dir.path.string());
    // Capturing starts before the first fetch, since that fetch writes the initial counts and
    // their log lines.
    engine::Log::BeginCapture();
    PowerUpData& data = Data();
    const std::vector<std::string> lines = engine::Log::EndCapture();
    // The index is the kind's number: three gold boosts, three silver, three iron, then the super
    // shot and the reverse ball.
    const int expected[11] = {1, 1, 1, 2, 2, 2, 3, 3, 3, 6, 6};
    // A second store reads the file itself, so a count still held only in the game's memory would
    // show up as -1.
    const engine::PrefStore onDisk(dir.prefsFile());
    for (int kind = 0; kind < 11; ++kind) {
        EXPECT_EQ(data.GetPowerUpCount(PW(kind)), expected[kind]);
        EXPECT_EQ(onDisk.GetInt("PW_Count_" + std::to_string(kind), -1), expected[kind]) << kind;
    }
    ASSERT_EQ(lines.size(), 11u);
    EXPECT_NE(lines[9].find("PW Data initiated: PW_Count_9 = 6"), std::string::npos) << lines[9];
    // These two values are not kinds of power-up, so they have no stock and read as 0.
    EXPECT_EQ(data.GetPowerUpCount(PW::NONE), 0);
    EXPECT_EQ(data.GetPowerUpCount(PW::TOTAL_PW), 0);
}

TEST(PowerUpData, SavedCountsAreReadAndChangesReachTheDisk) {
    TempDir dir;
    {
        auto game = MakeGame(dir.path.string());
        game->prefs().SetInt("PW_Count_2", 40);
        // The stock is never fetched in this first game, so the file holds just this one count
        // when the next game opens it.
        game->prefs().Flush();
    }
    auto game = MakeGame(dir.path.string());
    PowerUpData& data = Data();
    EXPECT_EQ(data.GetPowerUpCount(PW::GOLD_TIMING), 40);
    data.UsedPowerUp(PW::GOLD_TIMING);
    data.IncreasedPowerUp(PW::REVERSE_BALL, 5);
    // A count of 0 stays 0 and is still written.
    data.Pw_upCounts[0] = 0;
    data.UsedPowerUp(PW::GOLD_STRENGTH);
    data.IncreasedPowerUp(PW::GOLD_ACCURACY, INT32_MAX);
    // Opened after the changes and without a flush by the test, so each change must have been
    // written by the call that made it. The expected values are 40 - 1 = 39 and 6 + 5 = 11.
    const engine::PrefStore onDisk(dir.prefsFile());
    EXPECT_EQ(onDisk.GetInt("PW_Count_2"), 39);
    EXPECT_EQ(onDisk.GetInt("PW_Count_10"), 11);
    EXPECT_EQ(onDisk.GetInt("PW_Count_0", -1), 0);
    EXPECT_EQ(data.GetPowerUpCount(PW::GOLD_STRENGTH), 0);
    EXPECT_EQ(onDisk.GetInt("PW_Count_1"), INT32_MAX);  // saturates instead of wrapping
}

TEST(PowerUpData, RewardDrawBands) {
    engine::Game game;
    PowerUpData& data = Data();
    struct Case {
        int r, k;
        PW want;
    };
    // The first number picks the group: up to 7 gold, 8 to 20 silver, 21 to 71 iron, 72 to 99 the
    // two specials, and 100 gives nothing. The second picks within it: below 30 strength, below 60
    // accuracy, then timing; for the specials the split is at 50.
    for (const Case& c : {Case{0, 0, PW::GOLD_STRENGTH}, Case{7, 30, PW::GOLD_ACCURACY}, Case{7, 89, PW::GOLD_TIMING},
                          Case{8, 29, PW::SILVER_STRENGTH}, Case{20, 60, PW::SILVER_TIMING},
                          Case{21, 0, PW::IRON_STRENGTH}, Case{50, 45, PW::IRON_ACCURACY},
                          Case{38, 59, PW::IRON_ACCURACY}, Case{39, 60, PW::IRON_TIMING}, Case{71, 60, PW::IRON_TIMING},
                          Case{72, 49, PW::SUPER_SHOT}, Case{99, 50, PW::REVERSE_BALL}, Case{100, 0, PW::NONE}}) {
        EXPECT_EQ(data.RewardFor(c.r, c.k), c.want) << c.r << " " << c.k;
    }
    // The draw itself: every kind turns up, close to its share.
    std::map<PW, int> seen;
    const int n = 30000;
    for (int i = 0; i < n; ++i) ++seen[data.GetRewardPowerUp()];
    // A draw of NONE would add a twelfth key.
    EXPECT_EQ(seen.size(), 11u);
    // Gold covers 8 of 100 values and timing a third of those, hence 8/300. With 30000 draws the
    // standard deviation is about 0.0009, so a correct draw practically never leaves the
    // tolerance.
    EXPECT_NEAR(seen[PW::GOLD_TIMING] / double(n), 8.0 / 300, 0.006);
    EXPECT_NEAR(seen[PW::IRON_STRENGTH] / double(n), 51.0 / 300, 0.012);
    // The specials cover 28 of 100 values, and half of them are super shots: 0.14.
    EXPECT_NEAR(seen[PW::SUPER_SHOT] / double(n), 0.14, 0.012);
}

TEST(PowerUpData, TheFreePowerUpAddsOneOfTheDrawnKind) {
    engine::Game game;
    std::vector<nlohmann::json> rewards;
    // The listener must be in place before the grant, and it filters by name because other events
    // pass through it too.
    game.events().SetListener([&](const nlohmann::json& e) {
        if (e["event"] == "reward") rewards.push_back(e);
    });
    // This is a copy of the array; a reference would change along with the stock and hide the
    // difference.
    const std::array<int32_t, 11> before = Data().Pw_upCounts;
    const PW kind = Data().GrantRewardPowerUp();
    ASSERT_TRUE(PowerUpData::IsKind(kind));
    for (int k = 0; k < 11; ++k) EXPECT_EQ(Data().Pw_upCounts[size_t(k)], before[size_t(k)] + (k == int(kind) ? 1 : 0));
    ASSERT_EQ(rewards.size(), 1u);
    EXPECT_EQ(rewards[0]["kind"], PowerUpData::Name(kind));
    // The event carries the number added, not the new stock, which would be at least 2 here.
    EXPECT_EQ(rewards[0]["count"], 1);
    EXPECT_EQ(rewards[0]["source"], "offer");
}

TEST(PowerUpData, NamesAndIcons) {
    engine::Game game;
    EXPECT_STREQ(PowerUpData::Name(PW::SILVER_ACCURACY), "SILVER_ACCURACY");
    EXPECT_STREQ(PowerUpData::Name(PW::NONE), "NONE");
    EXPECT_EQ(PowerUpData::FromName("IRON_TIMING"), PW::IRON_TIMING);
    // Names are matched with their exact case, and an unknown one gives NONE.
    EXPECT_EQ(PowerUpData::FromName("iron_timing"), PW::NONE);
    EXPECT_EQ(Data().GetIconSprite(PW::SUPER_SHOT), "");
    Data().ConnectPowerUpSprite(PW::SUPER_SHOT, "powerup_icon_9");
    EXPECT_EQ(Data().GetIconSprite(PW::SUPER_SHOT), "powerup_icon_9");
    EXPECT_EQ(Data().GetIconSprite(PW::NONE), "");
}

namespace {

// The selection list on a card, with the HUD slots, in a fresh game.
class MatchPowerUpSelectTest : public ::testing::Test {
protected:
    MatchPowerUpSelectTest() {
        engine::Node* root = game.world().SceneRoot();
        // The HUD comes first because building the card needs it. The step at the end lets the new
        // components start before a test looks at them.
        hud = root->CreateChild("HUD")->AddComponent<HUDManager>();
        parts = PowerUpSelectLayout::Build(root->CreateChild("Card"), {0, 0}, hud);
        select = parts.select;
        game.Step(0.02);
    }
    // Elements are stored by kind number, so this works for the nine boosts, 0 to 8.
    bool Ticked(PW id) const { return parts.elements[size_t(id)]->Selected(); }
    std::vector<bool> SlotsShown() const {
        std::vector<bool> shown;
        for (engine::Image* slot : select->PwHudSlots) shown.push_back(slot->node()->ActiveSelf());
        return shown;
    }

    // Declared first, so the game is built before the constructor body adds nodes to it.
    engine::Game game;
    HUDManager* hud = nullptr;
    PowerUpSelectLayout::Parts parts;
    MatchPowerUpSelect* select = nullptr;
};

}  // namespace

TEST_F(MatchPowerUpSelectTest, OffersTheNineBoostsWithTheirCounts) {
    EXPECT_EQ(select->PwElementList.size(), 9u);
    EXPECT_EQ(hud->PowerUpUI, select);
    EXPECT_EQ(parts.elements[4]->CountText->text, "x2");
    EXPECT_EQ(parts.elements[8]->CountText->text, "x3");
    EXPECT_FALSE(parts.elements[0]->Tick->ActiveSelf());
    EXPECT_EQ(SlotsShown(), std::vector<bool>(4, false));
    // The two specials are not offered on the card.
    EXPECT_EQ(game.world().SceneRoot()->FindDeep("PwSelect_SUPER_SHOT"), nullptr);
    EXPECT_EQ(game.world().SceneRoot()->FindDeep("PwSelect_REVERSE_BALL"), nullptr);
}

TEST_F(MatchPowerUpSelectTest, OneGradeOfEachBoost) {
    // Iron timing is picked first, then dropped when gold timing, the same boost in another grade,
    // is clicked. The new pick goes to the end of the list, after silver strength, which is a
    // different boost and stays.
    select->OnPowerUpClick(int(PW::IRON_TIMING));
    select->OnPowerUpClick(int(PW::SILVER_STRENGTH));
    select->OnPowerUpClick(int(PW::GOLD_TIMING));
    EXPECT_EQ(select->SelectedList, (std::vector<PW>{PW::SILVER_STRENGTH, PW::GOLD_TIMING}));
    EXPECT_FALSE(Ticked(PW::IRON_TIMING));
    EXPECT_TRUE(Ticked(PW::SILVER_STRENGTH));
    EXPECT_TRUE(Ticked(PW::GOLD_TIMING));
    // A selected element shows its count in green, and a dropped one goes back to white.
    EXPECT_EQ(parts.elements[2]->CountText->color, (engine::Color{0, 1, 0, 1}));
    EXPECT_EQ(parts.elements[8]->CountText->color, engine::Color::White());
    // Clicking a selected kind unselects it; a kind out of stock cannot be selected.
    select->OnPowerUpClick(int(PW::GOLD_TIMING));
    EXPECT_EQ(select->SelectedList, (std::vector<PW>{PW::SILVER_STRENGTH}));
    // The stock is emptied directly, so the click finds nothing to select.
    Data().Pw_upCounts[1] = 0;
    select->OnPowerUpClick(int(PW::GOLD_ACCURACY));
    EXPECT_FALSE(Ticked(PW::GOLD_ACCURACY));
    EXPECT_EQ(select->SelectedList, (std::vector<PW>{PW::SILVER_STRENGTH}));
    // A kind with no element in the list changes nothing.
    select->OnPowerUpClick(int(PW::SUPER_SHOT));
    EXPECT_EQ(select->SelectedList, (std::vector<PW>{PW::SILVER_STRENGTH}));
}

TEST_F(MatchPowerUpSelectTest, StartingSpendsTheSelectionAndFillsTheFirstSlots) {
    std::vector<nlohmann::json> used;
    game.events().SetListener([&](const nlohmann::json& e) {
        if (e["event"] == "powerups_used") used.push_back(e);
    });
    select->OnPowerUpClick(int(PW::GOLD_TIMING));
    select->OnPowerUpClick(int(PW::IRON_ACCURACY));
    select->UpdatePowerUpUsed();
    // Each selected kind loses one: gold timing goes from 1 to 0 and iron accuracy from 3 to 2.
    EXPECT_EQ(Data().GetPowerUpCount(PW::GOLD_TIMING), 0);
    EXPECT_EQ(Data().GetPowerUpCount(PW::IRON_ACCURACY), 2);
    EXPECT_EQ(SlotsShown(), (std::vector<bool>{true, true, false, false}));
    // Slots fill in the order of selection, and the picture's number is the kind's number.
    EXPECT_EQ(select->PwHudSlots[0]->picture(), "powerup_icon_2");
    EXPECT_EQ(select->PwHudSlots[1]->picture(), "powerup_icon_7");
    EXPECT_TRUE(select->CheckActive(PW::GOLD_TIMING));
    EXPECT_TRUE(select->CheckActive(PW::IRON_ACCURACY));
    EXPECT_FALSE(select->CheckActive(PW::SILVER_ACCURACY));
    // One event reports the whole selection, not one event per kind.
    ASSERT_EQ(used.size(), 1u);
    EXPECT_EQ(used[0]["kinds"], (nlohmann::json{"GOLD_TIMING", "IRON_ACCURACY"}));

    // The super shot armed on the HUD takes the next slot; disarmed, the last slot empties.
    select->EnableHudShow(PW::SUPER_SHOT);
    EXPECT_EQ(SlotsShown(), (std::vector<bool>{true, true, true, false}));
    EXPECT_TRUE(select->CheckActive(PW::SUPER_SHOT));
    select->HudShowDisableLast();
    EXPECT_EQ(SlotsShown(), (std::vector<bool>{true, true, false, false}));
    EXPECT_FALSE(select->CheckActive(PW::SUPER_SHOT));
    // Emptying the last slot must leave the boosts before it active.
    EXPECT_TRUE(select->CheckActive(PW::IRON_ACCURACY));
}

TEST_F(MatchPowerUpSelectTest, CheckActiveWritesItsLineOnlyWithDebugOn) {
    select->EnableHudShow(PW::GOLD_STRENGTH);
    engine::Log::BeginCapture();
    EXPECT_TRUE(select->CheckActive(PW::GOLD_STRENGTH));
    EXPECT_TRUE(engine::Log::EndCapture().empty());
    // The debug switch is global, so it is turned off again below; otherwise later tests would
    // capture extra lines.
    engine::Log::SetDebug(true);
    engine::Log::BeginCapture();
    EXPECT_TRUE(select->CheckActive(PW::GOLD_STRENGTH));
    EXPECT_FALSE(select->CheckActive(PW::IRON_TIMING));
    const std::vector<std::string> lines = engine::Log::EndCapture();
    engine::Log::SetDebug(false);
    // A negative answer writes its line as well.
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_NE(lines[0].find("Active GOLD_STRENGTH : True"), std::string::npos) << lines[0];
    EXPECT_NE(lines[1].find("Active IRON_TIMING : False"), std::string::npos) << lines[1];
}

// Saved counts are outside data: a count below 0 reads as none, a count of another type is dropped.
TEST(PowerUpData, DamagedSavedCountsAreNeverTrusted) {
    TempDir dir;
    // The file must be complete before the game is created, because the game reads it while
    // starting. The three entries are a negative count, a string where an integer belongs, and a
    // valid count.
    std::ofstream(dir.prefsFile())
        << "{\"version\": 1, \"values\": {\"PW_Count_0\": {\"i\": -5}, \"PW_Count_1\": {\"s\": \"5\"},"
           " \"PW_Count_2\": {\"i\": 7}}}";
    engine::GameOptions options;
    options.dataDir = dir.path.string();
    // The table of key types is what lets the store tell that a string does not belong under a
    // count.
    options.prefKeyTypes = SavedKeys::TypeOf;
    // The capture spans both the creation of the game and the first fetch of the stock, so
    // messages from either step are found.
    engine::Log::BeginCapture();
    auto game = std::make_unique<engine::Game>(options);
    PowerUpData& data = Data();
    const std::vector<std::string> lines = engine::Log::EndCapture();
    EXPECT_EQ(data.GetPowerUpCount(PW::GOLD_STRENGTH), 0);
    EXPECT_EQ(data.GetPowerUpCount(PW::GOLD_ACCURACY), 1) << "the dropped count reads as the initial one";
    EXPECT_EQ(data.GetPowerUpCount(PW::GOLD_TIMING), 7);
    // Looks for a part of any line, so neither the order of the messages nor their prefixes
    // matter.
    auto said = [&](const std::string& part) {
        return std::any_of(lines.begin(), lines.end(),
                           [&](const std::string& l) { return l.find(part) != std::string::npos; });
    };
    EXPECT_TRUE(said("\"PW_Count_1\" (must be an integer, not a string)"));
    EXPECT_TRUE(said("PW_Count_0 = -5 is below 0"));
    EXPECT_TRUE(fs::exists(dir.prefsFile() + ".damaged.1")) << "the damaged file is kept";
    // With none left, the kind cannot be spent into a negative stock or chosen.
    data.UsedPowerUp(PW::GOLD_STRENGTH);
    EXPECT_EQ(data.GetPowerUpCount(PW::GOLD_STRENGTH), 0);
    // The spend writes 0 to the file, replacing the saved -5.
    EXPECT_EQ(engine::PrefStore(dir.prefsFile()).GetInt("PW_Count_0", -1), 0);
}
