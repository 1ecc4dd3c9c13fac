#pragma once
// Scripted touches for tests and bots: JSON lines, each {"t": seconds, "type": ..., ...}.
//   {"t":1.0,"type":"down","x":270,"y":200}   {"t":1.1,"type":"move","x":300,"y":400}
//   {"t":1.2,"type":"up","x":300,"y":400}     {"t":2,"type":"tap","x":270,"y":480}
//   {"t":3,"type":"swipe","x":270,"y":200,"x2":270,"y2":500,"duration":0.1}   {"t":4,"type":"back"}
// Coordinates are virtual screen pixels (540 x 960, origin bottom left). Times run from 0 to kMaxTime
// seconds and durations from 0 to kMaxDuration; a line beyond them is a bad line.
#include <optional>
#include <string>
#include <vector>

#include "engine/input/Input.h"

namespace engine {

class InputScript {
public:
    static constexpr double kMaxTime = 1e6;      // about eleven days of game time
    static constexpr double kMaxDuration = 60;  // a swipe of a minute is about 3,750 moves
    struct Timed {
        double t;
        RawTouchEvent event;
    };
    // Parses the script; on a bad line returns nothing and sets `error` to a message with its number.
    static std::optional<InputScript> Parse(const std::string& text, std::string& error);
    static std::optional<InputScript> Load(const std::string& path, std::string& error);

    // Feeds every event due by `time` into `input`.
    void FeedUntil(double time, Input& input);
    bool Finished() const { return next_ >= events_.size(); }
    const std::vector<Timed>& Events() const { return events_; }

private:
    std::vector<Timed> events_;
    size_t next_ = 0;
};

}  // namespace engine
