// runchase: the game window, or the same game headless for tests, bots and benchmarks.
#include <SDL.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <optional>

#include "app/CommandLine.h"
#include "app/GameSetup.h"
#include "app/flow/ReplayFile.h"
#include "app/flow/ReplayRecorder.h"
#include "engine/Game.h"
#include "engine/core/EventLog.h"
#include "engine/core/FrameStats.h"
#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/input/InputScript.h"
#include "engine/render/Renderer.h"
#include "engine/scene/World.h"
#include "engine/scenes/SceneManager.h"

namespace runchase {
const char* GameVersion();
}

int main(int argc, char** argv) {
    using Clock = std::chrono::steady_clock;
    const Clock::time_point started = Clock::now();
    auto msSince = [](Clock::time_point from) { return std::chrono::duration<double, std::milli>(Clock::now() - from).count(); };
    int exitCode = 0;
    std::optional<runchase::CommandLine> cl = runchase::ParseCommandLine(argc, argv, exitCode);
    if (!cl) return exitCode;

    std::optional<engine::InputScript> script;
    if (!cl->input.empty()) {
        std::string error;
        script = engine::InputScript::Load(cl->input, error);
        if (!script) {
            std::fprintf(stderr, "runchase: %s\n", error.c_str());
            return 2;
        }
    }
    if (!cl->scene.empty() && !runchase::IsSceneName(cl->scene)) {
        std::fprintf(stderr, "runchase: --scene: no scene named \"%s\" (scenes: %s)\n", cl->scene.c_str(),
                     runchase::SceneNames().c_str());
        return 2;
    }

    // A replay is refused whole, with one line, before anything starts.
    std::optional<ReplayFile> replay;
    if (!cl->replay.empty()) {
        std::string error;
        replay = ReplayFile::Load(cl->replay, runchase::GameVersion(), error);
        if (!replay) {
            std::fprintf(stderr, "runchase: --replay: %s: %s\n", cl->replay.c_str(), error.c_str());
            return 2;
        }
        // It plays the recorded match and saves nothing: no preferences, log or replays are written.
        cl->scene = "Game";
        cl->matches = 1;
        cl->dataDir.clear();
        cl->seed = replay->seed;
        cl->seedGiven = true;
    }

    engine::GameOptions options;
    runchase::SetGameIdentity(options);
    options.headless = cl->headless;
    options.seed = cl->seed;
    options.dataDir = cl->dataDir;
    options.window = !cl->headless;
    options.offscreen = cl->headless && !cl->screenshot.empty();
    options.eventsPath = cl->events;
    options.headlessFrameDelta = 1.0 / cl->frameRate;
    engine::Game game(options);
    if (!cl->headless && !game.renderer()) {
        engine::Log::Error("Cannot open a window; run with --headless for the game without one");
        return 1;
    }
    ReplayRecorder* replays = ReplayRecorder::GetInstance();
    if (replay) replays->StartPlayback(std::move(*replay));
    runchase::SetUpGame(game, *cl);

    bool shotTaken = false;
    auto maybeScreenshot = [&] {
        if (cl->screenshot.empty() || shotTaken) return;
        if (cl->at && game.clock().frameTime + 1e-9 < *cl->at) return;
        engine::Renderer* r = game.EnsureRenderer();
        if (r) r->Draw(game.world());
        if (!r || !r->SavePNG(cl->screenshot)) {
            engine::Log::Error("Cannot write the screenshot " + cl->screenshot);
            exitCode = 1;
        }
        shotTaken = true;
    };

    // --frame-stats: the wall time of every frame's work (in the window: events, ticks, update,
    // drawing and presenting).
    std::optional<engine::FrameStats> stats;
    if (cl->frameStats) stats.emplace();
    // A frame in which a new scene was built or its pictures rasterised is a load, counted apart
    // from the frames in play.
    auto loadMark = [&] {
        return game.world().SceneGeneration() + (game.renderer() ? game.renderer()->ScenesPrepared() : 0);
    };
    auto frameDone = [&](Clock::time_point frameStart, uint64_t markBefore) {
        if (!stats) return;
        const double ms = msSince(frameStart);
        if (loadMark() != markBefore) stats->AddLoad(ms);
        else stats->Add(ms);
        stats->FirstFrame(msSince(started));
    };

    const double endTime = cl->seconds.value_or(-1);
    auto timeUp = [&] { return endTime > 0 && game.clock().frameTime + 1e-9 >= endTime; };
    if (replays->PlayingBack()) {
        // The recorded frames, each with its own step; a window keeps to their pace.
        engine::Renderer* window = game.renderer();
        engine::Input ignored;  // the window's own touches play no part
        while (!game.QuitRequested() && !timeUp()) {
            const Clock::time_point frameStart = Clock::now();
            const uint64_t scene = loadMark();
            const std::optional<double> step = replays->NextStep();
            if (!step) break;
            if (window && !window->PumpEvents(ignored)) break;
            if (replays->TakeFocusLost()) runchase::OnWindowFocus(game, true);
            replays->FeedUntil(game.clock().frameTime + *step);
            game.Frame(*step);
            frameDone(frameStart, scene);
            maybeScreenshot();
            if (window) {
                const double left = *step - msSince(frameStart) / 1000;
                if (left > 0) SDL_Delay(Uint32(left * 1000));
            }
        }
    } else if (cl->headless) {
        const double dt = options.headlessFrameDelta;
        while (!game.QuitRequested() && !timeUp()) {
            const Clock::time_point frameStart = Clock::now();
            const uint64_t scene = loadMark();
            double step = dt;
            if (cl->at && !shotTaken && *cl->at > game.clock().frameTime) step = std::min(step, *cl->at - game.clock().frameTime);
            if (endTime > 0) step = std::min(step, endTime - game.clock().frameTime);
            if (script) script->FeedUntil(game.clock().frameTime + step, game.input());
            runchase::BeforeFrame(game, step);
            game.Step(step);
            frameDone(frameStart, scene);
            maybeScreenshot();
        }
    } else {
        engine::Renderer* window = game.renderer();
        Uint64 last = SDL_GetPerformanceCounter();
        Uint32 lastTicks = SDL_GetTicks();
        const double freq = double(SDL_GetPerformanceFrequency());
        while (!game.QuitRequested() && !timeUp()) {
            const Clock::time_point frameStart = Clock::now();
            const uint64_t scene = loadMark();
            // The last frame's game time was reached at `lastTicks`: presses are placed after it by
            // their own event stamps.
            game.input().SetWallClock(double(lastTicks), game.clock().frameTime);
            if (!window->PumpEvents(game.input())) break;
            runchase::OnWindowFocus(game, window->FocusLost());
            Uint64 now = SDL_GetPerformanceCounter();
            // Steps are kept to whole tenths of a millisecond, so a replay runs exactly these.
            const double dt = std::round(double(now - last) / freq * 1e4) / 1e4;
            last = now;
            lastTicks = SDL_GetTicks();
            if (script) script->FeedUntil(game.clock().frameTime + dt, game.input());
            runchase::BeforeFrame(game, dt);
            game.Frame(dt);
            frameDone(frameStart, scene);
            maybeScreenshot();
        }
    }
    if (!cl->screenshot.empty() && !shotTaken) {
        cl->at.reset();
        maybeScreenshot();
    }
    if (stats) {
        const uint64_t stalls = game.renderer() ? game.renderer()->RasterStalls() : 0;
        const uint64_t dropped = game.renderer() ? game.renderer()->FramesDropped() : 0;
        std::fprintf(stderr,
                     "frames %llu, median %.2f ms, p99 %.2f ms, worst %.2f ms, %llu over 8 ms, %llu over 16.7 ms; "
                     "first frame %.0f ms after start; %llu scene loads, longest %.0f ms; %llu pictures rasterised in play; "
                     "%llu frames not drawn while the last was on its way to the screen\n",
                     (unsigned long long)stats->Frames(), stats->MedianMs(), stats->P99Ms(), stats->WorstMs(),
                     (unsigned long long)stats->Over(8), (unsigned long long)stats->Over(16.7), stats->FirstFrameMs(),
                     (unsigned long long)stats->Loads(), stats->WorstLoadMs(), (unsigned long long)stalls,
                     (unsigned long long)dropped);
        game.events().Emit("frame_stats", {{"frames", stats->Frames()},
                                           {"median_ms", stats->MedianMs()},
                                           {"p99_ms", stats->P99Ms()},
                                           {"worst_ms", stats->WorstMs()},
                                           {"over_8_ms", stats->Over(8)},
                                           {"over_16_7_ms", stats->Over(16.7)},
                                           {"first_frame_ms", stats->FirstFrameMs()},
                                           {"loads", stats->Loads()},
                                           {"worst_load_ms", stats->WorstLoadMs()},
                                           {"raster_stalls", stalls},
                                           {"dropped_frames", dropped}});
    }
    // A run that could not save, or could not write its events, does not end as a success.
    if (!runchase::ShutDownGame(game) && exitCode == 0) exitCode = 1;
    return exitCode;
}
