#include "app/FrameReport.h"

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

uint64_t FrameReport::LoadMark(engine::Game& game) {
    return game.world().SceneGeneration() + (game.renderer() ? game.renderer()->ScenesPrepared() : 0);
}

void FrameReport::FrameStart(engine::Game& game) {
    frameStart_ = Clock::now();
    markBefore_ = LoadMark(game);
}

void FrameReport::FrameDone(engine::Game& game) {
    const double ms = MsSince(frameStart_);
    if (LoadMark(game) != markBefore_) stats_.AddLoad(ms);
    else stats_.Add(ms);
    stats_.FirstFrame(MsSince(started_));
}

void FrameReport::Report(engine::Game& game) const {
    const engine::FrameStats& s = stats_;
    const uint64_t stalls = game.renderer() ? game.renderer()->RasterStalls() : 0;
    const uint64_t dropped = game.renderer() ? game.renderer()->FramesDropped() : 0;
    std::fprintf(stderr,
                 "frames %llu, median %.2f ms, p99 %.2f ms, worst %.2f ms, %llu over 8 ms, %llu over 16.7 ms; "
                 "first frame %.0f ms after start; %llu scene loads, longest %.0f ms; %llu pictures rasterised in play; "
                 "%llu frames not drawn while the last was on its way to the screen\n",
                 (unsigned long long)s.Frames(), s.MedianMs(), s.P99Ms(), s.WorstMs(), (unsigned long long)s.Over(8),
                 (unsigned long long)s.Over(16.7), s.FirstFrameMs(), (unsigned long long)s.Loads(), s.WorstLoadMs(),
                 (unsigned long long)stalls, (unsigned long long)dropped);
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
                                       {"dropped_frames", dropped}});
}

}  // namespace runchase
