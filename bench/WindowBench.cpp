// The floor of a frame in a real window: one opaque full-screen texture drawn with blending and
// presented, on the renderer SDL picks (SDL_RENDER_DRIVER=software for the software renderer) with
// vsync off. A match frame is judged against it; bench/window_frames.sh runs both at each size.
// Skipped without a display.
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <vector>

namespace {

void BM_WindowFloor(benchmark::State& state) {
    const int w = int(state.range(0)), h = int(state.range(1));
    SDL_SetHint(SDL_HINT_RENDER_VSYNC, "0");
    // As the game's window does: the software renderer draws into the window's own pixels.
    SDL_SetHintWithPriority(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0", SDL_HINT_DEFAULT);
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        state.SkipWithError("no display");
        return;
    }
    SDL_Window* window = SDL_CreateWindow("floor", SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED, w, h, 0);
    SDL_Renderer* renderer = window ? SDL_CreateRenderer(window, -1, 0) : nullptr;
    SDL_Texture* texture =
        renderer ? SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, w, h) : nullptr;
    if (!texture) {
        state.SkipWithError("no window");
    } else {
        std::vector<uint32_t> pixels(size_t(w) * size_t(h));
        for (size_t i = 0; i < pixels.size(); ++i) pixels[i] = 0xff000000u | uint32_t(i * 2654435761u >> 8);
        SDL_UpdateTexture(texture, nullptr, pixels.data(), w * 4);
        SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
        std::vector<double> ms;
        for (auto _ : state) {
            const auto t0 = std::chrono::steady_clock::now();
            SDL_RenderCopy(renderer, texture, nullptr, nullptr);
            SDL_RenderPresent(renderer);
            ms.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count());
            SDL_Event e;
            while (SDL_PollEvent(&e)) {}
        }
        std::sort(ms.begin(), ms.end());
        state.counters["median_ms"] = ms.empty() ? 0 : ms[ms.size() / 2];
    }
    if (texture) SDL_DestroyTexture(texture);
    if (renderer) SDL_DestroyRenderer(renderer);
    if (window) SDL_DestroyWindow(window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}
BENCHMARK(BM_WindowFloor)
    ->ArgNames({"w", "h"})
    ->Args({540, 960})
    ->Args({1080, 1920})
    ->Args({1440, 2560})
    ->Unit(benchmark::kMillisecond)
    ->MinTime(2.0);

}  // namespace
