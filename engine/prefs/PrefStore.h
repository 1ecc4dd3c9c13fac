#pragma once
// The preference store: integers, floats and strings by key, held in memory and written to a JSON
// file on Flush. A flush writes a temporary file, syncs it and renames it over the old one, so a crash
// leaves either the old or the new file, and it never throws.
//
// Reading the file at Open:
// - a damaged entry (wrong type, out of range, not a typed value) is dropped with a log line, every
//   entry that reads correctly is kept, and a copy of the file is kept aside;
// - a file that is not a preferences file at all (not JSON, cut short, another shape) is moved aside
//   and the store starts from defaults;
// - a file that exists but cannot be read (permissions, a directory of that name, an I/O error) is left
//   untouched: the store works in memory but saves nothing, and every Flush returns false.
// Damaged copies are "<file>.damaged.N" with N counting up; only the newest kMaxDamagedCopies stay.
// Keys and strings are valid UTF-8 once inside the store (ill-formed bytes become U+FFFD).
#include <map>
#include <string>
#include <variant>

namespace engine {

class PrefStore {
public:
    using Value = std::variant<int, float, std::string>;
    static constexpr int kMaxDamagedCopies = 5;

    PrefStore() = default;
    // Reads `path` (missing file: empty store). Does not create the file.
    explicit PrefStore(std::string path) { Open(std::move(path)); }
    void Open(std::string path);
    const std::string& Path() const { return path_; }
    // False when the file could not be read: nothing is saved this run, so nothing is lost.
    bool Saving() const { return saving_; }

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
    const std::map<std::string, Value>& Values() const { return values_; }

private:
    std::map<std::string, Value>::const_iterator Find(const std::string& key) const;
    Value& Slot(const std::string& key);
    // Moves (or copies) the file to a new damaged copy; the copy's path, or "" when that failed.
    std::string KeepDamagedCopy(bool move);
    void ReportFlushError(const std::string& text);

    std::string path_;
    std::map<std::string, Value> values_;
    bool dirty_ = false;
    unsigned flushCount_ = 0;
    bool saving_ = true;
    bool flushFailing_ = false;
};

}  // namespace engine
