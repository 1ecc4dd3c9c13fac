#pragma once
// The game's flight recorder: one JSON object per line, each with "t" (game seconds) and "event".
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

private:
    FILE* out_ = nullptr;
    bool ownsFile_ = false;
    std::function<double()> clock_;
    std::function<void(const nlohmann::json&)> listener_;
};

}  // namespace engine
