#include "engine/prefs/PrefStore.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "engine/core/Log.h"

namespace engine {

namespace fs = std::filesystem;
using nlohmann::json;

// The file holds {"version": 1, "values": {"key": {"i": 3} | {"f": 1.5} | {"s": "text"}}}, so that a
// value keeps its type across a save.
void PrefStore::Open(std::string path) {
    path_ = std::move(path);
    values_.clear();
    dirty_ = false;
    std::error_code ec;
    if (path_.empty() || !fs::exists(path_, ec)) return;
    std::ifstream in(path_, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    try {
        json doc = json::parse(text.str());
        const json& values = doc.at("values");
        for (auto it = values.begin(); it != values.end(); ++it) {
            const json& v = it.value();
            if (v.contains("i")) values_[it.key()] = v.at("i").get<int>();
            else if (v.contains("f")) values_[it.key()] = v.at("f").get<float>();
            else if (v.contains("s")) values_[it.key()] = v.at("s").get<std::string>();
            else throw std::runtime_error("value without a type");
        }
    } catch (const std::exception& e) {
        values_.clear();
        std::string aside = path_ + ".damaged";
        fs::rename(path_, aside, ec);
        Log::Error("Preference file " + path_ + " is damaged (" + e.what() + "); moved to " + aside +
                   ", starting from defaults");
    }
}

int PrefStore::GetInt(const std::string& key, int def) const {
    auto it = values_.find(key);
    if (it == values_.end() || !std::holds_alternative<int>(it->second)) return def;
    return std::get<int>(it->second);
}

float PrefStore::GetFloat(const std::string& key, float def) const {
    auto it = values_.find(key);
    if (it == values_.end() || !std::holds_alternative<float>(it->second)) return def;
    return std::get<float>(it->second);
}

std::string PrefStore::GetString(const std::string& key, const std::string& def) const {
    auto it = values_.find(key);
    if (it == values_.end() || !std::holds_alternative<std::string>(it->second)) return def;
    return std::get<std::string>(it->second);
}

void PrefStore::SetInt(const std::string& key, int value) { values_[key] = value; dirty_ = true; }
void PrefStore::SetFloat(const std::string& key, float value) { values_[key] = value; dirty_ = true; }
void PrefStore::SetString(const std::string& key, const std::string& value) { values_[key] = value; dirty_ = true; }
void PrefStore::DeleteKey(const std::string& key) { dirty_ |= values_.erase(key) != 0; }
void PrefStore::DeleteAll() { dirty_ |= !values_.empty(); values_.clear(); }

bool PrefStore::Flush() {
    if (path_.empty()) { dirty_ = false; return true; }
    json values = json::object();
    for (const auto& [key, v] : values_) {
        if (std::holds_alternative<int>(v)) values[key] = {{"i", std::get<int>(v)}};
        else if (std::holds_alternative<float>(v)) {
            float f = std::get<float>(v);
            values[key] = {{"f", std::isfinite(f) ? f : 0.0f}};
        } else values[key] = {{"s", std::get<std::string>(v)}};
    }
    std::string text = json{{"version", 1}, {"values", values}}.dump(1);
    text += '\n';

    std::error_code ec;
    fs::path target(path_);
    if (target.has_parent_path()) fs::create_directories(target.parent_path(), ec);
    std::string tmp = path_ + ".tmp";
    int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) {
        Log::Error("Cannot write preferences to " + tmp + ": " + std::strerror(errno));
        return false;
    }
    const char* data = text.data();
    size_t left = text.size();
    bool ok = true;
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
    ok = ok && ::fsync(fd) == 0;
    ok = (::close(fd) == 0) && ok;
    if (ok && ::rename(tmp.c_str(), path_.c_str()) == 0) {
        // Sync the directory so that the rename itself survives a power cut.
        int dir = ::open(target.has_parent_path() ? target.parent_path().c_str() : ".", O_RDONLY | O_DIRECTORY);
        if (dir >= 0) { ::fsync(dir); ::close(dir); }
        dirty_ = false;
        ++flushCount_;
        return true;
    }
    Log::Error("Cannot save preferences to " + path_ + ": " + std::strerror(errno));
    ::unlink(tmp.c_str());
    return false;
}

}  // namespace engine
