#include "engine/core/Log.h"

#include <cstdio>
#include <mutex>

namespace engine {

namespace {
struct LogState {
    std::mutex mutex;
    FILE* file = nullptr;
    LogLevel stderrLevel = LogLevel::Info;
    bool capturing = false;
    std::vector<std::string> captured;
};
LogState& State() {
    static LogState state;
    return state;
}
const char* LevelName(LogLevel level) {
    switch (level) {
        case LogLevel::Info: return "info";
        case LogLevel::Warning: return "warning";
        case LogLevel::Error: return "error";
    }
    return "info";
}
}  // namespace

void Log::Write(LogLevel level, std::string_view text) {
    LogState& s = State();
    std::lock_guard lock(s.mutex);
    if (level >= s.stderrLevel)
        std::fprintf(stderr, "[%s] %.*s\n", LevelName(level), int(text.size()), text.data());
    if (s.file) {
        std::fprintf(s.file, "[%s] %.*s\n", LevelName(level), int(text.size()), text.data());
        std::fflush(s.file);
    }
    if (s.capturing) s.captured.emplace_back(text);
}

void Log::SetFile(const std::string& path) {
    LogState& s = State();
    std::lock_guard lock(s.mutex);
    if (s.file) std::fclose(s.file);
    s.file = path.empty() ? nullptr : std::fopen(path.c_str(), "a");
}

void Log::SetStderrLevel(LogLevel level) {
    std::lock_guard lock(State().mutex);
    State().stderrLevel = level;
}

void Log::BeginCapture() {
    std::lock_guard lock(State().mutex);
    State().capturing = true;
    State().captured.clear();
}

std::vector<std::string> Log::EndCapture() {
    std::lock_guard lock(State().mutex);
    State().capturing = false;
    return std::move(State().captured);
}

const std::vector<std::string>& Log::Captured() { return State().captured; }

}  // namespace engine
