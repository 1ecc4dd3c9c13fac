#pragma once
// Game time: the fixed simulation tick and the rendered frame.
#include <cstdint>

namespace engine {

struct Clock {
    static constexpr double kFixedDelta = 0.02;    // one simulation tick, seconds
    static constexpr double kMaxFrameDelta = 0.1;  // a stalled frame never runs more than this

    double time = 0;          // game seconds: the frame's time, or the tick's time during a tick
    double frameTime = 0;     // time of the current rendered frame
    double fixedTime = 0;     // time of the last simulation tick
    double deltaTime = 0;     // length of the current rendered frame (clamped)
    double timeScale = 1;     // scales frame deltas (0 freezes game time)
    uint64_t frameCount = 0;  // rendered frames so far
    uint64_t tickCount = 0;   // simulation ticks so far
    bool inTick = false;      // true while ticks run
};

}  // namespace engine
