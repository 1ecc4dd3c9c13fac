#pragma once
// The game's diagnostic log: info, warning and error lines to stderr and to a log file.
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class LogLevel { Info = 0, Warning = 1, Error = 2 };

class Log {
public:
    static void Info(std::string_view text) { Write(LogLevel::Info, text); }
    static void Warning(std::string_view text) { Write(LogLevel::Warning, text); }
    static void Error(std::string_view text) { Write(LogLevel::Error, text); }
    static void Write(LogLevel level, std::string_view text);

    // Also append every line to this file (empty path: stderr only).
    static void SetFile(const std::string& path);
    // Lines below this level are not written to stderr (they still reach the file and captures).
    static void SetStderrLevel(LogLevel level);
    // Tests capture the lines written while a capture is open.
    static void BeginCapture();
    static std::vector<std::string> EndCapture();
    // Lines captured so far (capture stays open).
    static const std::vector<std::string>& Captured();
};

}  // namespace engine
