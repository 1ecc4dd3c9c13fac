#pragma once
// Scripted touches for tests and bots: JSON lines, each {"t": seconds, "type": ..., ...}.
//   {"t":1.0,"type":"down","x":270,"y":200}   {"t":1.1,"type":"move","x":300,"y":400}
//   {"t":1.2,"type":"up","x":300,"y":400}     {"t":2,"type":"tap","x":270,"y":480}
//   {"t":3,"type":"swipe","x":270,"y":200,"x2":270,"y2":500,"duration":0.1}   {"t":4,"type":"back"}
// Coordinates are virtual screen pixels (540 x 960, origin bottom left). Times run from 0 to kMaxTime
// seconds and durations from 0 to kMaxDuration; a line beyond them is a bad line.
//
// A tap is a down and an up; a swipe is a down, a move every 16 ms along the line and an up. The
// script keeps one entry per line and makes each touch as it is replayed, so memory grows with the
// script's lines, never with the moves its swipes stand for. Touches come out in time order; touches
// at the same time come in the order of their lines, then in the order within a line.
#include <optional>
#include <string>
#include <vector>

#include "engine/input/Input.h"

namespace engine {

class InputScript {
public:
    static constexpr double kMaxTime = 1e6;     // about eleven days of game time
    static constexpr double kMaxDuration = 60;  // a swipe of a minute is about 3,750 moves
    // Touches waiting in the input at most: a script that gives touches faster than frames take them
    // (many swipes of one finger at once, each new touch waiting a frame) is held back, in order, so
    // that nothing piles up in memory; a script played by a player's pace never comes near it.
    static constexpr size_t kMaxPending = 1024;
    struct Timed {
        double t;
        RawTouchEvent event;
    };
    // Parses the script; on a bad line returns nothing and sets `error` to a message with its number.
    static std::optional<InputScript> Parse(const std::string& text, std::string& error);
    static std::optional<InputScript> Load(const std::string& path, std::string& error);

    // Feeds every event due by `time` into `input`, as long as fewer than kMaxPending wait there.
    void FeedUntil(double time, Input& input);
    // The next touch in replay order, taken out of the script; nothing once all have been replayed.
    std::optional<Timed> Next();
    bool Finished() const { return nextLine_ >= lines_.size() && active_.empty(); }
    // Every touch still to come, in replay order (tests; a long script makes many).
    std::vector<Timed> Events() const;
    // Lines of the script that make touches.
    size_t LineCount() const { return lines_.size(); }

private:
    enum class Kind { Down, Move, Up, Back, Tap, Swipe };
    // One line of the script.
    struct Line {
        double t;
        double duration;
        Vec2 a, b;
        int64_t finger;
        int steps;  // moves of a swipe
        int order;  // its place among the lines, for touches at the same time
        Kind kind;
    };
    // The next touch of a line being replayed.
    struct Cursor {
        double t;
        int order;
        int step;
        size_t line;
    };
    static bool Later(const Cursor& x, const Cursor& y);
    static int Touches(const Line& l);
    static double TimeOf(const Line& l, int step);
    static RawTouchEvent TouchOf(const Line& l, int step);
    // The cursor of the next touch, with every line that may come first under way; null at the end.
    const Cursor* Peek();

    std::vector<Line> lines_;     // by start time, then by order
    size_t nextLine_ = 0;         // the first line not yet under way
    std::vector<Cursor> active_;  // a heap of the lines under way, the next touch first
};

}  // namespace engine
