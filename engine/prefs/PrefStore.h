#pragma once
// The preference store: integers, floats and strings by key, held in memory and written to a JSON
// file on Flush. A flush writes a temporary file, syncs it and renames it over the old one, so a crash
// leaves either the old or the new file, and it never throws.
//
// Reading the file at Open:
// - a damaged entry (wrong type, out of range, not a typed value, a known key of another type) is
//   dropped with a log line, every entry that reads correctly is kept, and a copy of the file is kept
//   aside; a file that is no longer JSON (cut short, a bad byte) keeps every entry that still parses on
//   its own;
// - a file that is not a preferences file at all (no entry can be read, another shape) or is larger
//   than kMaxFileBytes is moved aside and the store starts from defaults;
// - a file that exists but cannot be read (permissions, a directory, a FIFO, socket or device of that
//   name, an I/O error) is left untouched: the store works in memory but saves nothing, and every
//   Flush returns false. The file is opened without blocking, so a FIFO never hangs the start.
// A flush writes a new temporary file beside the save (created exclusively, never through a link) and
// renames it over the save; it never writes a file larger than kMaxFileBytes.
// Damaged copies are "<file>.damaged.N" with N counting up; only the newest kMaxDamagedCopies stay.
// Keys and strings are valid UTF-8 once inside the store (ill-formed bytes become U+FFFD).
#include <functional>
#include <map>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>
#include <variant>

namespace engine {

class PrefStore {
public:
    using Value = std::variant<int, float, std::string>;
    enum class Type { Int, Float, String };
    // The type a key must have, or nothing for a key of any type.
    using KeyTypes = std::function<std::optional<Type>(const std::string& key)>;
    static constexpr int kMaxDamagedCopies = 5;
    static constexpr size_t kMaxFileBytes = size_t(4) << 20;

    PrefStore() = default;
    // Reads `path` (missing file: empty store). Does not create the file.
    explicit PrefStore(std::string path, KeyTypes keyTypes = {}) : keyTypes_(std::move(keyTypes)) {
        Open(std::move(path));
    }
    // The known keys' types, checked when the file is read (set before Open).
    void SetKeyTypes(KeyTypes keyTypes) { keyTypes_ = std::move(keyTypes); }
    // False, with `why`, when `value` is not of the type its key must have.
    bool Accepts(const std::string& key, const Value& value, std::string* why = nullptr) const;
    void Open(std::string path);
    const std::string& Path() const { return path_; }
    // False when the file could not be read, or saving was stopped: nothing is saved this run, so
    // nothing is lost.
    bool Saving() const { return saving_; }
    // Why nothing is saved (empty while saving).
    const std::string& NotSavingReason() const { return notSavingReason_; }
    // This run saves nothing (another copy of the game owns the folder).
    void StopSaving(const std::string& why);
    // Keeps a copy of the file as it is on disk as a damaged copy (saved values found out of range
    // after reading); the copy's path, or "" when none could be made.
    std::string KeepCopyAside() { return KeepDamagedCopy(/*move=*/false); }
    // Removes temporary files left beside the save by a writer that was killed in a flush. Only the
    // folder's owner may do this: another writer's file may be on its way.
    void RemoveStaleTemporaries();

    int GetInt(const std::string& key, int def = 0) const;
    float GetFloat(const std::string& key, float def = 0) const;
    std::string GetString(const std::string& key, const std::string& def = "") const;
    void SetInt(const std::string& key, int value);
    void SetFloat(const std::string& key, float value);
    void SetString(const std::string& key, const std::string& value);
    bool HasKey(const std::string& key) const { return Find(key) != values_.end(); }
    void DeleteKey(const std::string& key);
    void DeleteAll();

    // Writes every value atomically; false when the file could not be written (logged once until a
    // flush succeeds again) or when the store is not saving.
    bool Flush();
    // True when values changed since the last flush.
    bool Dirty() const { return dirty_; }
    // How many flushes have written the file (the browser copies the saves to its storage after each).
    unsigned FlushCount() const { return flushCount_; }
    // Called after each flush that wrote the file: what a kill at that moment leaves on disk (tests).
    std::function<void()> afterFlush;
    const std::map<std::string, Value>& Values() const { return values_; }

private:
    std::map<std::string, Value>::const_iterator Find(const std::string& key) const;
    Value& Slot(const std::string& key);
    // Moves (or copies) the file to a new damaged copy; the copy's path, or "" when that failed.
    std::string KeepDamagedCopy(bool move);
    void ReportFlushError(const std::string& text);
    // Decodes and checks one entry of the file; false (logged) when it is dropped.
    bool TakeEntry(const std::string& key, const nlohmann::json& value);

    KeyTypes keyTypes_;
    std::string path_;
    std::string notSavingReason_;
    std::map<std::string, Value> values_;
    bool dirty_ = false;
    unsigned flushCount_ = 0;
    bool saving_ = true;
    bool flushFailing_ = false;
};

}  // namespace engine
