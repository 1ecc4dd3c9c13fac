/*
 * Turns each event into a JSON object stamped with the clock's time, writes it as a line to the
 * chosen output, then hands it to the listener. A write error goes through Fail, which drops the
 * output for good but leaves the listener working.
 */
#include "engine/core/EventLog.h"

#include <cerrno>
#include <cmath>
#include <cstring>

#include "engine/core/Log.h"

namespace engine {

EventLog::EventLog(const std::string& path, std::function<double()> clock) : path_(path), clock_(std::move(clock)) {
    if (path.empty()) return;
    if (path == "-") {
        out_ = stdout;
        return;
    }
    out_ = std::fopen(path.c_str(), "w");
    ownsFile_ = out_ != nullptr;
    if (!out_) {
        failed_ = true;
        Log::Error("Cannot open the event log " + path + ": " + std::strerror(errno));
    }
}

EventLog::~EventLog() { Close(); }

void EventLog::Fail(const std::string& why) {
    if (!failed_)
        Log::Error("Cannot write the event log " + (path_ == "-" ? std::string("to stdout") : path_) + ": " + why);
    failed_ = true;
    if (ownsFile_) std::fclose(out_);
    ownsFile_ = false;
    out_ = nullptr;
}

bool EventLog::Close() {
    if (out_) {
        if (std::fflush(out_) != 0) Fail(std::strerror(errno));
        else if (ownsFile_ && std::fclose(out_) != 0) {
            // fclose gives up the stream even when it fails, so Fail must not close it again.
            ownsFile_ = false;
            Fail(std::strerror(errno));
        }
        ownsFile_ = false;
        out_ = nullptr;
    }
    return !failed_;
}

void EventLog::Emit(const char* name, const nlohmann::json& fields) {
    if (!Enabled()) return;
    nlohmann::json line = nlohmann::json::object();
    // Game time rounded to the millisecond keeps logs readable and identical between runs.
    line["t"] = std::round(clock_() * 1000.0) / 1000.0;
    line["event"] = name;
    // Fields are copied last, so one named "t" or "event" replaces the standard value.
    if (fields.is_object())
        for (auto it = fields.begin(); it != fields.end(); ++it) line[it.key()] = it.value();
    if (out_) {
        // Invalid UTF-8 is replaced; the default handler would throw.
        std::string text = line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
        text += '\n';
        if (std::fwrite(text.data(), 1, text.size(), out_) != text.size() || std::fflush(out_) != 0)
            Fail(std::strerror(errno));
    }
    if (listener_) listener_(line);
}

}  // namespace engine
