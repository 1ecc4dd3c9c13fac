/*
 * Feeds raw bytes to the preference store, the older preferences import and the input script
 * parser, and returns a text naming the first broken rule, or an empty one. Both store checks put
 * the bytes in a file below a scratch directory, let the reader open it and end with the same two
 * tests: the text is UTF-8, and the flushed file reads back equal. The script check needs no disk
 * and pulls events one by one until none are left.
 */
#include "fuzz/FuzzChecks.h"

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <stdexcept>

#include "engine/Game.h"
#include "engine/core/Log.h"
#include "engine/core/Utf8.h"
#include "engine/input/InputScript.h"
#include "engine/platform/Platform.h"
#include "engine/prefs/PrefStore.h"
#include "progression/LegacySaveImport.h"

namespace fuzz {

namespace {
constexpr const char* kAppId = "com.example.fuzz";

void WriteFile(const std::string& path, std::string_view bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), std::streamsize(bytes.size()));
}

std::string CheckStoreText(const engine::PrefStore& store) {
    for (const auto& [key, value] : store.Values()) {
        if (!engine::IsValidUtf8(key)) return "a key is not UTF-8";
        if (auto* s = std::get_if<std::string>(&value); s && !engine::IsValidUtf8(*s)) return "a string is not UTF-8";
    }
    return "";
}

// Flushes `store` and reads its file back.
std::string CheckRoundTrip(engine::PrefStore& store) {
    if (!store.Flush()) return "the flush failed";
    // A second store on the same path has to get its values from the file, so the comparison sets
    // what was written against what is in memory.
    engine::PrefStore again(store.Path());
    if (again.Values() != store.Values()) return "the saved file reads back different values";
    return "";
}
}  // namespace

std::string MakeScratchDirectory(const char* name) {
    // mkdtemp replaces the six X's in place, so the name is built in a writable string and that
    // same string is returned.
    std::string tmpl = (std::filesystem::temp_directory_path() / (std::string(name) + "-XXXXXX")).string();
    if (!::mkdtemp(tmpl.data())) throw std::runtime_error("cannot make a scratch directory");
    return tmpl;
}

std::string CheckPrefFile(std::string_view bytes, const std::string& dir) {
    const std::string path = dir + "/preferences.json";
    WriteFile(path, bytes);
    engine::PrefStore store(path);
    if (std::string e = CheckStoreText(store); !e.empty()) return e;
    return CheckRoundTrip(store);
}

std::string CheckLegacyImport(std::string_view bytes, engine::Game& game, const std::string& dir) {
    const std::string root = dir + "/root/";
    std::filesystem::create_directories(root + kAppId + "/shared_prefs");
    WriteFile(root + kAppId + "/shared_prefs/" + LegacySaveImport::kFileName, bytes);
    game.platform().SetApplicationIdentifier(kAppId);
    engine::PrefStore& prefs = game.prefs();
    prefs.Open(dir + "/preferences.json");
    // The caller reuses the game and directory, so values left by the previous input are wiped
    // first. The root key has to be set after this, or it would be wiped too.
    prefs.DeleteAll();
    prefs.SetString(LegacySaveImport::kRootKey, root);

    LegacySaveImport import;
    import.Start();
    try {
        LegacySaveImport::RemoveXmlHeader(std::string(bytes));
    } catch (const std::out_of_range&) {
        // the one failure it reports by throwing
    }
    const std::string& shown = import.DebugText();
    // Each kept byte may have become a three-byte U+FFFD.
    const size_t bound =
        3 * (LegacySaveImport::kHeadBytes + LegacySaveImport::kTailLines * (LegacySaveImport::kLineBytes + 1)) + 64;
    if (shown.size() > bound) return "the diagnostic text is not bounded";
    if (!engine::IsValidUtf8(shown)) return "the diagnostic text is not UTF-8";
    // The bytes may hold entries under the import's own keys. Whatever they say, the flag must
    // read 1, the root must be the one set above and the identifier must be absent.
    if (prefs.GetInt(LegacySaveImport::kCheckedKey) != 1) return "the import's flag was changed";
    if (prefs.GetString(LegacySaveImport::kRootKey) != root) return "the import's root was changed";
    if (prefs.HasKey(LegacySaveImport::kAppIdKey)) return "the application identifier was imported";
    if (std::string e = CheckStoreText(prefs); !e.empty()) return e;
    return CheckRoundTrip(prefs);
}

std::string CheckInputScript(std::string_view bytes) {
    std::string error;
    auto script = engine::InputScript::Parse(std::string(bytes), error);
    if (!script) return error.find("line ") == std::string::npos ? "an error without its line: " + error : "";
    // Each line of at least 20 bytes gives at most one longest swipe of 16 ms moves.
    const size_t maxEvents = (bytes.size() / 20 + 1) * (size_t(engine::InputScript::kMaxDuration / 0.016) + 3);
    double last = 0;
    size_t events = 0;
    while (auto e = script->Next()) {
        if (++events > maxEvents) return "more events than the script's size allows";
        // Written as a negated >= so that a NaN time is refused too; e->t < last would let it
        // through. With last starting at 0, a negative first time also fails.
        if (!(e->t >= last)) return "events out of time order";
        if (e->t > engine::InputScript::kMaxTime + engine::InputScript::kMaxDuration + 1)
            return "an event past the time bound";
        last = e->t;
    }
    if (!script->Finished()) return "touches left after the last";
    return "";
}

}  // namespace fuzz
