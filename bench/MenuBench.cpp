// The menus: how soon after the splash's designed wait the home screen takes touches, what a menu
// frame with a pop-up on its way in allocates, and how long the switches between the menu and the
// match take.
#include <benchmark/benchmark.h>

#include <chrono>

#include "app/GameSetup.h"
#include "app/flow/MenuController.h"
#include "app/screens/ManagerScreenHome.h"
#include "app/screens/ManagerScreenQcSelect.h"
#include "bench/AllocationCounter.h"
#include "engine/Game.h"
#include "engine/prefs/PrefStore.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Button.h"
#include "engine/scene/Node.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/UiInput.h"
#include "engine/scene/World.h"
#include "match/GamePlayController.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr double kFrame = 1.0 / 60;

double Ms(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

engine::GameOptions Offscreen() {
    engine::GameOptions o;
    o.offscreen = true;
    return o;
}

// The home screen is shown and a touch on its quick-challenge button reaches it.
bool HomeInteractive(engine::Game& game) {
    MenuController* menu = MenuController::Instance();
    if (!menu || !menu->HomeScreen || !menu->HomeScreen->node()->ActiveInHierarchy()) return false;
    engine::Node* button = game.world().SceneRoot()->FindDeep("BtnQuickChallenge");
    engine::Component* hit = game.services().Get<engine::UiInput>().HitTest(game.world(), button->WorldPosition());
    return hit && hit->node() == button;
}

// From the end of the splash's wait (2 x SplashTime of game time) to the first drawn frame in which
// the home screen takes touches: the real time those frames take (building the menu and drawing its
// pictures for the first time) plus the game time they stand for at 60 frames a second.
void BM_FirstInteractiveMenuFrameAfterTheSplash(benchmark::State& state) {
    double realMs = 0, gameMs = 0;
    for (auto _ : state) {
        state.PauseTiming();
        {
            engine::Game game(Offscreen());
            game.prefs().SetInt(MenuController::FIRST_INTRO_KEY, 1);  // the intro would cover the screen
            runchase::SetUpGame(game, "Boot");
            engine::Renderer* r = game.EnsureRenderer();
            game.RunUntil(2.0 - 1e-6);
            state.ResumeTiming();
            const Clock::time_point start = Clock::now();
            int frames = 0;
            do {
                game.Step(kFrame);
                r->Draw(game.world());
                ++frames;
            } while (!HomeInteractive(game) && frames < 600);
            realMs += Ms(Clock::now() - start);
            gameMs += frames * kFrame * 1000;
            state.PauseTiming();
        }
        state.ResumeTiming();
    }
    state.counters["real_ms"] = realMs / double(state.iterations());
    state.counters["game_ms"] = gameMs / double(state.iterations());
    state.counters["ms_after_wait"] = (realMs + gameMs) / double(state.iterations());
}
BENCHMARK(BM_FirstInteractiveMenuFrameAfterTheSplash)->Unit(benchmark::kMillisecond)->Iterations(10);

// Drawn menu frames while the information box rises and settles, opened again and again: heap
// allocations per frame once every picture has been drawn once.
void BM_MenuFrameWithAPopUpAnimating(benchmark::State& state) {
    engine::Game game(Offscreen());
    game.prefs().SetInt(MenuController::FIRST_INTRO_KEY, 1);
    runchase::SetUpGame(game, "Menu");
    engine::Renderer* r = game.EnsureRenderer();
    MenuController* menu = MenuController::Instance();
    ManagerScreenHome* home = menu->HomeScreen;
    uint64_t allocations = 0;
    // Frames only: opening and closing (which write their events) are not counted.
    auto frames = [&](int n) {
        const uint64_t before = bench::AllocationCount();
        for (int i = 0; i < n; ++i) {
            game.Step(kFrame);
            r->Draw(game.world());
        }
        allocations += bench::AllocationCount() - before;
    };
    auto cycle = [&] {
        home->OnInfo();
        frames(30);
        home->OnInfoClose();
        frames(30);
    };
    cycle();  // warm the picture caches
    allocations = 0;
    int64_t count = 0;
    for (auto _ : state) {
        cycle();
        count += 60;
    }
    state.counters["allocs_per_frame"] = double(allocations) / double(count);
}
BENCHMARK(BM_MenuFrameWithAPopUpAnimating)->Unit(benchmark::kMillisecond);

// Play on the quick-challenge screen to the match scene's first drawn frame, and leaving the match
// to the menu's first drawn frame: real time of the frames in between plus the game time they
// stand for (the menu waits 0.1 s before it loads, the match 0.5 s before it leaves).
void BM_MenuToMatchToMenu(benchmark::State& state) {
    engine::Game game(Offscreen());
    game.prefs().SetInt(MenuController::FIRST_INTRO_KEY, 1);
    runchase::SetUpGame(game, "Menu");
    engine::Renderer* r = game.EnsureRenderer();
    double toMatchReal = 0, toMatchGame = 0, toMenuReal = 0, toMenuGame = 0;
    auto runUntil = [&](const char* scene, double& real, double& gameMs) {
        const Clock::time_point start = Clock::now();
        int frames = 0;
        do {
            game.Step(kFrame);
            r->Draw(game.world());
            ++frames;
        } while ((game.scenes().ActiveScene() != scene || game.scenes().Loading()) && frames < 600);
        real += Ms(Clock::now() - start);
        gameMs += frames * kFrame * 1000;
    };
    for (auto _ : state) {
        MenuController::Instance()->QuickChallenge->DelayOnPlay();
        runUntil("Game", toMatchReal, toMatchGame);
        GamePlayController::GetInstance()->LoadMenu();
        runUntil("Menu", toMenuReal, toMenuGame);
        // Back on the result screen: continue home for the next round.
        game.world().SceneRoot()->FindDeep("BtnContinue")->GetComponent<engine::Button>()->Click();
    }
    const double n = double(state.iterations());
    state.counters["to_match_real_ms"] = toMatchReal / n;
    state.counters["to_match_game_ms"] = toMatchGame / n;
    state.counters["to_menu_real_ms"] = toMenuReal / n;
    state.counters["to_menu_game_ms"] = toMenuGame / n;
}
BENCHMARK(BM_MenuToMatchToMenu)->Unit(benchmark::kMillisecond)->Iterations(20);

}  // namespace
