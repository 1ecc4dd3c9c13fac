// runchase in the browser: the same game as app/main.cpp, its frames run from the page's frame
// callback. The page (web/index.html) turns its address's parameters into the flags, mounts the
// saves' folder from IndexedDB before main runs and copies it back when the game has flushed.
#include <SDL.h>
#include <emscripten.h>
#include <emscripten/html5.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>
#include <optional>

#include "app/CommandLine.h"
#include "app/FrameReport.h"
#include "app/GameSetup.h"
#include "app/flow/ReplayFile.h"
#include "app/flow/ReplayRecorder.h"
#include "engine/Game.h"
#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/prefs/PrefStore.h"
#include "engine/render/Renderer.h"
#include "engine/render/SdlRenderer.h"
#include "progression/SavedKeys.h"

namespace {

// The running page's game; lives until the page closes.
// Where the page puts a replay file it was asked to play (?replay=NAME).
constexpr const char* kReplayDir = "/replay";

struct WebGame {
    runchase::CommandLine cl;
    std::unique_ptr<engine::Game> game;
    Uint64 last = 0;
    Uint32 lastTicks = 0;  // SDL_GetTicks at the last frame, for the presses' stamps
    unsigned storedFlushes = 0;
    uint64_t stillFrames = 0;
    int gameFramesPerFrame = 1;  // the page's speed parameter: game frames run per browser frame
    bool ended = false;
    std::optional<runchase::FrameReport> frameStats;  // frame-stats=1
};
WebGame* web = nullptr;

// After a flush, the page copies the saves' folder to IndexedDB (in one transaction: a page closed
// meanwhile keeps the old or the new save).
void StoreSavesAfterFlush() {
    const unsigned flushes = web->game->prefs().FlushCount();
    if (flushes == web->storedFlushes) return;
    web->storedFlushes = flushes;
    EM_ASM({ Module.runchaseStoreSaves(); });
}

void End(int exitCode) {
    web->ended = true;
    emscripten_cancel_main_loop();
    if (web->frameStats) web->frameStats->Report(*web->game);
    runchase::ShutDownGame(*web->game);
    StoreSavesAfterFlush();
    EM_ASM({ Module.runchaseEnded($0); }, exitCode);
}

// The share of the canvas's density the page has the field drawn at (the texts keep all of it):
// lowered while frames come late.
void FollowPageDensity(engine::SdlRenderer& window) {
    window.SetFieldScale(float(EM_ASM_DOUBLE({ return Module.runchaseFieldScale || 1; })));
}

// A replay: the recorded frames, each with its own step, at the page's pace; the page's own touches
// play no part.
void ReplayFrame() {
    engine::Game& game = *web->game;
    ReplayRecorder* replays = ReplayRecorder::GetInstance();
    const Uint64 start = SDL_GetPerformanceCounter();
    const double freq = double(SDL_GetPerformanceFrequency());
    engine::Input ignored;
    FollowPageDensity(*static_cast<engine::SdlRenderer*>(game.renderer()));
    if (!game.renderer()->PumpEvents(ignored)) return End(0);
    for (int i = 1; i <= web->gameFramesPerFrame && !game.QuitRequested(); ++i) {
        const std::optional<double> step = replays->NextStep();
        if (!step) return End(0);
        if (replays->TakeFocusLost()) runchase::OnWindowFocus(game, true);
        replays->FeedUntil(game.clock().frameTime + *step);
        if (i < web->gameFramesPerFrame) game.Step(*step);
        else game.Frame(*step);
    }
    const double workMs = double(SDL_GetPerformanceCounter() - start) / freq * 1000.0;
    EM_ASM({ Module.runchaseFrameDone($0); }, workMs);
    const bool timeUp = web->cl.seconds && game.clock().frameTime + 1e-9 >= *web->cl.seconds;
    if (game.QuitRequested() || timeUp) End(0);
}

void Frame() {
    engine::Game& game = *web->game;
    if (ReplayRecorder::GetInstance()->PlayingBack()) return ReplayFrame();
    auto* window = static_cast<engine::SdlRenderer*>(game.renderer());
    const Uint64 start = SDL_GetPerformanceCounter();
    const double freq = double(SDL_GetPerformanceFrequency());
    if (web->frameStats) web->frameStats->FrameStart(game);
    FollowPageDensity(*window);
    // Presses are placed after the last frame's game time by their own event stamps.
    game.input().SetWallClock(double(web->lastTicks), game.clock().frameTime);
    web->lastTicks = SDL_GetTicks();
    if (!window->PumpEvents(game.input())) return End(0);
    runchase::OnWindowFocus(game, window->FocusLost());
    // Steps are kept to whole tenths of a millisecond, as on the desktop, so the match's replay file
    // holds exactly the steps it ran.
    const double dt = std::round(double(start - web->last) / freq * 1e4) / 1e4;
    web->last = start;
    // Only the last game frame of a browser frame is drawn.
    for (int i = 1; i <= web->gameFramesPerFrame && !game.QuitRequested(); ++i) {
        runchase::BeforeFrame(game, dt);
        if (i < web->gameFramesPerFrame) game.Step(dt);
        else game.Frame(dt);
    }
    if (web->frameStats) web->frameStats->FrameDone(game);
    const double workMs = double(SDL_GetPerformanceCounter() - start) / freq * 1000.0;
    // Whether this frame reached the screen (a still one is not presented).
    const uint64_t still = window->StillFrames();
    EM_ASM({ Module.runchaseFrameDone($0, $1, $2); }, workMs, still != web->stillFrames ? 0 : 1, window->DrawnShare());
    web->stillFrames = still;
    StoreSavesAfterFlush();
    const bool timeUp = web->cl.seconds && game.clock().frameTime + 1e-9 >= *web->cl.seconds;
    if (game.QuitRequested() || timeUp) End(0);
}

// A hidden page pauses the match as a window losing focus does, and saves what changed (a phone's
// browser may end a hidden page without another word).
EM_BOOL OnVisibilityChange(int, const EmscriptenVisibilityChangeEvent* e, void*) {
    if (!web || web->ended) return EM_FALSE;
    if (e->hidden) {
        // A replay plays only what it recorded.
        if (!ReplayRecorder::GetInstance()->PlayingBack()) runchase::OnWindowFocus(*web->game, true);
        if (web->game->prefs().Dirty()) web->game->prefs().Flush();
        StoreSavesAfterFlush();
    } else {
        web->last = SDL_GetPerformanceCounter();  // time spent hidden is no game time
        web->lastTicks = SDL_GetTicks();
    }
    return EM_FALSE;
}

// A touch's time is when the browser saw it (the DOM event's own timestamp, kept by the page as
// the event passes), not when SDL queued it or the frame read it.
int StampTouch(void*, SDL_Event* e) {
    if (e->type != SDL_FINGERDOWN && e->type != SDL_FINGERMOTION && e->type != SDL_FINGERUP) return 1;
    const double ticks = EM_ASM_DOUBLE(
        {
            const t = Module.runchaseTouchTime;
            return t == null ? -1 : t - (performance.now() - $0);
        },
        double(SDL_GetTicks()));
    if (ticks >= 0 && ticks <= double(SDL_GetTicks())) e->tfinger.timestamp = Uint32(ticks);
    return 1;
}

}  // namespace

// The browser's back gesture: the page calls this, as Escape does on the keyboard.
extern "C" EMSCRIPTEN_KEEPALIVE void runchase_back() {
    if (web && !web->ended) web->game->input().PushBack();
}

int main(int argc, char** argv) {
    const runchase::FrameReport::Clock::time_point started = runchase::FrameReport::Clock::now();
    EM_ASM({ Module.runchaseStats.mainStartMs = performance.now(); });
    int exitCode = 0;
    std::optional<runchase::CommandLine> cl = runchase::ParseCommandLine(argc, argv, exitCode);
    auto fail = [](int code) {
        EM_ASM({ Module.runchaseEnded($0); }, code);
        return code;
    };
    if (!cl) return fail(exitCode);
    const char* desktopOnly = cl->headless              ? "headless"
                              : !cl->input.empty()      ? "input"
                              : !cl->screenshot.empty() ? "screenshot"
                                                        : nullptr;
    if (desktopOnly) {
        std::fprintf(stderr, "runchase: %s is not available in the browser\n", desktopOnly);
        return fail(2);
    }
    if (!cl->scene.empty() && !runchase::IsSceneName(cl->scene)) {
        std::fprintf(stderr, "runchase: scene: no scene named \"%s\" (scenes: %s)\n", cl->scene.c_str(),
                     runchase::SceneNames().c_str());
        return fail(2);
    }

    // ?replay=NAME: a replay file served beside the page, which the page has fetched into kReplayDir
    // before the start. Only a plain file name is taken, never a path.
    std::optional<ReplayFile> replay;
    if (!cl->replay.empty()) {
        const std::string& name = cl->replay;
        const bool plain =
            name.size() <= 128 && name.front() != '.' &&
            name.find_first_not_of("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789._-") ==
                std::string::npos;
        std::string error = plain ? "" : "only the name of a file beside the page is taken";
        if (plain) replay = ReplayFile::Load(std::string(kReplayDir) + "/" + name, RUNCHASE_VERSION, error);
        if (!replay) {
            std::fprintf(stderr, "runchase: replay: %s: %s\n", name.c_str(), error.c_str());
            return fail(2);
        }
        cl->scene = "Game";
        cl->matches = 1;
        cl->dataDir.clear();  // a replay saves nothing
        cl->seed = replay->seed;
        cl->seedGiven = true;
    }

    web = new WebGame;
    web->cl = *cl;
    if (cl->frameStats) web->frameStats.emplace(started);
    web->gameFramesPerFrame = std::max(1, EM_ASM_INT({ return Module.runchaseSpeed | 0; }));
    engine::GameOptions options;
    runchase::SetGameIdentity(options);
    options.headless = false;
    options.window = true;
    options.seed = cl->seed;
    options.dataDir = cl->dataDir;
    options.eventsPath = cl->events.empty() ? "-" : cl->events;  // "-": the browser's console
    options.prefKeyTypes = SavedKeys::TypeOf;
    web->game = std::make_unique<engine::Game>(options);
    if (!web->game->renderer()) {
        engine::Log::Error("Cannot draw on the page's canvas");
        return fail(1);
    }
    SDL_SetEventFilter(StampTouch, nullptr);
    if (replay) ReplayRecorder::GetInstance()->StartPlayback(std::move(*replay));
    if (!runchase::SetUpGame(*web->game, web->cl)) return fail(2);
    web->last = SDL_GetPerformanceCounter();
    web->lastTicks = SDL_GetTicks();
    emscripten_set_visibilitychange_callback(nullptr, EM_FALSE, OnVisibilityChange);
    emscripten_set_main_loop(Frame, 0, EM_TRUE);
    return 0;
}
