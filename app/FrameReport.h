#pragma once
// --frame-stats: the wall time of every frame's work, reported at exit as one line on stderr and a
// frame_stats event. The desktop's loop and the page's frame callback report the same figures.
#include <chrono>
#include <cstdint>

#include "engine/core/FrameStats.h"

namespace engine {
class Game;
}

namespace runchase {

class FrameReport {
public:
    using Clock = std::chrono::steady_clock;
    explicit FrameReport(Clock::time_point started) : started_(started) {}
    // Call at the start of each frame's work, then FrameDone at its end.
    void FrameStart(engine::Game& game);
    void FrameDone(engine::Game& game);
    // The line on stderr and the frame_stats event.
    void Report(engine::Game& game) const;
    const engine::FrameStats& Stats() const { return stats_; }

private:
    // A frame in which a new scene was built or its pictures rasterised is a load, counted apart
    // from the frames in play.
    static uint64_t LoadMark(engine::Game& game);
    // CPU time of the whole process (every thread), in seconds.
    static double CpuSeconds();
    engine::FrameStats stats_;
    Clock::time_point started_, frameStart_;
    uint64_t markBefore_ = 0;
    // The process's CPU time is measured from the end of the last scene load (the screen in play).
    double cpuFrom_ = 0, cpuFromMs_ = 0;
};

}  // namespace runchase
