#pragma once
// The touches a bot has planned, each with the game time at which it reaches the screen. They go to
// the input a frame ahead of their time, stamped with it, so each acts at the tick it belongs to.
#include <vector>

#include "engine/input/Input.h"

class TouchPlan {
public:
    void Add(double t, engine::RawTouchEvent event) {
        event.time = t;
        plan_.push_back({t, event});
    }
    // Gives `input` every touch due by `now` plus the longest frame, in the order planned, and keeps
    // the rest.
    void Release(double now, engine::Input& input);
    // True while a planned touch has not yet reached the screen by `now`.
    bool Pending(double now) const { return !plan_.empty() || lastReleased_ > now; }

private:
    struct Planned {
        double t;
        engine::RawTouchEvent event;
    };
    std::vector<Planned> plan_;
    double lastReleased_ = -1;  // time of the latest touch handed to the input
};
