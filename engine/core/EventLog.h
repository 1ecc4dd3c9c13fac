#pragma once
// The game's flight recorder: one JSON object per line, each with "t" (game seconds) and "event".
// Each line is written and flushed whole as it happens, so a killed run keeps every line before the
// kill. Every write is checked: the first failure (an unopenable path, a full disk) is logged once,
// nothing more is written to the file, and Failed() tells the caller, who must not report success.
#include <cstdio>
#include <functional>
#include <string>

#include <nlohmann/json.hpp>

namespace engine {

class EventLog {
public:
    // path: "" writes nothing, "-" writes to stdout, else a file (truncated).
    explicit EventLog(const std::string& path, std::function<double()> clock);
    ~EventLog();
    EventLog(const EventLog&) = delete;
    EventLog& operator=(const EventLog&) = delete;

    bool Enabled() const { return out_ != nullptr || listener_ != nullptr; }
    // Writes {"t": now, "event": name, ...fields}.
    void Emit(const char* name, const nlohmann::json& fields = nlohmann::json::object());
    // Tests and bots see every event as it is written.
    void SetListener(std::function<void(const nlohmann::json&)> listener) { listener_ = std::move(listener); }
    // Flushes and closes the file; false when it or any earlier write failed.
    bool Close();
    // True when events were asked for but some could not be written.
    bool Failed() const { return failed_; }
    const std::string& Path() const { return path_; }

private:
    void Fail(const std::string& why);

    std::string path_;
    FILE* out_ = nullptr;
    bool ownsFile_ = false;
    bool failed_ = false;
    std::function<double()> clock_;
    std::function<void(const nlohmann::json&)> listener_;
};

}  // namespace engine
