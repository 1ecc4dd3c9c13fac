/*
 * Keeps typed preferences in a sorted map and carries them between that map and a JSON file. Open
 * clears the state, reads the file and passes its entries, parsed whole or salvaged piece by
 * piece, through TakeEntry, which decodes and type-checks each before it enters values_. Getters
 * and setters reach the map through Find and Slot, which repair keys the same way. Flush turns the
 * map into text and replaces the file; saving_ can forbid that, while dirty_ records that there is
 * something to write. Key types must be set before Open, and StopSaving called after it.
 */
#include "engine/prefs/PrefStore.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cfloat>
#include <climits>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/RegularFile.h"
#include "engine/core/Utf8.h"

namespace engine {

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

// The entries of a file that is no longer JSON: each `"key": {...}` that parses on its own. After a
// piece that does not parse, reading goes on at the next line (a save has one entry per line; older
// saves spread an entry over three lines, which the same rule also reads).
std::vector<std::pair<std::string, json>> SalvageEntries(const std::string& text) {
    std::vector<std::pair<std::string, json>> found;
    size_t pos = 0;
    // Starts just inside the values object if its opening brace survived, otherwise at the first
    // byte.
    if (size_t values = text.find("\"values\""); values != std::string::npos)
        if (size_t brace = text.find('{', values); brace != std::string::npos) pos = brace + 1;
    auto skipBlanks = [&](size_t i) {
        while (i < text.size() &&
               (text[i] == ' ' || text[i] == '\t' || text[i] == '\r' || text[i] == '\n' || text[i] == ','))
            ++i;
        return i;
    };
    // The end of the string or object starting at `i` (one past it), or npos.
    auto endOfString = [&](size_t i) {
        // A raw line break cannot stand inside a JSON string, so an unclosed quote costs its own
        // line and not the rest of the file.
        for (size_t k = i + 1; k < text.size() && text[k] != '\n'; ++k) {
            // Steps over the escaped character, so that \" does not end the string.
            if (text[k] == '\\') ++k;
            else if (text[k] == '"') return k + 1;
        }
        return std::string::npos;
    };
    // A typed value is a flat object: a second brace outside a string ends the attempt, so a damaged
    // file is read in time in proportion to its size.
    auto endOfObject = [&](size_t i) {
        int depth = 0;
        for (size_t k = i; k < text.size(); ++k) {
            if (text[k] == '"') {
                k = endOfString(k);
                if (k == std::string::npos) return k;
                // endOfString gives one past the closing quote and the loop adds one more; without
                // this step the character after the string, perhaps the closing brace, would be
                // missed.
                --k;
            } else if (text[k] == '{') {
                if (++depth > 1) return std::string::npos;
            } else if (text[k] == '}' && --depth == 0) return k + 1;
        }
        return std::string::npos;
    };
    // Suppose the line `"b": {"i": 3` lost its brace and `"c": {"s": "x"}` follows. The search for
    // b's end runs into c's brace, reaches depth 2 and gives up; reading goes on at the next line,
    // so only b is lost.
    while ((pos = skipBlanks(pos)) < text.size()) {
        if (text[pos] == '"') {
            const size_t keyEnd = endOfString(pos);
            size_t colon = keyEnd == std::string::npos ? keyEnd : skipBlanks(keyEnd);
            if (colon < text.size() && text[colon] == ':') {
                const size_t open = skipBlanks(colon + 1);
                const size_t end = open < text.size() && text[open] == '{' ? endOfObject(open) : std::string::npos;
                if (end != std::string::npos) {
                    // Parsing the key as JSON too decodes its escapes. With exceptions off, a bad
                    // piece gives a discarded value, which is neither a string nor an object and
                    // so fails the test below.
                    json key = json::parse(text.begin() + long(pos), text.begin() + long(keyEnd), nullptr, false);
                    json value = json::parse(text.begin() + long(open), text.begin() + long(end), nullptr, false);
                    if (key.is_string() && value.is_object()) {
                        found.emplace_back(key.get<std::string>(), std::move(value));
                        // Goes on right after the object, so several entries on one line are all
                        // read.
                        pos = end;
                        continue;
                    }
                }
            }
        }
        const size_t nl = text.find('\n', pos);
        if (nl == std::string::npos) break;
        pos = nl + 1;
    }
    return found;
}

// Worded to fit the message Accepts builds, such as "must be a number, not an integer".
const char* TypeName(PrefStore::Type t) {
    switch (t) {
        case PrefStore::Type::Int: return "an integer";
        case PrefStore::Type::Float: return "a number";
        case PrefStore::Type::String: return "a string";
    }
    return "a value";
}

// One saved value, {"i": int} | {"f": float} | {"s": "text"}; false with `why` for anything else.
bool DecodeValue(const json& v, PrefStore::Value& out, std::string& why) {
    // Exactly one member makes begin() valid below and leaves no doubt which type tag counts.
    if (!v.is_object() || v.size() != 1) {
        why = "not a typed value";
        return false;
    }
    const std::string& type = v.begin().key();
    const json& x = v.begin().value();
    if (type == "i") {
        // The parser stores 3 as unsigned and -3 as signed, so each needs its own range check.
        // 2147483648 is one above INT_MAX and ends as "integer out of range"; 3.0 is a
        // floating-point number and ends as "not an integer".
        if (x.is_number_unsigned()) {
            if (x.get<uint64_t>() <= uint64_t(INT_MAX)) {
                out = int(x.get<uint64_t>());
                return true;
            }
        } else if (x.is_number_integer()) {
            int64_t i = x.get<int64_t>();
            if (i >= INT_MIN && i <= INT_MAX) {
                out = int(i);
                return true;
            }
        } else {
            why = "not an integer";
            return false;
        }
        why = "integer out of range";
        return false;
    }
    if (type == "f") {
        if (!x.is_number()) {
            why = "not a number";
            return false;
        }
        double d = x.get<double>();
        // Checked before narrowing, since converting a double beyond float's range is undefined:
        // 1e39 is a finite double but exceeds FLT_MAX, about 3.4e38.
        if (!std::isfinite(d) || std::fabs(d) > double(FLT_MAX)) {
            why = "number out of range";
            return false;
        }
        out = float(d);
        return true;
    }
    if (type == "s") {
        if (!x.is_string()) {
            why = "not a string";
            return false;
        }
        out = x.get<std::string>();
        return true;
    }
    why = "unknown type \"" + type + "\"";
    return false;
}

}  // namespace

// Types must match exactly, with no conversion: an int 3 is refused for a key that must be a
// Float. A key without a required type takes any value. TakeEntry asks this for entries read from
// the file; the setters do not.
bool PrefStore::Accepts(const std::string& key, const Value& value, std::string* why) const {
    if (!keyTypes_) return true;
    const std::optional<Type> want = keyTypes_(key);
    if (!want) return true;
    const Type have = std::holds_alternative<int>(value)     ? Type::Int
                      : std::holds_alternative<float>(value) ? Type::Float
                                                             : Type::String;
    if (have == *want) return true;
    if (why) *why = std::string("must be ") + TypeName(*want) + ", not " + TypeName(have);
    return false;
}

bool PrefStore::TakeEntry(const std::string& key, const json& value) {
    Value v;
    std::string why;
    if (DecodeValue(value, v, why) && Accepts(key, v, &why)) {
        // Written straight to the map and not through Slot, which would mark a cleanly loaded
        // store as dirty. The JSON parser rejects ill-formed UTF-8, so the key needs no repair. If
        // salvage finds a key twice, the later entry wins.
        values_[key] = std::move(v);
        return true;
    }
    Log::Error("Preference file " + path_ + " is damaged: dropped \"" + ValidUtf8(key) + "\" (" + why + ")");
    return false;
}

// The file holds {"version": 1, "values": {"key": {"i": 3} | {"f": 1.5} | {"s": "text"}}}, so that a
// value keeps its type across a save.
void PrefStore::Open(std::string path) {
    path_ = std::move(path);
    values_.clear();
    dirty_ = false;
    // Opening turns saving back on, which undoes an earlier StopSaving.
    saving_ = true;
    notSavingReason_.clear();
    flushFailing_ = false;
    // Without a path the store lives in memory only.
    if (path_.empty()) return;

    std::string text, error;
    // Used only while values_ is empty. dirty_ stays false, so the defaults alone do not ask for a
    // flush.
    auto startAfresh = [&](const std::string& what) {
        std::string aside = KeepDamagedCopy(/*move=*/true);
        Log::Error("Preference file " + path_ + " is " + what + "; " +
                   (aside.empty() ? std::string("it could not be moved aside") : "moved to " + aside) +
                   ", starting from defaults");
    };
    switch (ReadRegularFile(path_, kMaxFileBytes, text, error)) {
        case FileRead::Missing: return;
        case FileRead::Unreadable:
            // The contents may be perfectly good, and the rename in Flush could replace them even
            // though they cannot be read, so saving goes off.
            saving_ = false;
            notSavingReason_ = "it could not be read, so it was left as it was";
            Log::Error("Cannot read the preference file " + path_ + " (" + error +
                       "); it is left as it is and this run saves nothing");
            return;
        case FileRead::TooLarge:
            startAfresh("larger than " + std::to_string(kMaxFileBytes >> 20) + " MiB, too large for a preference file");
            return;
        case FileRead::Read: break;
    }

    int bad = 0;
    json doc = json::parse(text, nullptr, /*allow_exceptions=*/false);
    if (doc.is_discarded()) {
        // No longer JSON (cut short, a bad byte): every entry that still reads is kept.
        const auto entries = SalvageEntries(text);
        for (const auto& [key, value] : entries)
            if (!TakeEntry(key, value)) ++bad;
        // Also reached when entries were found but TakeEntry dropped them all.
        if (values_.empty()) {
            startAfresh("damaged (not a preference file)");
            return;
        }
        Log::Error("Preference file " + path_ + " is damaged (not JSON); " + std::to_string(values_.size()) +
                   " entries could still be read");
        // Counts the broken file itself, so that even when no entry was dropped a copy is kept and
        // the next flush writes proper JSON again.
        ++bad;
    } else if (!doc.is_object() || !doc.contains("values") || !doc["values"].is_object()) {
        startAfresh("damaged (not a preference file)");
        return;
    } else {
        const json& values = doc["values"];
        for (auto it = values.begin(); it != values.end(); ++it)
            if (!TakeEntry(it.key(), it.value())) ++bad;
    }
    if (bad > 0) {
        // Copied and not moved: the original stays in place until a flush replaces it, so a crash
        // before then loses nothing.
        std::string aside = KeepDamagedCopy(/*move=*/false);
        Log::Error("Kept " + std::to_string(values_.size()) + " good entries of " + path_ + "; " +
                   (aside.empty() ? std::string("no copy of the damaged file could be kept")
                                  : "the damaged file is kept as " + aside));
        dirty_ = true;  // the next flush writes the good entries back
    }
}

// Values can still be read and set in memory; dirty_ stays set, as Flush returns before clearing
// it.
void PrefStore::StopSaving(const std::string& why) {
    saving_ = false;
    notSavingReason_ = why;
}

void PrefStore::RemoveStaleTemporaries() {
    if (path_.empty()) return;
    std::error_code ec;
    fs::path file(path_);
    fs::path dir = file.has_parent_path() ? file.parent_path() : fs::path(".");
    // Must match the names Flush makes: for "prefs.json" they look like "prefs.json.tmp.812.1".
    // The save itself is shorter than the prefix and never matches.
    const std::string prefix = file.filename().string() + ".tmp";
    // Collected first and removed after, as it is unspecified whether a directory iterator notices
    // changes made while it runs.
    std::vector<fs::path> stale;
    for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        if (name.compare(0, prefix.size(), prefix) == 0) stale.push_back(it->path());
    }
    for (const fs::path& p : stale) fs::remove(p, ec);  // a link goes itself, never its target
}

std::string PrefStore::KeepDamagedCopy(bool move) {
    std::error_code ec;
    fs::path file(path_);
    // A bare file name has an empty parent path, which could not be listed; "." stands for it.
    fs::path dir = file.has_parent_path() ? file.parent_path() : fs::path(".");
    const std::string prefix = file.filename().string() + ".damaged.";
    std::vector<unsigned long> numbers;
    for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
        std::string name = it->path().filename().string();
        if (name.size() <= prefix.size() || name.compare(0, prefix.size(), prefix) != 0) continue;
        std::string digits = name.substr(prefix.size());
        // At most nine digits, so std::stoul cannot overflow or throw; names with anything else
        // after the prefix are not counted or removed.
        if (digits.size() > 9 || digits.find_first_not_of("0123456789") != std::string::npos) continue;
        numbers.push_back(std::stoul(digits));
    }
    // Numeric order puts the oldest copy first and the highest number last. With copies 3 to 7
    // there, the new one is 8 and 3 is removed, which leaves five.
    std::sort(numbers.begin(), numbers.end());
    const unsigned long next = numbers.empty() ? 1 : numbers.back() + 1;
    // Room for the new copy: the oldest ones go.
    for (size_t i = 0; numbers.size() - i >= size_t(kMaxDamagedCopies); ++i)
        fs::remove(dir / (prefix + std::to_string(numbers[i])), ec);
    fs::path aside = dir / (prefix + std::to_string(next));
    // Errors from listing or pruning do not matter to the caller; only the move or copy below
    // decides the result.
    ec.clear();
    if (move) fs::rename(file, aside, ec);
    else fs::copy_file(file, aside, ec);
    return ec ? std::string() : aside.string();
}

// Keys are stored repaired, so they must be looked up repaired, or a key set with an ill-formed
// byte would never be found again. A valid key is used without making a copy.
std::map<std::string, PrefStore::Value>::const_iterator PrefStore::Find(const std::string& key) const {
    return IsValidUtf8(key) ? values_.find(key) : values_.find(ValidUtf8(key));
}

// Marks the store dirty even if the same value is then assigned. A new key holds int 0 until the
// caller assigns to the reference.
PrefStore::Value& PrefStore::Slot(const std::string& key) {
    dirty_ = true;
    return IsValidUtf8(key) ? values_[key] : values_[ValidUtf8(key)];
}

// A value of another type counts as absent: a stored float 2.0 gives `def`, not 2. The other
// getters follow the same rule.
int PrefStore::GetInt(const std::string& key, int def) const {
    auto it = Find(key);
    if (it == values_.end() || !std::holds_alternative<int>(it->second)) return def;
    return std::get<int>(it->second);
}

float PrefStore::GetFloat(const std::string& key, float def) const {
    auto it = Find(key);
    if (it == values_.end() || !std::holds_alternative<float>(it->second)) return def;
    return std::get<float>(it->second);
}

std::string PrefStore::GetString(const std::string& key, const std::string& def) const {
    auto it = Find(key);
    if (it == values_.end() || !std::holds_alternative<std::string>(it->second)) return def;
    return std::get<std::string>(it->second);
}

void PrefStore::SetInt(const std::string& key, int value) { Slot(key) = value; }
void PrefStore::SetFloat(const std::string& key, float value) { Slot(key) = value; }
void PrefStore::SetString(const std::string& key, const std::string& value) {
    if (IsValidUtf8(value)) Slot(key) = value;
    else Slot(key) = ValidUtf8(value);
}
void PrefStore::DeleteKey(const std::string& key) {
    auto it = Find(key);
    if (it == values_.end()) return;
    values_.erase(it);
    dirty_ = true;
}
void PrefStore::DeleteAll() {
    // Keeps an earlier unsaved change: deleting the last key and then calling this on the empty
    // map must leave the store dirty.
    dirty_ |= !values_.empty();
    values_.clear();
}

// Only the first of a run of failures is logged, even if a later one has another cause; a
// successful flush or Open rearms it.
void PrefStore::ReportFlushError(const std::string& text) {
    if (!flushFailing_) Log::Error(text);
    flushFailing_ = true;
}

// Writes whether or not dirty_ is set. Each failure leaves dirty_ as it was, so the changes still
// count as unsaved.
bool PrefStore::Flush() {
    if (path_.empty()) {
        dirty_ = false;
        return true;
    }
    if (!saving_) return false;  // said once when saving stopped
    // One entry per line, so that a damaged file still gives back every line that is whole.
    std::string text = "{\"version\": 1, \"values\": {";
    try {
        bool first = true;
        for (const auto& [key, v] : values_) {
            json value;
            // A list of one name and value pair becomes an object, here {"i": 3}, the form
            // DecodeValue expects.
            if (std::holds_alternative<int>(v)) value = {{"i", std::get<int>(v)}};
            else if (std::holds_alternative<float>(v)) {
                // JSON has no NaN or infinity; the library would write null, which DecodeValue
                // drops on the next read. The value in memory is not changed.
                float f = std::get<float>(v);
                value = {{"f", std::isfinite(f) ? f : 0.0f}};
            } else value = {{"s", std::get<std::string>(v)}};
            // Every text in the store is valid UTF-8; replacing stays as the last guard against a throw.
            text += first ? "\n" : ",\n";
            // Indent -1 keeps the entry on one line, and line breaks inside strings are escaped,
            // which SalvageEntries relies on.
            text += json(key).dump(-1, ' ', false, json::error_handler_t::replace);
            text += ": ";
            text += value.dump(-1, ' ', false, json::error_handler_t::replace);
            first = false;
        }
        text += "\n}}\n";
    } catch (const std::exception& e) {
        ReportFlushError("Cannot save preferences to " + path_ + ": " + e.what());
        return false;
    }
    // What could not be read back is not written: the save on disk stays as it was.
    if (text.size() > kMaxFileBytes) {
        ReportFlushError("Cannot save preferences to " + path_ + ": the save would be larger than " +
                         std::to_string(kMaxFileBytes >> 20) + " MiB");
        return false;
    }

    // A failure to create the folder is not checked here, as opening the temporary file then fails
    // and is reported.
    std::error_code ec;
    fs::path target(path_);
    if (target.has_parent_path()) fs::create_directories(target.parent_path(), ec);
    // A temporary file of this flush's own, created exclusively: a link or another writer's file of
    // that name is never written through.
    static unsigned serial = 0;
    std::string tmp;
    int fd = -1;
    for (int attempt = 0; attempt < 100 && fd < 0; ++attempt) {
        tmp = path_ + ".tmp." + std::to_string(::getpid()) + "." + std::to_string(++serial);
        fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
        // Only a name already taken is worth another try with the next serial; any other error
        // would come back each time.
        if (fd < 0 && errno != EEXIST) break;
    }
    if (fd < 0) {
        ReportFlushError("Cannot write preferences to " + tmp + ": " + std::strerror(errno));
        return false;
    }
    const char* data = text.data();
    size_t left = text.size();
    bool ok = true;
    // write may take only part of the data, or be interrupted by a signal before taking any, so it
    // goes on from where it stopped.
    while (left > 0) {
        ssize_t n = ::write(fd, data, left);
        if (n < 0) {
            if (errno == EINTR) continue;
            ok = false;
            break;
        }
        data += n;
        left -= size_t(n);
    }
    // The data must reach the disk before the rename, or a power cut could leave the new name on
    // an incomplete file.
    ok = ok && ::fsync(fd) == 0;
    // close comes first in the expression so that the descriptor is released even after a failed
    // write.
    ok = (::close(fd) == 0) && ok;
    if (ok && ::rename(tmp.c_str(), path_.c_str()) == 0) {
        // Sync the directory so that the rename itself survives a power cut.
        int dir = ::open(target.has_parent_path() ? target.parent_path().c_str() : ".", O_RDONLY | O_DIRECTORY);
        // Failing to open the folder is not a failed save: the rename has already put the new file
        // in place.
        if (dir >= 0) {
            ::fsync(dir);
            ::close(dir);
        }
        // The state is settled before afterFlush runs, so the callback sees a clean store and the
        // new count.
        dirty_ = false;
        ++flushCount_;
        flushFailing_ = false;
        if (afterFlush) afterFlush();
        return true;
    }
    ReportFlushError("Cannot save preferences to " + path_ + ": " + std::strerror(errno));
    ::unlink(tmp.c_str());
    return false;
}

}  // namespace engine
