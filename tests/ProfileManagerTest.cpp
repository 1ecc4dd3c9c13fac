/*
 * Checks the record of the last ten match results and the one-time import of an older edition's
 * XML preferences, both through the preferences of a real game object. The import tests build a
 * scratch copy of the device's directory layout, point the game at it and call Start. They then
 * compare the stored values, the progress text, the label and the log. The root and the
 * application identifier have to be set before Start, which uses them to find the file. The flag
 * OldPrefChecked in the preferences links the runs: once it is set, later imports do nothing.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <stdexcept>
#include <variant>

#include "engine/Game.h"
#include "engine/core/Log.h"
#include "engine/core/Utf8.h"
#include "engine/platform/Platform.h"
#include "engine/prefs/PrefStore.h"
#include "engine/scene/Text.h"
#include "progression/LegacySaveImport.h"
#include "progression/ProfileManager.h"
#include "progression/SavedKeys.h"

namespace fs = std::filesystem;

namespace {

// Used both in the scratch path and as the game's identifier. If the two differed, the import
// would look in another directory.
const char* kAppId = "com.example.oldcricket";

// A scratch directory standing in for the device's "/data/data/".
class LegacyRoot {
public:
    // The process id and the test's name keep parallel runs apart. Anything left under the same
    // name by an earlier run is cleared first.
    LegacyRoot() {
        // This is null outside a running test, so a LegacyRoot may only be created inside one.
        const auto* info = testing::UnitTest::GetInstance()->current_test_info();
        dir_ = fs::temp_directory_path() / ("runchase_legacy_" + std::to_string(::getpid()) + "_" + info->name());
        fs::remove_all(dir_);
        fs::create_directories(dir_);
    }
    ~LegacyRoot() { fs::remove_all(dir_); }
    const fs::path& dir() const { return dir_; }
    // Ends in a slash like the device's root, because the identifier is appended to it directly.
    std::string root() const { return dir_.string() + "/"; }
    // Follows the layout the import expects: root, identifier, shared_prefs, then the file.
    fs::path prefsFile() const { return dir_ / kAppId / "shared_prefs" / "Cocos2dxPrefsFile.xml"; }
    // Puts a fixture in place of the older edition's file.
    void Install(const std::string& fixture) const {
        fs::create_directories(prefsFile().parent_path());
        // Overwriting is allowed because one test installs a second fixture over the first.
        fs::copy_file(fs::path(RUNCHASE_SOURCE_DIR) / "tests/fixtures/legacy" / fixture, prefsFile(),
                      fs::copy_options::overwrite_existing);
    }
    // Writes `text` as the older edition's file.
    void WriteFile(const std::string& text) const {
        fs::create_directories(prefsFile().parent_path());
        // The temporary stream closes at the end of the statement, so the file is complete when
        // the import reads it.
        std::ofstream(prefsFile(), std::ios::binary) << text;
    }
    // Points a game at this directory.
    void Use(engine::Game& game) const {
        game.platform().SetApplicationIdentifier(kAppId);
        // The root is an ordinary preference, so it is saved with the others when the game has a
        // data directory.
        game.prefs().SetString(LegacySaveImport::kRootKey, root());
    }

private:
    fs::path dir_;
};

bool Contains(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

}  // namespace

TEST(ProfileManager, NewPlayerHasNoWins) {
    // The manager works on the running game's preferences, so the game must exist before
    // GetInstance is called.
    engine::Game game;
    ProfileManager* pm = ProfileManager::GetInstance();
    EXPECT_EQ(pm->GetWinPercentHistory(), 0.0f);
    EXPECT_EQ(pm->Last10WinCount(), 0);
    for (bool won : pm->LastMatchHistoryList()) EXPECT_FALSE(won);
}

TEST(ProfileManager, HistoryKeepsTheLastTenResults) {
    engine::Game game;
    ProfileManager* pm = ProfileManager::GetInstance();
    for (int i = 0; i < 10; ++i) pm->SetMatchResult(true);
    EXPECT_EQ(pm->GetWinPercentHistory(), 100.0f);
    // The eleventh result pushes out the oldest win and leaves nine wins in ten.
    pm->SetMatchResult(false);
    EXPECT_EQ(pm->GetWinPercentHistory(), 90.0f);
    pm->SetMatchResult(true);
    pm->SetMatchResult(false);
    // Thirteen results so far, of which the last ten count: seven wins from the first run, then a
    // loss, a win and a loss, which makes eight.
    EXPECT_EQ(pm->GetWinPercentHistory(), 80.0f);
    // Oldest at "data_4", newest at "data_13".
    const int expected[10] = {1, 1, 1, 1, 1, 1, 1, 0, 1, 0};
    // A loss is stored as 0, so the default of -1 tells it from a key that was never written.
    for (int i = 0; i < 10; ++i) EXPECT_EQ(game.prefs().GetInt("data_" + std::to_string(i + 4), -1), expected[i]) << i;
    // The keys on either side of the ten stay absent, so moving the results along does not spill
    // over.
    EXPECT_FALSE(game.prefs().HasKey("data_3"));
    EXPECT_FALSE(game.prefs().HasKey("data_14"));
}

TEST(ProfileManager, CreationReadsTheSavedHistoryWithoutFlushing) {
    LegacyRoot scratch;  // only for a data directory
    {
        engine::GameOptions o;
        o.dataDir = scratch.dir().string();
        engine::Game game(o);
        // Set before GetInstance, as the history is read when the manager is created. Keys 4, 9
        // and 13 become places 0, 5 and 9 of the list.
        game.prefs().SetInt("data_4", 1);
        game.prefs().SetInt("data_13", 1);
        game.prefs().SetInt("data_9", 1);
        game.prefs().Flush();
        ProfileManager* pm = ProfileManager::GetInstance();
        EXPECT_EQ(pm->Last10WinCount(), 3);
        EXPECT_EQ(pm->GetWinPercentHistory(), 30.0f);
        EXPECT_TRUE(pm->LastMatchHistoryList()[0]);
        EXPECT_TRUE(pm->LastMatchHistoryList()[5]);
        EXPECT_TRUE(pm->LastMatchHistoryList()[9]);

        pm->SetMatchResult(false);  // "data_4"'s win drops out
        EXPECT_EQ(pm->GetWinPercentHistory(), 20.0f);
        EXPECT_TRUE(game.prefs().Dirty());
        // A second store on the same file shows what is on disk while the game still holds the
        // newer result in memory.
        engine::PrefStore onDisk(scratch.dir().string() + "/preferences.json");
        EXPECT_EQ(onDisk.GetInt("data_4"), 1) << "the result is not flushed at once";
    }
    // A clean exit saved it; the next start reads it back.
    engine::GameOptions o;
    o.dataDir = scratch.dir().string();
    engine::Game game(o);
    EXPECT_EQ(ProfileManager::GetInstance()->GetWinPercentHistory(), 20.0f);
    // The win from "data_9" was at place 5 and has moved down by one with the new result.
    EXPECT_TRUE(ProfileManager::GetInstance()->LastMatchHistoryList()[4]);
}

TEST(LegacySaveImport, RemoveXmlHeader) {
    struct Case {
        const char* text;
        const char* expected;
    };
    // The cut ends one character after the first "?>" that follows the "<?". With a Windows line
    // ending that character is the carriage return, so the line feed stays. Where no complete
    // declaration is found, just the first character is dropped.
    const Case cases[] = {
        {"<?xml version='1.0'?>\n<map/>", "<map/>"},
        {"<?xml?>\r\n<map/>", "\n<map/>"},  // only one character after the declaration goes
        {"<map/>", "map/>"},                // no declaration: the first character goes
        {"?><?a?>\n<b/>", "<b/>"},          // an end before the start does not count
        {"<?xml version='1.0'?>X", ""},     // the declaration and one character: nothing left
        {"<?never closed", "?never closed"},
    };
    for (const Case& c : cases) EXPECT_EQ(LegacySaveImport::RemoveXmlHeader(c.text), c.expected) << c.text;
    // The declaration ends the text, so the extra character would lie past the end, and this
    // throws instead of giving an empty string. An empty text has no first character to drop and
    // throws too.
    EXPECT_THROW(LegacySaveImport::RemoveXmlHeader("<map/>\n<?xml?>"), std::out_of_range);
    EXPECT_THROW(LegacySaveImport::RemoveXmlHeader(""), std::out_of_range);
}

TEST(LegacySaveImport, CopiesEveryEntryOfARealFile) {
    LegacyRoot scratch;
    scratch.Install("full.xml");
    engine::Game game;
    scratch.Use(game);
    engine::Text label;
    LegacySaveImport import(&label);
    import.Start();

    engine::PrefStore& p = game.prefs();
    EXPECT_EQ(p.GetInt("OldPrefChecked"), 1);
    // Looks at the stored value together with its type, which a getter would hide behind its
    // default. A missing key throws from at() and fails the test.
    auto typed = [&](const std::string& key) { return p.Values().at(key); };
    EXPECT_EQ(typed("coins"), engine::PrefStore::Value(250));
    EXPECT_EQ(typed("sound"), engine::PrefStore::Value(0));
    EXPECT_EQ(typed("vol"), engine::PrefStore::Value(0.5f));
    EXPECT_EQ(typed("playerName"), engine::PrefStore::Value(std::string("Ravi & Sons")));  // element text
    EXPECT_EQ(typed("PW_Count_3"), engine::PrefStore::Value(7));                           // after the text entry
    EXPECT_EQ(typed("sfx_on"), engine::PrefStore::Value(1));
    EXPECT_FALSE(p.HasKey("tutorial"));  // neither true nor false: nothing stored
    EXPECT_EQ(typed("bad_int"), engine::PrefStore::Value(0));
    EXPECT_EQ(typed("bad_float"), engine::PrefStore::Value(0.0f));
    EXPECT_EQ(typed("lastTeam"), engine::PrefStore::Value(std::string("Chennai Rockers")));
    // The number is too large for a 32-bit integer, so a long is kept as text.
    EXPECT_EQ(typed("installTime"), engine::PrefStore::Value(std::string("1489152000000")));
    EXPECT_EQ(typed("emptyName"), engine::PrefStore::Value(std::string()));
    EXPECT_EQ(typed("negative"), engine::PrefStore::Value(-15));

    const std::string& t = import.DebugText();
    // A backwards search from position 0 tests the start of the text. The data begins at <map>, so
    // the declaration is already gone.
    EXPECT_EQ(t.rfind("Checking Old pref ...\nText Fetched...Data:\n<map>\n", 0), 0u) << t;
    // The count is of entries read, not stored: it includes tutorial, for which nothing is kept.
    EXPECT_TRUE(Contains(t, "</map>\n\nXML Loaded ...Data Count:\n13\nType: int   Key: coins   value: 250\n"));
    EXPECT_TRUE(Contains(t, "\nType: string   Key: playerName   value: Ravi & Sons\n"));
    EXPECT_TRUE(Contains(t, "\nType: long   Key: installTime   value: 1489152000000\n"));
    // The expected ending is 24 characters long, line break included, and nothing may follow it.
    // The spelling has to match the import's.
    EXPECT_EQ(t.substr(t.size() - 24), "\nSucessfully Applied ...");
    EXPECT_FALSE(import.Failed());
    EXPECT_EQ(label.text, t);
    EXPECT_EQ(label.color, engine::Color::White());
}

TEST(LegacySaveImport, FailuresEndWithTheErrorLine) {
    struct Case {
        const char* fixture;  // nullptr: no file at all
        std::vector<std::string> stored, absent;
        bool fetched;  // the text was read and stripped before the failure
    };
    // Entries are stored as they are read and are not taken back on failure: missing_value.xml
    // keeps coins from before the faulty entry and loses what follows. broken.xml stores nothing
    // although its text was fetched. declaration_at_end.xml fails while the header is being
    // removed, so the fetched text is never shown.
    const Case cases[] = {
        {"broken.xml", {}, {"coins", "sound"}, true},
        {"missing_value.xml", {"coins"}, {"gems", "after"}, true},
        {"declaration_at_end.xml", {}, {"coins"}, false},
    };
    for (const Case& c : cases) {
        const std::string what = c.fixture ? c.fixture : "no file";
        LegacyRoot scratch;
        if (c.fixture) scratch.Install(c.fixture);
        engine::Game game;
        scratch.Use(game);
        engine::Text label;
        LegacySaveImport import(&label);
        import.Start();

        // The flag is set after a failure too, so a bad file is not tried again at every start.
        EXPECT_EQ(game.prefs().GetInt("OldPrefChecked"), 1) << what;
        for (const std::string& k : c.stored) EXPECT_TRUE(game.prefs().HasKey(k)) << what << " " << k;
        for (const std::string& k : c.absent) EXPECT_FALSE(game.prefs().HasKey(k)) << what << " " << k;
        const std::string line = "\nERROR: Native Exception for path = " + scratch.prefsFile().string();
        const std::string& t = import.DebugText();
        // Without this a text shorter than the line would make the subtraction below wrap around.
        ASSERT_GE(t.size(), line.size()) << what;
        EXPECT_EQ(t.substr(t.size() - line.size()), line) << what;
        EXPECT_EQ(Contains(t, "\nText Fetched...Data:\n"), c.fetched) << what;
        EXPECT_FALSE(Contains(t, "Sucessfully")) << what;
        EXPECT_TRUE(import.Failed()) << what;
        EXPECT_TRUE(import.LineShown()) << what;
        EXPECT_EQ(label.color, engine::Color(1, 0, 0, 1)) << what;
    }
}

// No older file is simply nothing to import: no error line, nothing shown, the note in the log.
TEST(LegacySaveImport, NoOlderFileIsNoError) {
    // The root is set but no file is installed, which the import must tell apart from a file it
    // cannot use.
    LegacyRoot scratch;
    engine::Game game;
    scratch.Use(game);
    engine::Text label;
    LegacySaveImport import(&label);
    engine::Log::BeginCapture();
    import.Start();
    const std::vector<std::string> lines = engine::Log::EndCapture();
    // The search counts as done, so a file that turns up later is not imported.
    EXPECT_EQ(game.prefs().GetInt("OldPrefChecked"), 1);
    EXPECT_FALSE(import.Failed());
    EXPECT_FALSE(import.LineShown());
    EXPECT_FALSE(Contains(import.DebugText(), "ERROR"));
    EXPECT_TRUE(std::any_of(lines.begin(), lines.end(), [&](const std::string& l) {
        return Contains(l, "No older save at " + scratch.prefsFile().string());
    }));
}

TEST(LegacySaveImport, RunsOnlyOncePerInstallation) {
    LegacyRoot scratch;
    scratch.Install("full.xml");
    engine::GameOptions o;
    // A data directory on disk lets the flag outlive the first game. It lies inside the scratch
    // directory and is removed with it.
    o.dataDir = (scratch.dir() / "userdata").string();
    fs::create_directories(o.dataDir);
    {
        engine::Game game(o);
        scratch.Use(game);
        // The import also runs without a label. Its text can then be read through DebugText.
        LegacySaveImport first;
        first.Start();
        EXPECT_EQ(game.prefs().GetInt("coins"), 250);
        // A value other than the file's 250, so a second import would show by bringing 250 back.
        game.prefs().SetInt("coins", 40);  // spent since

        // A new object in the same game: what stops it is the flag in the preferences, not
        // anything the first object remembers.
        LegacySaveImport again;
        again.Start();
        EXPECT_EQ(again.DebugText(), "Old data already applied");
        EXPECT_EQ(game.prefs().GetInt("coins"), 40);
    }
    // A later start of the game does not import again either, even after a failed attempt.
    scratch.Install("broken.xml");
    // This game learns of the earlier import only from the save the first one wrote on closing.
    engine::Game game(o);
    LegacySaveImport later;
    later.Start();
    EXPECT_EQ(later.DebugText(), "Old data already applied");
    EXPECT_EQ(game.prefs().GetInt("coins"), 40);
}

TEST(LegacySaveImport, DefaultsToTheDeviceDirectory) {
    engine::Game game;
    game.platform().SetApplicationIdentifier("com.example.game");
    // With no root in the preferences, the device's own path and the identifier make up the
    // directory.
    EXPECT_EQ(LegacySaveImport::OldPrefsDirectory(), "/data/data/com.example.game/shared_prefs/");
}

TEST(LegacySaveImport, TheImportsOwnControlKeysAreNeverImported) {
    LegacyRoot scratch;
    scratch.Install("control_keys.xml");  // OldPrefChecked = 0, a root, an identifier, coins = 5
    engine::Game game;
    scratch.Use(game);
    engine::Log::BeginCapture();
    LegacySaveImport import;
    import.Start();
    const std::vector<std::string> lines = engine::Log::EndCapture();
    engine::PrefStore& p = game.prefs();
    EXPECT_FALSE(import.Failed()) << import.DebugText();
    EXPECT_EQ(p.GetInt("coins"), 5) << "the other entries still come over";
    EXPECT_EQ(p.GetInt("OldPrefChecked"), 1) << "the file cannot switch the import back on";
    // The file carries a root of its own, and taking it over would redirect the import. The one
    // set by the test must remain.
    EXPECT_EQ(p.GetString(LegacySaveImport::kRootKey), scratch.root());
    EXPECT_FALSE(p.HasKey("application_identifier"));
    // The three are the flag, the root and the identifier. An exact count also shows that coins
    // passed without a remark.
    EXPECT_EQ(lines.size(), 3u) << "a line for each key left out";

    LegacySaveImport next;
    next.Start();
    EXPECT_EQ(next.DebugText(), "Old data already applied");
}

TEST(LegacySaveImport, TextThatIsNotUtf8IsStoredValidAndSaved) {
    LegacyRoot scratch;
    // 0xff and 0xfe never occur in UTF-8, and 0xc3 needs a continuation byte that the v after it
    // is not. Each therefore turns into one U+FFFD in the key or value.
    scratch.WriteFile(
        "<?xml version='1.0' ?>\n<map>\n<string name=\"na\xffme\" value=\"Ra\xc3vi\" />\n"
        "<int name=\"coins\xfe\" value=\"12\" />\n</map>\n");
    engine::GameOptions o;
    o.dataDir = (scratch.dir() / "userdata").string();
    const std::string R = "\xEF\xBF\xBD";
    {
        engine::Game game(o);
        scratch.Use(game);
        engine::Text label;
        LegacySaveImport import(&label);
        import.Start();
        EXPECT_FALSE(import.Failed()) << import.DebugText();
        EXPECT_EQ(game.prefs().GetString("na" + R + "me"), "Ra" + R + "vi");
        // The progress text repeats the file's contents, so it needs the same cleaning as the
        // stored values.
        EXPECT_TRUE(engine::IsValidUtf8(import.DebugText()));
        EXPECT_TRUE(engine::IsValidUtf8(label.text));
        // The import and its flag are on disk when it ends, before any later save of the game.
        engine::PrefStore onDisk(o.dataDir + "/preferences.json");
        EXPECT_EQ(onDisk.GetInt("OldPrefChecked"), 1);
        EXPECT_EQ(onDisk.GetInt("coins" + R), 12);
        ASSERT_NO_THROW(EXPECT_TRUE(game.prefs().Flush()));
    }
    // The first game is closed by now, so these values come from its save.
    engine::Game again(o);
    EXPECT_EQ(again.prefs().GetString("na" + R + "me"), "Ra" + R + "vi");
    LegacySaveImport later;
    later.Start();
    EXPECT_EQ(later.DebugText(), "Old data already applied");
}

TEST(LegacySaveImport, ALargeFileShowsAFewLines) {
    LegacyRoot scratch;
    // Far more lines than a label can show, while every entry must still be stored.
    const int entries = 20000;
    std::string xml = "<?xml version='1.0' ?>\n<map>\n";
    for (int k = 0; k < entries; ++k)
        xml += "<int name=\"k" + std::to_string(k) + "\" value=\"" + std::to_string(k) + "\" />\n";
    // One value of 100000 characters, so leaving out whole lines is not enough to stay below the
    // limit: a single line has to be shortened too.
    xml += "<string name=\"long\" value=\"" + std::string(100000, 'x') + "\" />\n</map>\n";
    scratch.WriteFile(xml);
    engine::Game game;
    scratch.Use(game);
    engine::Text label;
    LegacySaveImport import(&label);
    import.Start();
    EXPECT_FALSE(import.Failed());
    EXPECT_EQ(game.prefs().GetInt("k19999"), 19999);
    // Only the display is shortened. The stored text keeps its full length.
    EXPECT_EQ(game.prefs().GetString("long").size(), 100000u);
    const std::string& t = import.DebugText();
    EXPECT_LT(t.size(), 4096u);
    EXPECT_EQ(t.rfind("Checking Old pref ...\nText Fetched...Data:\n<map>\n<int name=\"k0\"", 0), 0u)
        << t.substr(0, 200);
    // A note stands where lines were left out. The start, the last integer entry and the closing
    // line remain around it.
    EXPECT_TRUE(Contains(t, " lines not shown]\n")) << t;
    EXPECT_TRUE(Contains(t, "\nType: int   Key: k19999   value: 19999\n")) << t;
    EXPECT_EQ(t.substr(t.size() - 24), "\nSucessfully Applied ...");
    EXPECT_EQ(label.text, t);
}

// The older file is outside data: its values are checked as the save's are, and the file is only read.
TEST(LegacySaveImport, ValuesAreCheckedAsTheSavesAreAndTheFileIsNeverChanged) {
    struct Case {
        const char* name;
        std::string xml;  // empty: made by `make`
        // Makes what a plain string cannot describe conveniently: an oversized file or a FIFO.
        std::function<void(const fs::path&)> make;
        std::vector<std::pair<std::string, engine::PrefStore::Value>> stored;
        std::vector<std::string> absent;
        bool failed;
    };
    const std::string head = "<?xml version='1.0' ?>\n<map>\n";
    // A known count that is out of range is corrected, so -5 is stored as 0. A known key of the
    // wrong type is dropped, as with the text for PW_Count_2 and the integer for KKRAvgRR1.
    // Neither counts as a failure, while a file that is too large or not a regular file fails as a
    // whole and stores nothing.
    const Case cases[] = {
        {"a count below 0",
         head + "<int name=\"PW_Count_0\" value=\"-5\" />\n<int name=\"PW_Count_1\" value=\"4\" />\n</map>\n",
         {},
         {{"PW_Count_0", 0}, {"PW_Count_1", 4}},
         {},
         false},
        {"a known key of another type",
         head + "<string name=\"PW_Count_2\" value=\"9\" />\n<float name=\"KKRAvgRR0\" value=\"0.5\" />\n"
                "<int name=\"KKRAvgRR1\" value=\"1\" />\n</map>\n",
         {},
         {{"KKRAvgRR0", 0.5f}},
         {"PW_Count_2", "KKRAvgRR1"},
         false},
        {"a file past the bound",
         "",
         [](const fs::path& p) {
             std::ofstream out(p, std::ios::binary);
             out << "<?xml version='1.0' ?>\n<map>\n";
             // The entries are valid, so only the size can be the reason for refusing the file.
             const std::string entry = "<int name=\"coins\" value=\"1\" />\n";
             // Stops once the entries alone exceed the bound. With 31 bytes an entry and a bound
             // of 100, n runs from 0 to 3 and 124 bytes are written.
             for (size_t n = 0; n * entry.size() <= LegacySaveImport::kMaxFileBytes; ++n) out << entry;
             out << "</map>\n";
         },
         {},
         {"coins"},
         true},
        {"a FIFO", "", [](const fs::path& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0644), 0); }, {}, {"coins"}, true},
    };
    for (const Case& c : cases) {
        // Created anew for each case, so the directory of the case before is gone, FIFO included.
        LegacyRoot scratch;
        if (c.make) {
            fs::create_directories(scratch.prefsFile().parent_path());
            c.make(scratch.prefsFile());
        } else {
            scratch.WriteFile(c.xml);
        }
        // Type, size and time are noted after the file is made and before the import runs, to be
        // compared at the end.
        const auto status = fs::status(scratch.prefsFile());
        // A size is asked for only of a regular file, since file_size may throw for a FIFO.
        const auto size = fs::is_regular_file(status) ? fs::file_size(scratch.prefsFile()) : 0;
        const auto time = fs::last_write_time(scratch.prefsFile());
        engine::GameOptions o;
        // Tells the game's store which type each known key must have, as the cases with wrong
        // types require.
        o.prefKeyTypes = SavedKeys::TypeOf;
        engine::Game game(o);
        scratch.Use(game);
        LegacySaveImport import;
        engine::Log::BeginCapture();
        import.Start();
        engine::Log::EndCapture();
        EXPECT_EQ(import.Failed(), c.failed) << c.name;
        for (const auto& [key, value] : c.stored)
            EXPECT_EQ(game.prefs().Values().at(key), value) << c.name << " " << key;
        for (const std::string& key : c.absent) EXPECT_FALSE(game.prefs().HasKey(key)) << c.name << " " << key;
        EXPECT_EQ(fs::status(scratch.prefsFile()).type(), status.type()) << c.name;
        if (fs::is_regular_file(status)) EXPECT_EQ(fs::file_size(scratch.prefsFile()), size) << c.name;
        EXPECT_EQ(fs::last_write_time(scratch.prefsFile()), time) << c.name << ": the older file is left as it was";
    }
}
