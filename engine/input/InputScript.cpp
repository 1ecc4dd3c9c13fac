/*
 * Turns JSON lines into timed touch events and feeds them to Input. Parse reads the whole script
 * first, one gesture per line, and sorts the gestures by start time. Playback then merges them:
 * Peek admits gestures into a heap holding one cursor for each gesture under way, and Next takes
 * the earliest touch, working out the touches of taps and swipes only as it reaches them. The
 * position lives in the script object, so FeedUntil carries on where the last call stopped.
 */
#include "engine/input/InputScript.h"

#include <algorithm>
#include <nlohmann/json.hpp>
#include <sstream>

#include "engine/platform/Platform.h"

namespace engine {

namespace {
// A time or duration in seconds within [0, max]; anything else is a bad line.
double Seconds(const nlohmann::json& j, const char* key, double def, double max) {
    double v = j.contains(key) ? j.at(key).get<double>() : def;
    if (!(v >= 0 && v <= max))
        throw std::runtime_error(std::string("\"") + key + "\" must be from 0 to " + std::to_string(int(max)) +
                                 " seconds");
    return v;
}
}  // namespace

// The first bad line ends the parse with no script at all; broken JSON, missing fields and wrong
// types arrive as exceptions caught below.
std::optional<InputScript> InputScript::Parse(const std::string& text, std::string& error) {
    InputScript script;
    std::istringstream in(text);
    std::string line;
    int number = 0;
    while (std::getline(in, line)) {
        ++number;
        if (line.find_first_not_of(" \t\r") == std::string::npos || line[line.find_first_not_of(" \t")] == '#')
            continue;
        try {
            auto j = nlohmann::json::parse(line);
            j.at("t");  // a line without a time is bad
            Line l{};
            l.t = Seconds(j, "t", 0, kMaxTime);
            // Place among the kept lines in file order; it survives the sort and settles ties
            // between touches due at the same time.
            l.order = int(script.lines_.size());
            std::string type = j.at("type").get<std::string>();
            if (j.contains("finger")) {
                if (!j["finger"].is_number_integer()) throw std::runtime_error("\"finger\" must be a whole number");
                l.finger = j["finger"].get<int64_t>();
            }
            auto pos = [&](const char* x, const char* y) { return Vec2{j.at(x).get<float>(), j.at(y).get<float>()}; };
            if (type == "down") l.kind = Kind::Down, l.a = pos("x", "y");
            else if (type == "move") l.kind = Kind::Move, l.a = pos("x", "y");
            else if (type == "up") l.kind = Kind::Up, l.a = pos("x", "y");
            else if (type == "back") l.kind = Kind::Back;
            else if (type == "tap") {
                l.kind = Kind::Tap;
                l.a = pos("x", "y");
                l.duration = Seconds(j, "duration", 0.05, kMaxDuration);
            } else if (type == "swipe") {
                l.kind = Kind::Swipe;
                l.a = pos("x", "y");
                l.b = pos("x2", "y2");
                l.duration = Seconds(j, "duration", 0.1, kMaxDuration);
                // About one move per 16 ms: 0.1 s gives int(6.25) = 6 moves, 8 touches with the
                // Down and the Up. Very short swipes still get 2 moves.
                l.steps = std::max(2, int(l.duration / 0.016));
            } else throw std::runtime_error("unknown type \"" + type + "\"");
            script.lines_.push_back(l);
        } catch (const std::exception& e) {
            error = "input script line " + std::to_string(number) + ": " + e.what();
            return std::nullopt;
        }
    }
    // Peek admits lines from the front and stops at the first that can wait, so they must be in
    // start order.
    std::stable_sort(script.lines_.begin(), script.lines_.end(),
                     [](const Line& a, const Line& b) { return a.t < b.t; });
    return script;
}

std::optional<InputScript> InputScript::Load(const std::string& path, std::string& error) {
    std::string why;
    auto text = Platform::ReadAllText(path, Platform::kMaxReadBytes, &why);
    if (!text) {
        error = "cannot read input script " + path + " (" + why + ")";
        return std::nullopt;
    }
    return Parse(*text, error);
}

int InputScript::Touches(const Line& l) {
    switch (l.kind) {
        case Kind::Tap: return 2;
        case Kind::Swipe: return l.steps + 2;
        default: return 1;
    }
}

// A 0.1 s swipe starting at 2 has its third move at 2.05, its sixth and last at 2.1 and its Up at
// 2.101.
double InputScript::TimeOf(const Line& l, int step) {
    if (step == 0) return l.t;
    if (l.kind == Kind::Tap) return l.t + l.duration;
    if (step <= l.steps) return l.t + l.duration * step / l.steps;
    return l.t + l.duration + 0.001;
}

RawTouchEvent InputScript::TouchOf(const Line& l, int step) {
    switch (l.kind) {
        case Kind::Down: return {RawTouchEvent::Down, l.finger, l.a};
        case Kind::Move: return {RawTouchEvent::Move, l.finger, l.a};
        case Kind::Up: return {RawTouchEvent::Up, l.finger, l.a};
        case Kind::Back: return {RawTouchEvent::Back, l.finger, {}};
        case Kind::Tap: return {step == 0 ? RawTouchEvent::Down : RawTouchEvent::Up, l.finger, l.a};
        case Kind::Swipe:
            if (step == 0) return {RawTouchEvent::Down, l.finger, l.a};
            if (step <= l.steps)
                return {RawTouchEvent::Move, l.finger, l.a + (l.b - l.a) * (float(step) / float(l.steps))};
            return {RawTouchEvent::Up, l.finger, l.b};
    }
    return {};
}

// The heap keeps the earliest touch on top; at equal times the earlier line, then the earlier step.
bool InputScript::Later(const Cursor& x, const Cursor& y) {
    if (x.t != y.t) return x.t > y.t;
    if (x.order != y.order) return x.order > y.order;
    return x.step > y.step;
}

const InputScript::Cursor* InputScript::Peek() {
    // A line not yet under way starts no earlier than the next one in start order, and its touches
    // come no earlier than its start: it joins as soon as its first touch could be the next.
    while (nextLine_ < lines_.size()) {
        const Line& l = lines_[nextLine_];
        const Cursor start{l.t, l.order, 0, nextLine_};
        // With a swipe from 0 to 1 s and, on a later line, a tap at 0.5 s, the tap stays out until
        // the swipe's next touch is past 0.5 s.
        if (!active_.empty() && !Later(active_.front(), start)) break;
        active_.push_back(start);
        std::push_heap(active_.begin(), active_.end(), Later);
        ++nextLine_;
    }
    return active_.empty() ? nullptr : &active_.front();
}

std::optional<InputScript::Timed> InputScript::Next() {
    const Cursor* top = Peek();
    if (!top) return std::nullopt;
    std::pop_heap(active_.begin(), active_.end(), Later);
    Cursor c = active_.back();
    active_.pop_back();
    const Line& l = lines_[c.line];
    Timed out{c.t, TouchOf(l, c.step)};
    out.event.time = c.t;  // a scripted touch happens at its script time
    // The same cursor goes back in for the line's next touch, and is dropped after the last one.
    if (++c.step < Touches(l)) {
        c.t = TimeOf(l, c.step);
        active_.push_back(c);
        std::push_heap(active_.begin(), active_.end(), Later);
    }
    return out;
}

// Stops once kMaxPending events are queued; the touches left over stay in the script for the next
// call and keep their script times. The small margin lets a touch due exactly at time through
// despite rounding, as in Input::Step.
void InputScript::FeedUntil(double time, Input& input) {
    for (const Cursor* top = Peek(); top && top->t <= time + 1e-9 && input.PendingEvents() < kMaxPending; top = Peek())
        input.Push(Next()->event);
}

// Plays a copy to its end, so this script's position does not move; touches already taken by Next
// or FeedUntil are not listed.
std::vector<InputScript::Timed> InputScript::Events() const {
    InputScript rest = *this;
    std::vector<Timed> out;
    while (auto e = rest.Next()) out.push_back(*e);
    return out;
}

}  // namespace engine
