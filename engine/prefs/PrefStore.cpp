/*
 * Loads typed values from a JSON file into an ordered map in memory and writes the whole map back
 * on request. Open comes first: it resets the store, reads the file, decodes each entry and
 * settles whether saving is allowed. After that the getters look entries up through Find and the
 * setters write through Slot, which both repair a key's UTF-8 in the same way, so one key leads to
 * one entry. Changes only mark the store dirty until Flush replaces the file. No lock guards any
 * of this, so calls from several threads must be kept apart by the caller.
 */
#include "engine/prefs/PrefStore.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cfloat>
#include <climits>
#include <cmath>
#include <cstring>
#include <algorithm>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Utf8.h"

namespace engine {

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

// Missing and Unreadable stay apart because Open lets a missing file be created by a later flush,
// but turns saving off for an unreadable one.
enum class ReadResult { Missing, Read, Unreadable };

// The whole file; `error` says why it could not be read.
ReadResult ReadWholeFile(const std::string& path, std::string& text, std::string& error) {
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        if (errno == ENOENT) return ReadResult::Missing;
        error = std::strerror(errno);
        return ReadResult::Unreadable;
    }
    // Zeroed so that the directory test below reads a defined mode even when fstat itself fails.
    struct stat st {};
    // Opening a directory for reading succeeds on POSIX, so it has to be caught here.
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        error = S_ISDIR(st.st_mode) ? "it is a directory" : "it is not a regular file";
        ::close(fd);
        return ReadResult::Unreadable;
    }
    char buffer[65536];
    for (;;) {
        ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n == 0) break;
        if (n < 0) {
            if (errno == EINTR) continue;
            error = std::strerror(errno);
            ::close(fd);
            return ReadResult::Unreadable;
        }
        text.append(buffer, size_t(n));
    }
    ::close(fd);
    return ReadResult::Read;
}

// One saved value, {"i": int} | {"f": float} | {"s": "text"}; false with `why` for anything else.
bool DecodeValue(const json& v, PrefStore::Value& out, std::string& why) {
    // Exactly one member is required, which makes begin() below valid and the type unambiguous:
    // {"i": 1, "f": 2} is refused.
    if (!v.is_object() || v.size() != 1) {
        why = "not a typed value";
        return false;
    }
    const std::string& type = v.begin().key();
    const json& x = v.begin().value();
    if (type == "i") {
        // The parser stores non-negative integers as unsigned, and is_number_integer is true for
        // those too, so this test comes first. 3000000000 is above INT_MAX and falls through to
        // "integer out of range"; -5 takes the signed branch; 3.0 is "not an integer".
        if (x.is_number_unsigned()) {
            if (x.get<uint64_t>() <= uint64_t(INT_MAX)) { out = int(x.get<uint64_t>()); return true; }
        } else if (x.is_number_integer()) {
            int64_t i = x.get<int64_t>();
            if (i >= INT_MIN && i <= INT_MAX) { out = int(i); return true; }
        } else {
            why = "not an integer";
            return false;
        }
        why = "integer out of range";
        return false;
    }
    if (type == "f") {
        // Whole numbers pass as well, so {"f": 2} loads as 2.0.
        if (!x.is_number()) {
            why = "not a number";
            return false;
        }
        double d = x.get<double>();
        // Checked before narrowing, because converting a double beyond float's range is undefined.
        // 1e39 is refused, as FLT_MAX is about 3.4e38.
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

// The file holds {"version": 1, "values": {"key": {"i": 3} | {"f": 1.5} | {"s": "text"}}}, so that a
// value keeps its type across a save.
void PrefStore::Open(std::string path) {
    // A second Open drops unsaved changes of the first without flushing them; only flushCount_
    // carries on.
    path_ = std::move(path);
    values_.clear();
    dirty_ = false;
    saving_ = true;
    flushFailing_ = false;
    // With no path the store lives in memory only, and Flush reports success without writing.
    if (path_.empty()) return;

    std::string text, error;
    switch (ReadWholeFile(path_, text, error)) {
        case ReadResult::Missing: return;
        case ReadResult::Unreadable:
            saving_ = false;
            Log::Error("Cannot read the preference file " + path_ + " (" + error +
                       "); it is left as it is and this run saves nothing");
            return;
        case ReadResult::Read: break;
    }

    json doc = json::parse(text, nullptr, /*allow_exceptions=*/false);
    // The object test comes before doc["values"], which would throw on an array or a number. The
    // version is not looked at.
    if (doc.is_discarded() || !doc.is_object() || !doc.contains("values") || !doc["values"].is_object()) {
        std::string aside = KeepDamagedCopy(/*move=*/true);
        Log::Error("Preference file " + path_ + " is damaged (not a preference file); " +
                   (aside.empty() ? std::string("it could not be moved aside") : "moved to " + aside) +
                   ", starting from defaults");
        return;
    }
    int bad = 0;
    const json& values = doc["values"];
    for (auto it = values.begin(); it != values.end(); ++it) {
        Value v;
        std::string why;
        if (DecodeValue(it.value(), v, why)) {
            // The parser rejects ill-formed UTF-8, so file keys need no repair here. Going round
            // Slot also keeps loading from marking the store dirty.
            values_[it.key()] = std::move(v);
        } else {
            ++bad;
            Log::Error("Preference file " + path_ + " is damaged: dropped \"" + it.key() + "\" (" + why + ")");
        }
    }
    if (bad > 0) {
        // Copied, not moved: the original stays in place until a flush renames its replacement
        // over it.
        std::string aside = KeepDamagedCopy(/*move=*/false);
        Log::Error("Kept " + std::to_string(values_.size()) + " good entries of " + path_ + "; " +
                   (aside.empty() ? std::string("no copy of the damaged file could be kept")
                                  : "the damaged file is kept as " + aside));
        dirty_ = true;  // the next flush writes the good entries back
    }
}

// Numbers already in use are read from the directory. With copies 3 to 7 and a limit of 5, the new
// one becomes 8 and 3 is removed, leaving 4 to 8.
std::string PrefStore::KeepDamagedCopy(bool move) {
    std::error_code ec;
    fs::path file(path_);
    // A bare file name has no parent, and an empty path cannot be listed.
    fs::path dir = file.has_parent_path() ? file.parent_path() : fs::path(".");
    const std::string prefix = file.filename().string() + ".damaged.";
    std::vector<unsigned long> numbers;
    for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
        std::string name = it->path().filename().string();
        if (name.size() <= prefix.size() || name.compare(0, prefix.size(), prefix) != 0) continue;
        std::string digits = name.substr(prefix.size());
        // Nine digits fit even a 32-bit unsigned long, so stoul cannot throw; the length test
        // above ensures there is at least one.
        if (digits.size() > 9 || digits.find_first_not_of("0123456789") != std::string::npos) continue;
        numbers.push_back(std::stoul(digits));
    }
    // Sorted as numbers, since as text 10 would come before 9.
    std::sort(numbers.begin(), numbers.end());
    const unsigned long next = numbers.empty() ? 1 : numbers.back() + 1;
    // Room for the new copy: the oldest ones go.
    for (size_t i = 0; numbers.size() - i >= size_t(kMaxDamagedCopies); ++i)
        fs::remove(dir / (prefix + std::to_string(numbers[i])), ec);
    fs::path aside = dir / (prefix + std::to_string(next));
    // Trouble listing or removing old copies does not count; the result tells only of the move or
    // copy.
    ec.clear();
    if (move) fs::rename(file, aside, ec);
    else fs::copy_file(file, aside, ec);
    return ec ? std::string() : aside.string();
}

std::map<std::string, PrefStore::Value>::const_iterator PrefStore::Find(const std::string& key) const {
    return IsValidUtf8(key) ? values_.find(key) : values_.find(ValidUtf8(key));
}

// Creates the entry (as int 0) when the key is new, so callers must assign to it at once. Setting
// an equal value still marks the store dirty.
PrefStore::Value& PrefStore::Slot(const std::string& key) {
    dirty_ = true;
    return IsValidUtf8(key) ? values_[key] : values_[ValidUtf8(key)];
}

// The stored type must match exactly, here and in the other getters: a value saved with SetInt
// gives GetFloat its default, not a converted number.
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

// Assignment replaces the type along with the value, so SetInt over a string makes GetString
// return its default.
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
// Or-ed in, so that clearing an already empty store does not forget an earlier unsaved deletion.
void PrefStore::DeleteAll() { dirty_ |= !values_.empty(); values_.clear(); }

void PrefStore::ReportFlushError(const std::string& text) {
    if (!flushFailing_) Log::Error(text);
    flushFailing_ = true;
}

// Writes whether or not anything changed; callers wanting to skip idle writes check Dirty first.
bool PrefStore::Flush() {
    if (path_.empty()) { dirty_ = false; return true; }
    if (!saving_) return false;  // said once when the file could not be read
    std::string text;
    try {
        // Starts as an object because a default json is null, and an empty store saved that way
        // would count as damaged at the next Open.
        json values = json::object();
        for (const auto& [key, v] : values_) {
            if (std::holds_alternative<int>(v)) values[key] = {{"i", std::get<int>(v)}};
            else if (std::holds_alternative<float>(v)) {
                float f = std::get<float>(v);
                // JSON has no NaN or infinity; they would be written as null and dropped on
                // loading. The value in memory stays as it was.
                values[key] = {{"f", std::isfinite(f) ? f : 0.0f}};
            } else values[key] = {{"s", std::get<std::string>(v)}};
        }
        // Every text in the store is valid UTF-8; replacing stays as the last guard against a throw.
        text = json{{"version", 1}, {"values", values}}.dump(1, ' ', false, json::error_handler_t::replace);
        text += '\n';
    } catch (const std::exception& e) {
        ReportFlushError("Cannot save preferences to " + path_ + ": " + e.what());
        return false;
    }

    std::error_code ec;
    fs::path target(path_);
    // A failure here is not checked, as opening the temporary file then fails and is reported.
    if (target.has_parent_path()) fs::create_directories(target.parent_path(), ec);
    // Beside the target, so the rename stays within one file system and replaces the file in one
    // step.
    std::string tmp = path_ + ".tmp";
    int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) {
        ReportFlushError("Cannot write preferences to " + tmp + ": " + std::strerror(errno));
        return false;
    }
    const char* data = text.data();
    size_t left = text.size();
    bool ok = true;
    // A write may take only part of the data, so the rest is offered again.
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
    // Synced before the rename; otherwise a power cut could leave the final name on incomplete
    // contents.
    ok = ok && ::fsync(fd) == 0;
    // The close stands first in the expression so that it runs even after a failed write.
    ok = (::close(fd) == 0) && ok;
    if (ok && ::rename(tmp.c_str(), path_.c_str()) == 0) {
        // Sync the directory so that the rename itself survives a power cut.
        int dir = ::open(target.has_parent_path() ? target.parent_path().c_str() : ".", O_RDONLY | O_DIRECTORY);
        if (dir >= 0) { ::fsync(dir); ::close(dir); }
        // Cleared only once the new file is in place, so after a failure Dirty still reports the
        // unsaved changes.
        dirty_ = false;
        ++flushCount_;
        flushFailing_ = false;
        return true;
    }
    ReportFlushError("Cannot save preferences to " + path_ + ": " + std::strerror(errno));
    ::unlink(tmp.c_str());
    return false;
}

}  // namespace engine
