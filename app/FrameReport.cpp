/*
 * Times each frame and files it as play or as a load. FrameStart stores the clock and a load mark;
 * FrameDone takes the mark again, and a changed value means a scene was built or prepared in
 * between. Such a frame also restarts the CPU measurement, so the percentage in Report covers only
 * the time since the last load. Report reads the totals and sends the same figures to stderr and
 * to the event log.
 */
#include "app/FrameReport.h"

#include <sys/resource.h>

#include <cstdio>

#include "engine/Game.h"
#include "engine/core/EventLog.h"
#include "engine/render/Renderer.h"
#include "engine/scene/World.h"

namespace runchase {

namespace {
double MsSince(FrameReport::Clock::time_point from) {
    return std::chrono::duration<double, std::milli>(FrameReport::Clock::now() - from).count();
}
}  // namespace

// Adds two counters because only a change matters, not which of them moved. Without a renderer the
// scene generation alone marks a load.
uint64_t FrameReport::LoadMark(engine::Game& game) {
    return game.world().SceneGeneration() + (game.renderer() ? game.renderer()->ScenesPrepared() : 0);
}

void FrameReport::FrameStart(engine::Game& game) {
    frameStart_ = Clock::now();
    markBefore_ = LoadMark(game);
}

double FrameReport::CpuSeconds() {
    rusage use{};
    if (getrusage(RUSAGE_SELF, &use) != 0) return 0;
    const auto seconds = [](const timeval& t) { return double(t.tv_sec) + double(t.tv_usec) * 1e-6; };
    return seconds(use.ru_utime) + seconds(use.ru_stime);
}

void FrameReport::FrameDone(engine::Game& game) {
    // Read before anything else, so the bookkeeping below is not charged to the frame.
    const double ms = MsSince(frameStart_);
    if (LoadMark(game) != markBefore_) {
        stats_.AddLoad(ms);
        // Both baselines are taken after the load's work, which keeps its CPU time out of the
        // percentage.
        cpuFrom_ = CpuSeconds();
        cpuFromMs_ = MsSince(started_);
    } else {
        stats_.Add(ms);
    }
    stats_.FirstFrame(MsSince(started_));
}

void FrameReport::Report(engine::Game& game) const {
    const engine::FrameStats& s = stats_;
    const uint64_t stalls = game.renderer() ? game.renderer()->RasterStalls() : 0;
    const uint64_t dropped = game.renderer() ? game.renderer()->FramesDropped() : 0;
    const uint64_t presented = game.renderer() ? game.renderer()->FramesPresented() : 0;
    const double cpuSeconds = (MsSince(started_) - cpuFromMs_) / 1000.0;
    // CPU time summed over all threads is divided by wall time: 2 s of CPU in 4 s gives 50, and
    // several busy threads can exceed 100. The test avoids dividing by zero when no time has
    // passed.
    const double cpuPercent = cpuSeconds > 0 ? (CpuSeconds() - cpuFrom_) / cpuSeconds * 100.0 : 0;
    std::fprintf(
        stderr,
        "frames %llu, median %.2f ms, p99 %.2f ms, worst %.2f ms, %llu over 8 ms, %llu over 16.7 ms; "
        "first frame %.0f ms after start; %llu scene loads, longest %.0f ms; %llu pictures rasterised in play; "
        "%llu frames not drawn while the last was on its way to the screen; %llu frames presented; "
        "CPU %.1f%% of one core over the %.1f s since the last scene load\n",
        (unsigned long long)s.Frames(), s.MedianMs(), s.P99Ms(), s.WorstMs(), (unsigned long long)s.Over(8),
        (unsigned long long)s.Over(16.7), s.FirstFrameMs(), (unsigned long long)s.Loads(), s.WorstLoadMs(),
        (unsigned long long)stalls, (unsigned long long)dropped, (unsigned long long)presented, cpuPercent, cpuSeconds);
    game.events().Emit("frame_stats", {{"frames", s.Frames()},
                                       {"median_ms", s.MedianMs()},
                                       {"p99_ms", s.P99Ms()},
                                       {"worst_ms", s.WorstMs()},
                                       {"over_8_ms", s.Over(8)},
                                       {"over_16_7_ms", s.Over(16.7)},
                                       {"first_frame_ms", s.FirstFrameMs()},
                                       {"loads", s.Loads()},
                                       {"worst_load_ms", s.WorstLoadMs()},
                                       {"raster_stalls", stalls},
                                       {"dropped_frames", dropped},
                                       {"presented_frames", presented},
                                       {"cpu_percent", cpuPercent},
                                       {"cpu_over_s", cpuSeconds}});
}

}  // namespace runchase
