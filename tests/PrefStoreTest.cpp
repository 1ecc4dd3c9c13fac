// The preference store: typed values, defaults, damaged and unreadable files, text that is not UTF-8,
// and saves that survive a crash.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <random>
#include <sstream>
#include <string>
#include <thread>

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>

#include "engine/Game.h"
#include "engine/core/Log.h"
#include "engine/prefs/PrefStore.h"

using namespace engine;
namespace fs = std::filesystem;

namespace {

// A fresh directory per test, removed afterwards.
struct PrefStoreTest : ::testing::Test {
    // Every path a test touches lies below this directory, so removing it in TearDown leaves
    // nothing behind.
    fs::path dir;
    // The save itself is not created by SetUp. A test that needs one on disk writes it or flushes
    // a store.
    std::string path;
    void SetUp() override {
        // mkdtemp writes the chosen name over the six X's in place, so the template has to be a
        // modifiable string and not a literal.
        std::string tmpl = (fs::temp_directory_path() / "runchase-prefs-XXXXXX").string();
        // A fatal failure in SetUp makes gtest skip the test body, so no test runs with an empty
        // dir.
        ASSERT_NE(::mkdtemp(tmpl.data()), nullptr);
        dir = tmpl;
        path = (dir / "preferences.json").string();
    }
    void TearDown() override {
        // The overload with an error code reports a failed removal through ec, where the other one
        // would throw out of TearDown.
        std::error_code ec;
        fs::remove_all(dir, ec);
    }
    // Replaces whatever the file held. The stream closes on return, so a store opened on the next
    // line sees all the bytes.
    void Write(const fs::path& p, const std::string& text) {
        std::ofstream out(p, std::ios::binary);
        out << text;
    }
    // Gives the bytes unchanged, and an empty string for a file that does not exist. A test that
    // cares about the difference checks fs::exists first.
    static std::string Read(const fs::path& p) {
        std::ifstream in(p, std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
};

// The first store goes out of scope before the second one opens, so the values read back can only
// have come from the file.
TEST_F(PrefStoreTest, ValuesSurviveAFlushWithTheirTypes) {
    {
        PrefStore s(path);
        EXPECT_FALSE(fs::exists(path)) << "opening does not create the file";
        s.SetInt("coins", 1250);
        s.SetInt("negative", -7);
        s.SetFloat("volume", 0.75f);
        // Quotes, a two-byte character and a line break have to be escaped or passed through by
        // the JSON writer and come back byte for byte.
        s.SetString("name", "Ravi \"the wall\" \xc3\xa9\n");
        s.SetString("empty", "");
        EXPECT_TRUE(s.Dirty());
        ASSERT_TRUE(s.Flush());
        EXPECT_FALSE(s.Dirty());
    }
    PrefStore s(path);
    EXPECT_EQ(s.GetInt("coins"), 1250);
    EXPECT_EQ(s.GetInt("negative"), -7);
    EXPECT_FLOAT_EQ(s.GetFloat("volume"), 0.75f);
    EXPECT_EQ(s.GetString("name"), "Ravi \"the wall\" \xc3\xa9\n");
    EXPECT_TRUE(s.HasKey("empty"));
    // The default differs from the stored value, so a key stored as empty text is told apart from
    // a key that is missing.
    EXPECT_EQ(s.GetString("empty", "x"), "");
    EXPECT_FALSE(s.Dirty());

    // Deleting changes only the memory at first. The temporary store opened after the flush shows
    // that the key has left the file as well.
    s.DeleteKey("coins");
    EXPECT_FALSE(s.HasKey("coins"));
    EXPECT_EQ(s.GetInt("coins", 5), 5);
    ASSERT_TRUE(s.Flush());
    EXPECT_FALSE(PrefStore(path).HasKey("coins"));
}

// A getter never converts: the text "7" is not read as 7, and the integer 3 is not widened to 3.0.
TEST_F(PrefStoreTest, AKeyOfAnotherTypeGivesTheDefault) {
    // A store can be built without a path. This test never flushes it and works in memory
    // throughout.
    PrefStore s;
    s.SetInt("i", 3);
    s.SetFloat("f", 2.5f);
    s.SetString("s", "7");
    EXPECT_EQ(s.GetInt("f", -1), -1);
    EXPECT_EQ(s.GetInt("s", -1), -1);
    EXPECT_EQ(s.GetFloat("i", -1), -1);
    EXPECT_EQ(s.GetFloat("s", -1), -1);
    EXPECT_EQ(s.GetString("i", "d"), "d");
    EXPECT_EQ(s.GetString("f", "d"), "d");
    EXPECT_EQ(s.GetInt("missing", 9), 9);
    // Setting a key again with another type replaces it.
    s.SetString("i", "now text");
    EXPECT_EQ(s.GetInt("i", -1), -1);
    EXPECT_EQ(s.GetString("i"), "now text");
}

TEST_F(PrefStoreTest, AFileThatIsNotAPreferenceFileIsMovedAsideAndTheStoreStartsFromDefaults) {
    // These run from an empty file, through valid JSON of the wrong shape (an array, no values,
    // values that are an array), to an entry whose own text is bad. None of them holds a single
    // entry worth keeping, so the store must come up empty.
    const std::vector<std::string> damaged = {
        "",
        "{\"version\": 1, \"values\": {\"coins\": {\"i\": ",  // cut short before any whole entry
        "not json at all",
        "[1, 2, 3]",
        "{\"version\": 1}",
        "{\"version\": 1, \"values\": [1]}",
        "{\"version\": 1, \"values\": {\"coins\": {\"s\": \"\xff\"}}}",  // not UTF-8, so not JSON
    };
    for (const std::string& text : damaged) {
        Write(path, text);
        Write(dir / "progress.json", "{\"other\": true}");
        Log::BeginCapture();
        PrefStore s(path);
        std::vector<std::string> lines = Log::EndCapture();
        EXPECT_EQ(s.Values().size(), 0u) << text;
        // None of the texts contains 42, so the number can only be the caller's default.
        EXPECT_EQ(s.GetInt("coins", 42), 42) << text;
        // The damaged file is moved and not copied, so its old name stays free until the next
        // flush.
        EXPECT_FALSE(fs::exists(path)) << text;
        ASSERT_TRUE(fs::exists(path + ".damaged.1")) << text;
        EXPECT_EQ(Read(path + ".damaged.1"), text);
        EXPECT_EQ(Read(dir / "progress.json"), "{\"other\": true}") << "other files are untouched";
        // One line for the whole file, not one for each thing wrong in it.
        ASSERT_EQ(lines.size(), 1u) << text;
        EXPECT_NE(lines[0].find("damaged"), std::string::npos) << lines[0];
        EXPECT_NE(lines[0].find(path), std::string::npos) << lines[0];
        // The store goes on working and saves afresh.
        s.SetInt("coins", 1);
        ASSERT_TRUE(s.Flush());
        EXPECT_EQ(PrefStore(path).GetInt("coins"), 1);
        // Copies are numbered upwards. Left in place, this one would push the next round's copy to
        // number 2, and the checks on number 1 would read the wrong text.
        fs::remove(path + ".damaged.1");
    }
}

TEST_F(PrefStoreTest, BadEntriesAreDroppedOneByOneAndEveryGoodEntryIsKept) {
    struct Case {
        const char* value;
        bool good;
    };
    // An "i" must be a whole number within 32 bits, so 2147483647 passes while 3000000000, 1e20
    // and 2.5 are refused and not clamped or cut. An "f" takes the whole number 2 as 2.0, but
    // 1e300 is beyond a float's largest value of about 3.4e38. An entry holds exactly one known
    // type letter, so both {} and one with "i" and "f" together are bad.
    const Case cases[] = {
        {"{\"i\": 2147483647}", true},
        {"{\"i\": -2147483648}", true},
        {"{\"f\": -3.4e38}", true},
        {"{\"f\": 2}", true},
        {"{\"s\": \"\"}", true},
        {"{\"i\": \"42\"}", false},
        {"{\"i\": {\"x\": 1}}", false},
        {"{\"i\": 3000000000}", false},
        {"{\"i\": -3000000000}", false},
        {"{\"i\": 1e20}", false},
        {"{\"i\": 2.5}", false},
        {"{\"i\": 18446744073709551615}", false},
        {"{\"f\": 1e300}", false},
        {"{\"f\": \"0.5\"}", false},
        {"{\"s\": 5}", false},
        {"{\"x\": 5}", false},
        {"5", false},
        {"{\"i\": 1, \"f\": 2}", false},
        {"{}", false},
        {"null", false},
    };
    // Good entries stand before and after the cases, which shows that a bad one does not end the
    // reading. Case k gets the key "v" plus k, so v0 to v4 are good and v5 to v19 are bad.
    std::string text = "{\"version\": 1, \"values\": {\"coins\": {\"i\": 250}";
    for (size_t k = 0; k < std::size(cases); ++k) text += ", \"v" + std::to_string(k) + "\": " + cases[k].value;
    text += ", \"name\": {\"s\": \"Ravi\"}}}";
    Write(path, text);

    // The file is read and judged in the constructor, so the capture has to begin before it.
    Log::BeginCapture();
    PrefStore s(path);
    std::vector<std::string> lines = Log::EndCapture();
    EXPECT_EQ(s.GetInt("coins"), 250);
    EXPECT_EQ(s.GetString("name"), "Ravi");
    size_t bad = 0;
    for (size_t k = 0; k < std::size(cases); ++k) {
        const std::string key = "v" + std::to_string(k);
        EXPECT_EQ(s.HasKey(key), cases[k].good) << cases[k].value;
        if (cases[k].good) continue;
        ++bad;
        // The quotes belong to the search: without them "v1" would also match the lines about v10
        // to v19.
        const std::string quoted = "\"" + key + "\"";
        EXPECT_EQ(std::count_if(lines.begin(), lines.end(),
                                [&](const std::string& l) { return l.find(quoted) != std::string::npos; }),
                  1)
            << "one line for " << cases[k].value;
    }
    EXPECT_EQ(s.GetInt("v0"), 2147483647);
    // 2147483648 does not fit an int, so the negated literal has a wider type. The comparison is
    // still by value.
    EXPECT_EQ(s.GetInt("v1"), -2147483648);
    EXPECT_FLOAT_EQ(s.GetFloat("v2"), -3.4e38f);
    EXPECT_FLOAT_EQ(s.GetFloat("v3"), 2.0f);
    // Fifteen cases are bad, which makes sixteen lines, and the one naming the copy comes last.
    ASSERT_EQ(lines.size(), bad + 1) << "a line per bad entry and one for the copy";
    EXPECT_NE(lines.back().find(path + ".damaged.1"), std::string::npos) << lines.back();
    // The damaged file is kept aside as it was; the good entries are written back on the next flush.
    EXPECT_EQ(Read(path + ".damaged.1"), text);
    // No setter was called. Dropping entries is enough to make the store dirty, because the memory
    // no longer matches the file.
    EXPECT_TRUE(s.Dirty());
    ASSERT_TRUE(s.Flush());
    Log::BeginCapture();
    PrefStore again(path);
    EXPECT_TRUE(Log::EndCapture().empty());
    EXPECT_EQ(again.Values(), s.Values());
    // The rewritten file is accepted whole, so opening it sets no second copy aside.
    EXPECT_FALSE(fs::exists(path + ".damaged.2"));
}

// A save written by the store, in its own format or in the older one spread over three lines per
// entry, then damaged the way a disk or an editor damages files.
TEST_F(PrefStoreTest, AFileThatIsNoLongerJsonKeepsEveryEntryThatCanStillBeRead) {
    // Taken from a real flush, so the damage below is done to the bytes the store actually writes.
    std::string own;
    {
        PrefStore s(path);
        // The values 0, 11, 22, 33, 44 and 55 let a search for "33" or "44" hit one entry only.
        for (int k = 0; k < 6; ++k) s.SetInt("n" + std::to_string(k), k * 11);
        s.SetString("name", "Ravi");
        ASSERT_TRUE(s.Flush());
        own = Read(path);
    }
    // The same seven entries with the same values, so one loop can check both formats.
    const std::string older =
        "{\n \"values\": {\n  \"n0\": {\n   \"i\": 0\n  },\n  \"n1\": {\n   \"i\": 11\n  },\n  \"n2\": {\n   \"i\": "
        "22\n"
        "  },\n  \"n3\": {\n   \"i\": 33\n  },\n  \"n4\": {\n   \"i\": 44\n  },\n  \"n5\": {\n   \"i\": 55\n  },\n"
        "  \"name\": {\n   \"s\": \"Ravi\"\n  }\n },\n \"version\": 1\n}\n";
    auto at = [](const std::string& text, const std::string& what) { return text.find(what); };
    struct Case {
        const char* name;
        std::string text;
        std::vector<std::string> lost;
    };
    // Works on its own copy of the text, which leaves own and older whole for the other cases. An
    // index past the end, such as a search that found nothing, fails the check and changes no
    // byte.
    auto replaced = [](std::string t, size_t i, char c) {
        EXPECT_LT(i, t.size());
        if (i < t.size()) t[i] = c;
        return t;
    };
    // Cutting three characters after the start of "Ravi" with its quotes leaves an unclosed
    // string, so only that entry goes. Adding 1 to the position of n2 hits its digit and spoils
    // the key. Two bytes off the end take only closing characters, so nothing is lost.
    const Case cases[] = {
        {"own, two bytes short", own.substr(0, own.size() - 2), {}},
        {"own, cut inside the last entry", own.substr(0, at(own, "\"Ravi\"") + 3), {"name"}},
        {"own, a byte that is not UTF-8 in a key", replaced(own, at(own, "n2") + 1, '\xff'), {"n2"}},
        {"own, a stray byte in a value", replaced(own, at(own, "33"), 'x'), {"n3"}},
        {"own, a brace lost", replaced(own, at(own, "{\"i\":44}"), ' '), {"n4"}},
        {"older, two bytes short", older.substr(0, older.size() - 2), {}},
        {"older, a stray byte in a value", replaced(older, at(older, "33"), 'x'), {"n3"}},
        {"older, a byte that is not UTF-8 in a value", replaced(older, at(older, "Ravi"), '\x80'), {"name"}},
    };
    for (const Case& c : cases) {
        Write(path, c.text);
        Log::BeginCapture();
        PrefStore s(path);
        std::vector<std::string> lines = Log::EndCapture();
        for (int k = 0; k < 6; ++k) {
            const std::string key = "n" + std::to_string(k);
            const bool lost = std::find(c.lost.begin(), c.lost.end(), key) != c.lost.end();
            EXPECT_EQ(s.HasKey(key), !lost) << c.name << ": " << key;
            if (!lost) EXPECT_EQ(s.GetInt(key), k * 11) << c.name;
        }
        // No case loses more than one key, so looking at the first is enough. The test for empty
        // has to come before the index.
        EXPECT_EQ(s.HasKey("name"), c.lost.empty() || c.lost[0] != "name") << c.name;
        ASSERT_TRUE(fs::exists(path + ".damaged.1")) << c.name;
        EXPECT_EQ(Read(path + ".damaged.1"), c.text) << c.name << ": the damaged file is kept as it was";
        EXPECT_FALSE(lines.empty()) << c.name;
        ASSERT_TRUE(s.Flush());
        // The flush replaces the broken text with a full save, so a new store reads the same
        // values from it.
        EXPECT_EQ(PrefStore(path).Values(), s.Values()) << c.name << ": what was kept is saved whole again";
        fs::remove(path + ".damaged.1");
    }
}

TEST_F(PrefStoreTest, AKnownKeyOfAnotherTypeIsDroppedAndTheFileKeptAside) {
    // Searching backwards from position 0 can match only at the start, which makes this a prefix
    // test. An empty answer leaves the key free to hold any type.
    auto types = [](const std::string& key) -> std::optional<PrefStore::Type> {
        if (key.rfind("count_", 0) == 0) return PrefStore::Type::Int;
        if (key == "rate") return PrefStore::Type::Float;
        return std::nullopt;
    };
    // count_0 holds text where an integer is due, and rate an integer where a float is due, which
    // is not converted either. count_1 fits its rule and free has none, so both stay.
    const std::string text =
        "{\"version\": 1, \"values\": {\"count_0\": {\"s\": \"5\"}, \"count_1\": {\"i\": 4}, \"rate\": {\"i\": 1},"
        " \"free\": {\"s\": \"x\"}}}";
    Write(path, text);
    Log::BeginCapture();
    PrefStore s(path, types);
    std::vector<std::string> lines = Log::EndCapture();
    EXPECT_FALSE(s.HasKey("count_0"));
    EXPECT_FALSE(s.HasKey("rate"));
    EXPECT_EQ(s.GetInt("count_1"), 4);
    EXPECT_EQ(s.GetString("free"), "x");
    EXPECT_EQ(std::count_if(lines.begin(), lines.end(),
                            [](const std::string& l) { return l.find("\"count_0\"") != std::string::npos; }),
              1);
    EXPECT_EQ(Read(path + ".damaged.1"), text);
    // The rule can be asked about a key that is not stored: count_9 is covered by its prefix
    // alone.
    EXPECT_FALSE(s.Accepts("count_9", PrefStore::Value(std::string("1"))));
    EXPECT_TRUE(s.Accepts("count_9", PrefStore::Value(1)));
}

TEST_F(PrefStoreTest, ASaveLargerThanTheBoundIsMovedAsideAndNeverWritten) {
    // The text is well-formed JSON with a valid entry, so its size is the only reason to refuse
    // it.
    std::string big = "{\"version\": 1, \"values\": {\"coins\": {\"s\": \"";
    big.append(PrefStore::kMaxFileBytes, 'a');
    big += "\"}}}";
    Write(path, big);
    Log::BeginCapture();
    PrefStore s(path);
    std::vector<std::string> lines = Log::EndCapture();
    EXPECT_TRUE(s.Values().empty());
    EXPECT_FALSE(fs::exists(path));
    EXPECT_EQ(fs::file_size(path + ".damaged.1"), big.size());
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("too large"), std::string::npos) << lines[0];

    // A store that would pass the bound keeps the save on disk as it was.
    s.SetInt("coins", 3);
    // Puts a small save on disk, which the refused flush below must leave alone.
    ASSERT_TRUE(s.Flush());
    // This value alone is as long as the bound, so with the JSON around it the save is sure to
    // exceed it.
    s.SetString("huge", std::string(PrefStore::kMaxFileBytes, 'b'));
    Log::BeginCapture();
    EXPECT_FALSE(s.Flush());
    Log::EndCapture();
    // One value means that the file still holds only coins and nothing of the refused save.
    EXPECT_EQ(PrefStore(path).Values().size(), 1u);
}

// A FIFO, a socket or a device in the save's place is refused at once, never waited on.
TEST_F(PrefStoreTest, ASpecialFileInTheSavesPlaceIsRefusedAtOnce) {
    struct Case {
        const char* name;
        // Puts the special file at path and has to run before the store is opened.
        std::function<void()> make;
    };
    // Opening a FIFO for reading blocks until a writer comes, and /dev/zero never ends. A store
    // that simply opened and read its path would hang this test. The device is reached through a
    // link, so the store must judge what the link leads to.
    const Case cases[] = {
        {"fifo", [&] { ASSERT_EQ(::mkfifo(path.c_str(), 0644), 0); }},
        {"socket",
         [&] {
             // bind creates the socket's file, which remains after the descriptor is closed.
             int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
             sockaddr_un addr{};
             addr.sun_family = AF_UNIX;
             // sun_path is a short fixed array. The strict comparison leaves room for the
             // terminating zero that strcpy adds.
             ASSERT_LT(path.size(), sizeof addr.sun_path);
             std::strcpy(addr.sun_path, path.c_str());
             ASSERT_EQ(::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0);
             ::close(fd);
         }},
        {"device", [&] { fs::create_symlink("/dev/zero", path); }},
    };
    for (const Case& c : cases) {
        c.make();
        Log::BeginCapture();
        PrefStore s(path);
        std::vector<std::string> lines = Log::EndCapture();
        EXPECT_FALSE(s.Saving()) << c.name;
        ASSERT_EQ(lines.size(), 1u) << c.name;
        EXPECT_NE(lines[0].find("not a regular file"), std::string::npos) << lines[0];
        // Takes away the link and not the device behind it. The next case needs the name free,
        // because mkfifo, bind and create_symlink all fail on one that exists.
        fs::remove(path);
    }
}

// A link planted beside the save is never written through: the temporary file is the flush's own.
TEST_F(PrefStoreTest, AFlushNeverWritesThroughALink) {
    // Stands for a file that a flush must not reach. Its text would be cut or replaced if a
    // temporary file were opened through one of the links.
    const fs::path victim = dir / "victim";
    Write(victim, "precious");
    // Two names that a flush might pick for its temporary file: a fixed one, and one built from
    // the process id and a counter starting at 1.
    for (const std::string& name :
         {std::string("preferences.json.tmp"), "preferences.json.tmp." + std::to_string(::getpid()) + ".1"})
        fs::create_symlink(victim, dir / name);
    PrefStore s(path);
    s.SetInt("coins", 5);
    // The flushes must also succeed while those names are taken, not merely spare the victim.
    for (int k = 0; k < 3; ++k) ASSERT_TRUE(s.Flush());
    EXPECT_EQ(Read(victim), "precious");
    EXPECT_EQ(PrefStore(path).GetInt("coins"), 5);
    EXPECT_FALSE(fs::is_symlink(path));
    s.RemoveStaleTemporaries();
    EXPECT_EQ(Read(victim), "precious") << "the links go, their targets stay";
    // symlink_status looks at the link itself, so the answer does not depend on whether its target
    // exists.
    EXPECT_FALSE(fs::exists(fs::symlink_status(dir / "preferences.json.tmp")));
}

TEST_F(PrefStoreTest, EachDamagedCopyIsKeptAFewAtMost) {
    // Three opens more than the copies kept, so the copies numbered 1 to 3 have to go.
    const int opens = PrefStore::kMaxDamagedCopies + 3;
    for (int k = 1; k <= opens; ++k) {
        Write(path, "damaged " + std::to_string(k));
        Log::BeginCapture();
        PrefStore s(path);
        Log::EndCapture();
    }
    std::vector<std::string> copies;
    // Each open moved the save away, so the directory should hold nothing but copies.
    for (const auto& e : fs::directory_iterator(dir)) copies.push_back(e.path().filename().string());
    std::sort(copies.begin(), copies.end());
    ASSERT_EQ(copies.size(), size_t(PrefStore::kMaxDamagedCopies)) << "only the newest copies stay";
    // Numbers go on rising and are not used again: the survivors start at 4, and copy k holds the
    // text of open k.
    for (int k = opens - PrefStore::kMaxDamagedCopies + 1; k <= opens; ++k)
        EXPECT_EQ(Read(path + ".damaged." + std::to_string(k)), "damaged " + std::to_string(k));
}

TEST_F(PrefStoreTest, AFileThatCannotBeReadIsLeftUntouchedAndNothingIsSaved) {
    // A directory of the file's name cannot be read as a file (permissions cannot be tested as root).
    fs::create_directories(fs::path(path) / "inside");
    // The file inside shows whether the contents survive, and a directory that is not empty cannot
    // be replaced by a rename.
    Write(fs::path(path) / "inside" / "data", "keep me");
    Log::BeginCapture();
    PrefStore s(path);
    std::vector<std::string> lines = Log::EndCapture();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find(path), std::string::npos) << lines[0];
    EXPECT_NE(lines[0].find("saves nothing"), std::string::npos) << lines[0];
    EXPECT_FALSE(s.Saving());

    // The store works in memory; every flush fails without a word more and without touching the file.
    s.SetInt("coins", 9);
    EXPECT_EQ(s.GetInt("coins"), 9);
    // A new capture, because the open has already logged its line and the flushes must add none.
    Log::BeginCapture();
    EXPECT_FALSE(s.Flush());
    EXPECT_FALSE(s.Flush());
    EXPECT_TRUE(Log::EndCapture().empty());
    EXPECT_TRUE(fs::is_directory(path));
    EXPECT_EQ(Read(fs::path(path) / "inside" / "data"), "keep me");
    // The one entry expected is the directory that stands in the save's place.
    std::vector<fs::path> entries(fs::directory_iterator(dir), fs::directory_iterator{});
    EXPECT_EQ(entries.size(), 1u) << "no damaged copy and no temporary file";
}

TEST_F(PrefStoreTest, TextThatIsNotUtf8IsMadeValidAndTheFlushSucceeds) {
    struct Case {
        std::string in, out;
    };
    const std::string R = "\xEF\xBF\xBD";  // U+FFFD
    // Each byte that fits no valid sequence becomes one U+FFFD: three for the surrogate, four for
    // the code past the end, two for the cut sequence. A good byte after a bad one is kept, as the
    // bracket shows. The literal with \xFF is split because a hex escape would otherwise take in
    // the b.
    const Case cases[] = {
        {"plain", "plain"},
        {"\xC3\xA9t\xC3\xA9 \xF0\x9F\x8F\x8F", "\xC3\xA9t\xC3\xA9 \xF0\x9F\x8F\x8F"},  // valid two- and four-byte forms
        {"a\xFF"
         "b",
         "a" + R + "b"},
        {"\xC3(", R + "("},                   // a lead byte without its continuation
        {"\xC0\x80", R + R},                  // overlong
        {"\xED\xA0\x80", R + R + R},          // a surrogate
        {"\xF4\x90\x80\x80", R + R + R + R},  // past U+10FFFF
        {"end\xE2\x82", "end" + R + R},       // cut short at the end
    };
    {
        PrefStore s(path);
        for (size_t k = 0; k < std::size(cases); ++k) {
            // The bad bytes go into the key as well as the value. The index in front keeps the
            // cleaned keys apart.
            s.SetString("key" + std::to_string(k) + cases[k].in, cases[k].in);
            EXPECT_EQ(s.GetString("key" + std::to_string(k) + cases[k].in), cases[k].out) << "the same bytes find it";
        }
        // This key is a single bad byte, so it is stored under U+FFFD alone and looked up that way
        // below.
        s.SetInt("\xFE", 3);
        ASSERT_NO_THROW(EXPECT_TRUE(s.Flush()));
    }
    PrefStore s(path);
    for (size_t k = 0; k < std::size(cases); ++k)
        EXPECT_EQ(s.GetString("key" + std::to_string(k) + cases[k].out), cases[k].out) << k;
    EXPECT_EQ(s.GetInt(R), 3);
}

TEST_F(PrefStoreTest, TheGameOpensItsStoreInTheDataDirectoryAndSavesOnExit) {
    // The damage is in place before the game starts, so the game has to cope with it while opening
    // its store.
    Write(dir / "preferences.json", "{{{");
    {
        // The inner block ends the game before the checks. Nothing here calls Flush, so the 11
        // reaches the disk only if closing the game saves it.
        GameOptions o;
        o.dataDir = dir.string();
        Game game(o);
        EXPECT_EQ(game.prefs().GetInt("coins", 3), 3);
        game.prefs().SetInt("coins", 11);
    }
    EXPECT_TRUE(fs::exists(dir / "preferences.json.damaged.1"));
    EXPECT_EQ(PrefStore(path).GetInt("coins"), 11);
    // No capture is active, so the warning goes to the game's own log file in the data directory.
    EXPECT_NE(Read(dir / "runchase.log").find("damaged"), std::string::npos);
}

TEST_F(PrefStoreTest, AFailedFlushSaysSoAndKeepsTheValues) {
    // A directory where the file should be: nothing can be renamed over it.
    PrefStore s(path);
    // Made after the store was opened, which matters: a directory found on opening switches saving
    // off, and the flushes would then fail silently.
    fs::create_directories(path);
    s.SetInt("coins", 4);
    Log::BeginCapture();
    EXPECT_FALSE(s.Flush());
    EXPECT_FALSE(s.Flush());
    EXPECT_EQ(Log::EndCapture().size(), 1u) << "said once";
    // Still dirty, so the unsaved value is not forgotten and a later flush has something to write.
    EXPECT_TRUE(s.Dirty());
    EXPECT_EQ(s.GetInt("coins"), 4);
    EXPECT_FALSE(fs::exists(path + ".tmp")) << "the temporary file is cleaned up";
}

// Values that all follow from one generation number, so that a file mixing two saves shows.
void FillGeneration(PrefStore& s, int gen) {
    s.SetInt("gen", gen);
    // k stays below 1000, so no two generations share a value: generation 3 gives k7 the value
    // 3007.
    for (int k = 0; k < 40; ++k) s.SetInt("k" + std::to_string(k), gen * 1000 + k);
    s.SetFloat("f", float(gen) * 0.5f);
    // The length runs from 1 to 97, so the file changes size between saves and leftovers of a
    // longer one would show. Generation 100 gives four times the letter w.
    s.SetString("s", std::string(size_t(gen % 97) + 1, char('a' + gen % 26)));
}

::testing::AssertionResult ConsistentGeneration(const PrefStore& s, int gen) {
    // The default of -1 matches no expected value, as generations start at 0, so a missing key
    // counts as a mismatch.
    for (int k = 0; k < 40; ++k)
        if (s.GetInt("k" + std::to_string(k), -1) != gen * 1000 + k)
            return ::testing::AssertionFailure() << "k" << k << " does not match generation " << gen;
    // Exact comparison is meant: both sides come from the same expression, and the saved text has
    // to restore the float exactly.
    if (s.GetFloat("f", -1) != float(gen) * 0.5f) return ::testing::AssertionFailure() << "f does not match " << gen;
    if (s.GetString("s") != std::string(size_t(gen % 97) + 1, char('a' + gen % 26)))
        return ::testing::AssertionFailure() << "s does not match " << gen;
    return ::testing::AssertionSuccess();
}

TEST_F(PrefStoreTest, AKilledWriterLeavesTheOldOrTheNewFile) {
    {
        // Generation 0 is on disk before the first round, so even a writer killed at once leaves a
        // file to read.
        PrefStore s(path);
        FillGeneration(s, 0);
        ASSERT_TRUE(s.Flush());
    }
    // The fixed seed repeats the same delays on every run, though where the kill lands still
    // depends on scheduling.
    std::mt19937 rng(12345);
    int last = 0;
    int advanced = 0;
    for (int round = 0; round < 200; ++round) {
        pid_t pid = ::fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            // The writer: saves one generation after another until it is killed.
            PrefStore s(path);
            // Goes on from the saved generation, so the numbers rise from round to round.
            int gen = s.GetInt("gen", 0);
            for (;;) {
                FillGeneration(s, ++gen);
                // _exit skips destructors and exit handlers, so the child does not tidy up the
                // test directory it shares with the parent. It also ends the child without a
                // signal, which the parent notices.
                if (!s.Flush()) ::_exit(3);
            }
        }
        // Up to 20 milliseconds, so the kill may come before the first save or between any two
        // steps of a later one.
        std::this_thread::sleep_for(std::chrono::microseconds(std::uniform_int_distribution<int>(0, 20000)(rng)));
        ::kill(pid, SIGKILL);
        int status = 0;
        // Waiting makes sure the writer is gone before the file is opened, and leaves no zombie
        // behind.
        ASSERT_EQ(::waitpid(pid, &status, 0), pid);
        ASSERT_TRUE(WIFSIGNALED(status)) << "the writer ended by itself in round " << round;

        Log::BeginCapture();
        PrefStore s(path);
        std::vector<std::string> lines = Log::EndCapture();
        // The message is built only when the check fails, and then lines has a first element.
        ASSERT_TRUE(lines.empty()) << "round " << round << ": " << lines[0];
        ASSERT_FALSE(fs::exists(path + ".damaged.1")) << "round " << round;
        int gen = s.GetInt("gen", -1);
        // last was read from the disk in an earlier round, so a smaller number would mean that a
        // finished save was undone.
        ASSERT_GE(gen, last) << "a save went backwards in round " << round;
        ASSERT_TRUE(ConsistentGeneration(s, gen)) << "round " << round;
        if (gen > last) ++advanced;
        last = gen;
    }
    // Without this the test could pass with writers that were always killed before saving, since
    // the old file meets every check above.
    EXPECT_GT(advanced, 20) << "the writer should have saved in many rounds";
}

}  // namespace
