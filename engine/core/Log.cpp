#include "engine/core/Log.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>

namespace engine {

namespace {
bool DebugFromEnvironment() {
    const char* v = std::getenv("RUNCHASE_LOG_DEBUG");
    return v && std::strcmp(v, "1") == 0;
}

struct LogState {
    std::mutex mutex;
    FILE* file = nullptr;
    std::string path;
    size_t maxBytes = Log::kDefaultMaxFileBytes;
    size_t fileBytes = 0;  // size of the current file
    LogLevel stderrLevel = LogLevel::Info;
    bool capturing = false;
    std::vector<std::string> captured;
};
LogState& State() {
    // Built on first use, so logging also works while other globals are still being initialised.
    static LogState state;
    return state;
}
const char* LevelName(LogLevel level) {
    switch (level) {
        case LogLevel::Debug: return "debug";
        case LogLevel::Info: return "info";
        case LogLevel::Warning: return "warning";
        case LogLevel::Error: return "error";
        case LogLevel::Off: break;
    }
    return "info";
}

// The log is appended to, never through a link, and only when it is a regular file: a FIFO or a
// device in its place is refused at once (said on stderr) rather than waited on.
void OpenFile(LogState& s) {
    s.file = nullptr;
    s.fileBytes = 0;
    int fd =
        ::open(s.path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, 0644);
    struct stat st {};
    if (fd >= 0 && (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode))) {
        ::close(fd);
        fd = -1;
        errno = EINVAL;
    }
    if (fd < 0) {
        const char* why = errno == ELOOP                      ? "it is a link"
                          : errno == EINVAL || errno == ENXIO ? "it is not a regular file"
                                                              : std::strerror(errno);
        std::fprintf(stderr, "[warning] Cannot write the log file %s (%s); logging to stderr only\n", s.path.c_str(),
                     why);
        return;
    }
    s.file = ::fdopen(fd, "a");
    if (!s.file) {
        ::close(fd);
        return;
    }
    if (s.file && std::fseek(s.file, 0, SEEK_END) == 0) {
        long at = std::ftell(s.file);
        if (at > 0) s.fileBytes = size_t(at);
    }
}

// Starts a fresh file once the current one is past its bound; the one before is kept as "<file>.1".
void RotateIfFull(LogState& s) {
    // Runs after a line is written, so a file may pass its bound by that line: with a bound of
    // 1000, a 30-byte line added to 990 bytes makes 1020, and the next line starts the new file.
    if (!s.file || s.fileBytes < s.maxBytes) return;
    std::fclose(s.file);
    std::rename(s.path.c_str(), (s.path + ".1").c_str());
    OpenFile(s);
}
}  // namespace

bool Log::debugEnabled_ = DebugFromEnvironment();

void Log::Write(LogLevel level, std::string_view text) {
    LogState& s = State();
    std::lock_guard lock(s.mutex);
    // Debug lines reach stderr whenever debug is on; other levels follow the stderr level.
    if (s.stderrLevel != LogLevel::Off && (level >= s.stderrLevel || level == LogLevel::Debug))
        std::fprintf(stderr, "[%s] %.*s\n", LevelName(level), int(text.size()), text.data());
    if (s.file) {
        int n = std::fprintf(s.file, "[%s] %.*s\n", LevelName(level), int(text.size()), text.data());
        std::fflush(s.file);
        // fprintf returns the bytes written, or a negative number on failure, which must not reach
        // the unsigned total.
        if (n > 0) s.fileBytes += size_t(n);
        RotateIfFull(s);
    }
    // Captured text has no level prefix.
    if (s.capturing) s.captured.emplace_back(text);
}

void Log::SetFile(const std::string& path, size_t maxBytes) {
    LogState& s = State();
    std::lock_guard lock(s.mutex);
    if (s.file) std::fclose(s.file);
    // Cleared before the early return, so an empty path turns file output off.
    s.file = nullptr;
    s.path = path;
    s.maxBytes = maxBytes;
    if (path.empty()) return;
    OpenFile(s);
    // A file already full from an earlier run is rotated at once.
    RotateIfFull(s);
}

void Log::SetStderrLevel(LogLevel level) {
    std::lock_guard lock(State().mutex);
    State().stderrLevel = level;
}

void Log::BeginCapture() {
    std::lock_guard lock(State().mutex);
    State().capturing = true;
    // Drops lines left from a capture that was not collected, and resets the list that EndCapture
    // moved from.
    State().captured.clear();
}

std::vector<std::string> Log::EndCapture() {
    std::lock_guard lock(State().mutex);
    State().capturing = false;
    return std::move(State().captured);
}

const std::vector<std::string>& Log::Captured() { return State().captured; }

}  // namespace engine
