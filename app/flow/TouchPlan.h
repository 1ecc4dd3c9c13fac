#pragma once
// The touches a bot has planned, each with the game time at which it reaches the screen.
#include <vector>

#include "engine/input/Input.h"

class TouchPlan {
public:
    void Add(double t, const engine::RawTouchEvent& event) { plan_.push_back({t, event}); }
    // Gives `input` every touch due by `now`, in the order planned, and keeps the rest.
    void Release(double now, engine::Input& input);
    bool empty() const { return plan_.empty(); }

private:
    struct Planned {
        double t;
        engine::RawTouchEvent event;
    };
    std::vector<Planned> plan_;
};
