#include "engine/core/EventLog.h"

#include <cmath>

#include "engine/core/Log.h"

namespace engine {

EventLog::EventLog(const std::string& path, std::function<double()> clock) : clock_(std::move(clock)) {
    if (path.empty()) return;
    if (path == "-") {
        out_ = stdout;
        return;
    }
    out_ = std::fopen(path.c_str(), "w");
    ownsFile_ = out_ != nullptr;
    if (!out_) Log::Error("Cannot open the event log " + path);
}

EventLog::~EventLog() {
    if (ownsFile_) std::fclose(out_);
    else if (out_) std::fflush(out_);
}

void EventLog::Emit(const char* name, const nlohmann::json& fields) {
    if (!Enabled()) return;
    nlohmann::json line = nlohmann::json::object();
    // Game time rounded to the millisecond keeps logs readable and identical between runs.
    line["t"] = std::round(clock_() * 1000.0) / 1000.0;
    line["event"] = name;
    if (fields.is_object())
        for (auto it = fields.begin(); it != fields.end(); ++it) line[it.key()] = it.value();
    if (out_) {
        std::string text = line.dump();
        std::fputs(text.c_str(), out_);
        std::fputc('\n', out_);
    }
    if (listener_) listener_(line);
}

}  // namespace engine
