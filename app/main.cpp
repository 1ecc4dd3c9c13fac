// runchase: the game window, or the same game headless for tests, bots and benchmarks.
#include <SDL.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <optional>
#include <thread>

#include "app/CommandLine.h"
#include "app/FrameReport.h"
#include "app/GameSetup.h"
#include "app/flow/ReplayFile.h"
#include "app/flow/ReplayRecorder.h"
#include "engine/Game.h"
#include "engine/core/EventLog.h"
#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/input/InputScript.h"
#include "engine/platform/DataFile.h"
#include "engine/render/Renderer.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/World.h"
#include "engine/sched/FramePacer.h"
#include "progression/SavedKeys.h"

namespace runchase {
const char* GameVersion();
}

// The data files are checked at start-up (SetUpGame); one changed or removed since then stops the run
// the same way, with one line and exit status 2, when a scene reads it.
int main(int argc, char** argv) try {
    using Clock = runchase::FrameReport::Clock;
    const Clock::time_point started = Clock::now();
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
    options.prefKeyTypes = SavedKeys::TypeOf;
    engine::Game game(options);
    if (!cl->headless && !game.renderer()) {
        engine::Log::Error("Cannot open a window; run with --headless for the game without one");
        return 1;
    }
    ReplayRecorder* replays = ReplayRecorder::GetInstance();
    if (replay) replays->StartPlayback(std::move(*replay));
    if (!runchase::SetUpGame(game, *cl)) return 2;

    bool shotTaken = false;
    auto maybeScreenshot = [&] {
        if (cl->screenshot.empty() || shotTaken) return;
        if (cl->at && game.clock().frameTime + 1e-9 < *cl->at) return;
        engine::Renderer* r = game.EnsureRenderer();
        if (r) r->Draw(game.world());
        if (!r || !r->SavePNG(cl->screenshot)) {
            std::fprintf(stderr, "runchase: could not write the screenshot %s\n", cl->screenshot.c_str());
            exitCode = 1;
        }
        shotTaken = true;
    };

    std::optional<runchase::FrameReport> stats;
    if (cl->frameStats) stats.emplace(started);
    auto frameStart = [&] {
        if (stats) stats->FrameStart(game);
    };
    auto frameDone = [&] {
        if (stats) stats->FrameDone(game);
    };

    const double endTime = cl->seconds.value_or(-1);
    auto timeUp = [&] { return endTime > 0 && game.clock().frameTime + 1e-9 >= endTime; };
    if (replays->PlayingBack()) {
        // The recorded frames, each with its own step; a window keeps to their pace.
        engine::Renderer* window = game.renderer();
        engine::Input ignored;  // the window's own touches play no part
        while (!game.QuitRequested() && !timeUp()) {
            const Clock::time_point began = Clock::now();
            frameStart();
            const std::optional<double> step = replays->NextStep();
            if (!step) break;
            if (window && !window->PumpEvents(ignored)) break;
            if (replays->TakeFocusLost()) runchase::OnWindowFocus(game, true);
            replays->FeedUntil(game.clock().frameTime + *step);
            game.Frame(*step);
            frameDone();
            maybeScreenshot();
            if (window) {
                const double left = *step - std::chrono::duration<double>(Clock::now() - began).count();
                if (left > 0) SDL_Delay(Uint32(left * 1000));
            }
        }
    } else if (cl->headless) {
        const double dt = options.headlessFrameDelta;
        while (!game.QuitRequested() && !timeUp()) {
            frameStart();
            double step = dt;
            if (cl->at && !shotTaken && *cl->at > game.clock().frameTime)
                step = std::min(step, *cl->at - game.clock().frameTime);
            if (endTime > 0) step = std::min(step, endTime - game.clock().frameTime);
            if (script) script->FeedUntil(game.clock().frameTime + step, game.input());
            runchase::BeforeFrame(game, step);
            game.Step(step);
            frameDone();
            maybeScreenshot();
        }
    } else {
        engine::Renderer* window = game.renderer();
        Uint64 last = SDL_GetPerformanceCounter();
        Uint32 lastTicks = SDL_GetTicks();
        const double freq = double(SDL_GetPerformanceFrequency());
        // Frames at the display's refresh: vsync where the renderer has it, else a sleep to the next.
        engine::FramePacer pacer(window->RefreshInterval());
        auto seconds = [&] { return std::chrono::duration<double>(Clock::now() - started).count(); };
        while (!game.QuitRequested() && !timeUp()) {
            frameStart();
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
            frameDone();
            maybeScreenshot();
            pacer.SetInterval(window->RefreshInterval());  // it changes with the display (fullscreen)
            if (const double sleep = pacer.SleepAfter(seconds(), window->WaitedForRefresh()); sleep > 0)
                std::this_thread::sleep_for(std::chrono::duration<double>(sleep));
        }
    }
    // A run stopped by its time while a ball has been live longer than any ball takes has a frozen
    // ball: that is a fault, not a success.
    if (timeUp() && !game.QuitRequested()) {
        if (const std::string frozen = runchase::FrozenBall(); !frozen.empty()) {
            engine::Log::Error(frozen);
            std::fprintf(stderr, "runchase: the run ended with a frozen ball: %s\n", frozen.c_str());
            exitCode = 1;
        }
    }
    if (!cl->screenshot.empty() && !shotTaken) {
        cl->at.reset();
        maybeScreenshot();
    }
    if (stats) stats->Report(game);
    // A run that could not save, or could not write its events, does not end as a success.
    if (!runchase::ShutDownGame(game) && exitCode == 0) exitCode = 1;
    return exitCode;
} catch (const engine::DataError& e) {
    std::fprintf(stderr, "runchase: %s\n", e.what());
    return 2;
}
