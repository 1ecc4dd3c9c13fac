#pragma once
// The preference store: integers, floats and strings by key, held in memory and written to a JSON
// file on Flush. A flush writes a temporary file, syncs it and renames it over the old one, so a crash
// leaves either the old or the new file. A damaged file is moved aside and the store starts empty.
#include <map>
#include <string>
#include <variant>

namespace engine {

class PrefStore {
public:
    using Value = std::variant<int, float, std::string>;

    PrefStore() = default;
    // Reads `path` (missing file: empty store). Does not create the file.
    explicit PrefStore(std::string path) { Open(std::move(path)); }
    void Open(std::string path);
    const std::string& Path() const { return path_; }

    int GetInt(const std::string& key, int def = 0) const;
    float GetFloat(const std::string& key, float def = 0) const;
    std::string GetString(const std::string& key, const std::string& def = "") const;
    void SetInt(const std::string& key, int value);
    void SetFloat(const std::string& key, float value);
    void SetString(const std::string& key, const std::string& value);
    bool HasKey(const std::string& key) const { return values_.count(key) != 0; }
    void DeleteKey(const std::string& key);
    void DeleteAll();

    // Writes every value atomically; false (and a log line) when the file could not be written.
    bool Flush();
    // True when values changed since the last flush.
    bool Dirty() const { return dirty_; }
    // How many flushes have written the file (the browser copies the saves to its storage after each).
    unsigned FlushCount() const { return flushCount_; }
    const std::map<std::string, Value>& Values() const { return values_; }

private:
    std::string path_;
    std::map<std::string, Value> values_;
    bool dirty_ = false;
    unsigned flushCount_ = 0;
};

}  // namespace engine
