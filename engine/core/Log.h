#pragma once
// The game's diagnostic log: debug, info, warning and error lines to stderr and to a log file.
//
// Debug lines are off unless the environment variable RUNCHASE_LOG_DEBUG is set to 1 (or SetDebug is
// called). Write them with RUNCHASE_LOG_DEBUG(expression): when debug is off the expression is not
// evaluated at all, so a per-tick line formats and allocates nothing.
//
// The log file is rotated: when it grows past its bound (kDefaultMaxFileBytes unless SetFile is given
// another) it is renamed to "<file>.1", replacing the one before, and a fresh file is started.
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// Off is only for SetStderrLevel: no line reaches stderr.
enum class LogLevel { Debug = 0, Info = 1, Warning = 2, Error = 3, Off = 4 };

class Log {
public:
    static constexpr size_t kDefaultMaxFileBytes = 512 * 1024;

    static void Debug(std::string_view text) {
        if (DebugEnabled()) Write(LogLevel::Debug, text);
    }
    static void Info(std::string_view text) { Write(LogLevel::Info, text); }
    static void Warning(std::string_view text) { Write(LogLevel::Warning, text); }
    static void Error(std::string_view text) { Write(LogLevel::Error, text); }
    static void Write(LogLevel level, std::string_view text);

    // Whether debug lines are written; a plain read, cheap enough for every tick.
    static bool DebugEnabled() { return debugEnabled_; }
    static void SetDebug(bool on) { debugEnabled_ = on; }

    // Also append every line to this file (empty path: stderr only), rotated at `maxBytes`.
    static void SetFile(const std::string& path, size_t maxBytes = kDefaultMaxFileBytes);
    // Lines below this level are not written to stderr (they still reach the file and captures).
    static void SetStderrLevel(LogLevel level);
    // Tests capture the lines written while a capture is open.
    static void BeginCapture();
    static std::vector<std::string> EndCapture();
    // Lines captured so far (capture stays open).
    static const std::vector<std::string>& Captured();

private:
    static bool debugEnabled_;
};

}  // namespace engine

// Writes a debug line; `text` (anything a std::string_view takes) is evaluated only when debug is on.
#define RUNCHASE_LOG_DEBUG(text)                                                                    \
    do {                                                                                            \
        if (::engine::Log::DebugEnabled()) ::engine::Log::Write(::engine::LogLevel::Debug, (text)); \
    } while (0)
