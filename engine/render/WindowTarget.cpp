#include "engine/render/WindowTarget.h"

#include <SDL.h>

#include <algorithm>
#include <cstring>

#include "engine/core/Log.h"
#include "engine/render/software/SoftwareWindow.h"
#include "engine/sched/FramePacer.h"

namespace engine {

namespace {
// The GL renderer's driver name when it rasterises on the CPU (Mesa's llvmpipe, softpipe, swrast),
// else nullptr. A browser's WebGL names no driver.
const char* RasterisedOnTheCpu(SDL_Renderer* renderer) {
#if defined(__EMSCRIPTEN__)
    (void)renderer;
#else
    SDL_RendererInfo info{};
    if (SDL_GetRendererInfo(renderer, &info) != 0 || !info.name || std::strncmp(info.name, "opengl", 6) != 0)
        return nullptr;
    using GetString = const unsigned char* (*)(unsigned int);
    constexpr unsigned int kGlRenderer = 0x1F01;
    const auto getString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
    const auto* name = getString ? reinterpret_cast<const char*>(getString(kGlRenderer)) : nullptr;
    if (!name) return nullptr;
    for (const char* soft : {"llvmpipe", "softpipe", "swrast", "Software Rasterizer"})
        if (std::strstr(name, soft)) return soft;
#endif
    return nullptr;
}

bool DrawsInSoftware(SDL_Renderer* renderer) {
    SDL_RendererInfo info;
    return SDL_GetRendererInfo(renderer, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE) != 0;
}
}  // namespace

std::unique_ptr<RenderTarget> WindowTarget::Open(const std::string& title, int rasterWorkers) {
    SDL_SetHint(SDL_HINT_WINDOWS_DPI_AWARENESS, "permonitorv2");
    // The software renderer draws straight into the window's own pixels, not through an OpenGL
    // texture (another copy of every frame, and a GL driver in memory).
    SDL_SetHintWithPriority(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0", SDL_HINT_DEFAULT);
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        Log::Error(std::string("Cannot start the video system: ") + SDL_GetError());
        return nullptr;
    }
    SDL_Window* window = nullptr;
    SDL_Renderer* renderer = nullptr;
    const auto fail = [&](const char* what) -> std::unique_ptr<RenderTarget> {
        Log::Error(std::string(what) + SDL_GetError());
        if (renderer) SDL_DestroyRenderer(renderer);
        if (window) SDL_DestroyWindow(window);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return nullptr;
    };

    // Portrait 9:16, as tall as 90% of the display's usable height allows.
    SDL_Rect usable{0, 0, 1280, 800};
    if (SDL_GetDisplayUsableBounds(0, &usable) != 0 || usable.w <= 0 || usable.h <= 0) usable = {0, 0, 1280, 800};
    int h = int(usable.h * 0.9f);
    int w = h * 9 / 16;
    if (w > int(usable.w * 0.9f)) {
        w = int(usable.w * 0.9f);
        h = w * 16 / 9;
    }
    const auto open = [&] {
        window = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, std::max(w, 90),
                                  std::max(h, 160), SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
        if (window) SDL_SetWindowMinimumSize(window, 135, 240);
        return window != nullptr;
    };
    if (!open()) return fail("Cannot open the game window: ");
    renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
    // A GL driver that rasterises on the CPU redraws and copies the whole window every frame on all
    // cores; the software renderer draws only what changed. Unless a renderer was asked for by name,
    // the window is opened again for it (a window made for GL may have no pixels of its own).
    if (const char* gl = renderer ? RasterisedOnTheCpu(renderer) : nullptr;
        gl && !SDL_GetHint(SDL_HINT_RENDER_DRIVER)) {
        Log::Info(std::string("The graphics driver (") + gl + ") draws on the CPU: drawing with the software renderer");
        SDL_DestroyRenderer(renderer);
        renderer = nullptr;
        SDL_DestroyWindow(window);
        window = nullptr;
        if (!open()) return fail("Cannot open the game window: ");
    }
    if (!renderer) renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
    if (!renderer) return fail("Cannot make a renderer for the window: ");
    if (DrawsInSoftware(renderer)) return std::make_unique<SoftwareWindow>(window, renderer, rasterWorkers);
    return std::make_unique<GpuWindow>(window, renderer);
}

WindowTarget::WindowTarget(SDL_Window* window, SDL_Renderer* renderer) : window_(window) {
    renderer_ = renderer;
    RefreshSize();
    FindRefreshInterval();
}

WindowTarget::~WindowTarget() {
    if (frame_) SDL_DestroyTexture(frame_);
    SDL_DestroyRenderer(renderer_);
    SDL_DestroyWindow(window_);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

void WindowTarget::RefreshSize() {
    int w = 0, h = 0;
    if (SDL_GetRendererOutputSize(renderer_, &w, &h) == 0 && w > 0 && h > 0) {
        width_ = w;
        height_ = h;
    }
}

void WindowTarget::FindRefreshInterval() {
    // SDL_RENDER_VSYNC=0 (the environment or the hint): frames as fast as they come, for benchmarks.
    paced_ = SDL_GetHintBoolean(SDL_HINT_RENDER_VSYNC, SDL_TRUE);
    SDL_DisplayMode mode{};
    refreshInterval_ =
        !paced_ ? 0
                : FramePacer::IntervalForRate(SDL_GetWindowDisplayMode(window_, &mode) == 0 ? mode.refresh_rate : 0);
}

void WindowTarget::OnWindowEvent(const SDL_Event& e) {
    if (e.type != SDL_WINDOWEVENT) return;
    if (e.window.event != SDL_WINDOWEVENT_MOVED) exposed_ = true;
    if (e.window.event == SDL_WINDOWEVENT_DISPLAY_CHANGED) FindRefreshInterval();
}

void WindowTarget::ToggleFullscreen() {
    WaitUntilShown();
    const bool full = (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
    SDL_SetWindowFullscreen(window_, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
    RefreshSize();
    FindRefreshInterval();
}

SDL_Surface* WindowTarget::ReadBackThroughTexture(const std::function<void()>& drawAgain) {
    if (!frame_ || frameWidth_ != width_ || frameHeight_ != height_) {
        if (frame_) SDL_DestroyTexture(frame_);
        frame_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, width_, height_);
        frameWidth_ = width_;
        frameHeight_ = height_;
    }
    if (!frame_ || SDL_SetRenderTarget(renderer_, frame_) != 0) {
        Log::Error(std::string("Cannot read the frame back: ") + SDL_GetError());
        return nullptr;
    }
    pass_ = Pass::IntoTexture;
    drawAgain();
    pass_ = Pass::Shown;
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, width_, height_, 32, SDL_PIXELFORMAT_ARGB8888);
    const int rc = s ? SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_ARGB8888, s->pixels, s->pitch) : -1;
    SDL_SetRenderTarget(renderer_, nullptr);
    if (rc != 0) {
        Log::Error(std::string("Cannot read the frame back: ") + SDL_GetError());
        if (s) SDL_FreeSurface(s);
        return nullptr;
    }
    return s;
}

GpuWindow::GpuWindow(SDL_Window* window, SDL_Renderer* renderer) : WindowTarget(window, renderer) {
    SDL_RendererInfo info{};
    vsync_ = SDL_GetRendererInfo(renderer_, &info) == 0 && (info.flags & SDL_RENDERER_PRESENTVSYNC) != 0;
    RefreshSize();
}

void GpuWindow::DrawFrame(Frame& frame) {
    bool incremental = false;
    if (pass_ == Pass::IntoTexture) {
        dirty_.Whole(frame.clip);
    } else {
        incremental = dirty_.Find(frame.commands, frame.first, OutputOf(frame), false, frame.pictures);
        // A window just shown or resized is drawn whole, and a frame that changes nothing is not
        // drawn at all.
        if (exposed_) {
            incremental = false;
            dirty_.Whole(frame.clip);
        } else if (dirty_.Still()) {
            still_ = true;
            ++stillFrames_;
            drawnShare_ = 0;
            return;
        }
    }
    still_ = false;
    if (pass_ == Pass::Shown && DrawFieldScaled(frame, incremental)) return;
    Clear(frame, dirty_.Areas(), incremental);
    DrawThroughRenderer(frame, frame.first, frame.commands.size(), dirty_.Areas(), incremental);
}

void GpuWindow::Present() {
    waited_ = false;
    if (still_) return;
    SDL_RenderPresent(renderer_);
    ++presented_;
    waited_ = vsync_ && paced_;
    exposed_ = false;
}

}  // namespace engine
