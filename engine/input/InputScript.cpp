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
        throw std::runtime_error(std::string("\"") + key + "\" must be from 0 to " + std::to_string(int(max)) + " seconds");
    return v;
}
}  // namespace

std::optional<InputScript> InputScript::Parse(const std::string& text, std::string& error) {
    InputScript script;
    std::istringstream in(text);
    std::string line;
    int number = 0;
    while (std::getline(in, line)) {
        ++number;
        if (line.find_first_not_of(" \t\r") == std::string::npos || line[line.find_first_not_of(" \t")] == '#') continue;
        try {
            auto j = nlohmann::json::parse(line);
            j.at("t");  // a line without a time is bad
            double t = Seconds(j, "t", 0, kMaxTime);
            std::string type = j.at("type").get<std::string>();
            int64_t finger = 0;
            if (j.contains("finger")) {
                if (!j["finger"].is_number_integer()) throw std::runtime_error("\"finger\" must be a whole number");
                finger = j["finger"].get<int64_t>();
            }
            auto pos = [&](const char* x, const char* y) { return Vec2{j.at(x).get<float>(), j.at(y).get<float>()}; };
            auto add = [&](double at, RawTouchEvent::Kind k, Vec2 p) { script.events_.push_back({at, {k, finger, p, at}}); };
            if (type == "down") add(t, RawTouchEvent::Down, pos("x", "y"));
            else if (type == "move") add(t, RawTouchEvent::Move, pos("x", "y"));
            else if (type == "up") add(t, RawTouchEvent::Up, pos("x", "y"));
            else if (type == "back") add(t, RawTouchEvent::Back, {});
            else if (type == "tap") {
                Vec2 p = pos("x", "y");
                add(t, RawTouchEvent::Down, p);
                add(t + Seconds(j, "duration", 0.05, kMaxDuration), RawTouchEvent::Up, p);
            } else if (type == "swipe") {
                Vec2 a = pos("x", "y"), b = pos("x2", "y2");
                double d = Seconds(j, "duration", 0.1, kMaxDuration);
                int steps = std::max(2, int(d / 0.016));
                add(t, RawTouchEvent::Down, a);
                for (int i = 1; i <= steps; ++i) add(t + d * i / steps, RawTouchEvent::Move, a + (b - a) * (float(i) / float(steps)));
                add(t + d + 0.001, RawTouchEvent::Up, b);
            } else throw std::runtime_error("unknown type \"" + type + "\"");
        } catch (const std::exception& e) {
            error = "input script line " + std::to_string(number) + ": " + e.what();
            return std::nullopt;
        }
    }
    std::stable_sort(script.events_.begin(), script.events_.end(), [](const Timed& a, const Timed& b) { return a.t < b.t; });
    return script;
}

std::optional<InputScript> InputScript::Load(const std::string& path, std::string& error) {
    auto text = Platform::ReadAllText(path);
    if (!text) {
        error = "cannot read input script " + path;
        return std::nullopt;
    }
    return Parse(*text, error);
}

void InputScript::FeedUntil(double time, Input& input) {
    while (next_ < events_.size() && events_[next_].t <= time + 1e-9) input.Push(events_[next_++].event);
}

}  // namespace engine
