#include "engine/render/software/SoftwareWindow.h"

#include <SDL.h>

#include <algorithm>
#include <cstring>
#include <thread>

#include "engine/core/Log.h"
#include "engine/render/RenderTuning.h"
#include "engine/render/software/BandThreads.h"

namespace engine {

SoftwareWindow::SoftwareWindow(SDL_Window* window, SDL_Renderer* renderer, int rasterWorkers)
    : WindowTarget(window, renderer) {
    // The window copies texels itself, on a few threads at once where the cores the raster workers
    // leave allow (see RenderTuning for how many). Between paced frames they sleep.
    std::unique_ptr<BandThreads> threads;
    if (rasterWorkers > 1) {
        const int cores = int(std::thread::hardware_concurrency());
        threads =
            std::make_unique<BandThreads>(std::max(std::min(RenderTuning::kLeastBandThreads, rasterWorkers),
                                                   std::min(RenderTuning::kMostBandThreads, cores - 1 - rasterWorkers)),
                                          refreshInterval_ <= 0);
    }
    blits_ = std::make_unique<WindowBlits>(std::move(threads));
    // SDL's X11 framebuffer may be sent from another thread (Xlib is started for threads); the
    // others present through textures or the window system's main thread.
    if (const char* video = SDL_GetCurrentVideoDriver(); video && std::strcmp(video, "x11") == 0) {
        PresentFromThread([window](const SDL_Rect* areas, int count) {
            if (count > 0) SDL_UpdateWindowSurfaceRects(window, areas, count);
            else SDL_UpdateWindowSurface(window);
        });
    }
}

SoftwareWindow::~SoftwareWindow() {
    presenter_.reset();
    blits_.reset();
}

void SoftwareWindow::PresentFromThread(Presenter::Send send) {
    presenter_.reset();
    if (send) presenter_ = std::make_unique<Presenter>(std::move(send), RenderTuning::kMaxDirtyAreas);
}

void SoftwareWindow::WaitUntilShown() {
    if (presenter_) presenter_->Wait();
}

void SoftwareWindow::BeginFrame() {
    // The camera moves for many frames on end: the band threads start waking while the frame is
    // gathered.
    blits_->WakeIfBanded();
}

SDL_Surface* SoftwareWindow::OwnPixels() const {
    if (pass_ == Pass::IntoTexture) return nullptr;
    SDL_Surface* target = SDL_GetWindowSurface(window_);
    if (!target || target->w != width_ || target->h != height_ || SDL_MUSTLOCK(target) ||
        (target->format->format != SDL_PIXELFORMAT_RGB888 && target->format->format != SDL_PIXELFORMAT_ARGB8888))
        return nullptr;
    return target;
}

void SoftwareWindow::DrawFrame(Frame& frame) {
    // The last frame is still on its way to the screen: its pixels are not drawn over, and the next
    // frame drawn shows all that this one changes.
    dropped_ = presenter_ && presenter_->Busy() && pass_ != Pass::WholeAgain;
    if (dropped_) {
        presenter_->NoteDropped();
        return;
    }
    // The window keeps its last frame: only where it changes is drawn again.
    bool incremental = false;
    if (pass_ == Pass::IntoTexture) dirty_.Whole(frame.clip);
    else
        incremental =
            dirty_.Find(frame.commands, frame.first, OutputOf(frame), pass_ == Pass::WholeAgain, frame.pictures);
    const std::vector<SDL_Rect>& areas = dirty_.Areas();
    Clear(frame, areas, incremental);
    const std::vector<DrawCommand>& commands = frame.commands;
    SDL_Surface* target = OwnPixels();
    if (!target) {
        show_ = Show::Renderer;
        DrawThroughRenderer(frame, frame.first, commands.size(), areas, incremental);
        return;
    }
    show_ = !incremental ? Show::Whole : areas.empty() ? Show::Nothing : Show::Areas;
    // Runs of copies the window draws itself, and between them what the renderer must draw. A copy
    // outside every area drawn again is left out (nor resized).
    const auto shows = [&](const DrawCommand& c) {
        if (!c.texture) return false;
        if (!incremental) return true;
        for (const SDL_Rect& area : areas)
            if (SDL_HasIntersection(&c.box, &area)) return true;
        return false;
    };
    for (size_t i = frame.first; i < commands.size();) {
        blits_->Clear();
        for (; i < commands.size(); ++i)
            if (shows(commands[i]) && !blits_->Plan(commands[i], frame.pictures, dirty_)) break;
        if (!blits_->Empty()) {
            SDL_RenderFlush(renderer_);  // what the renderer has queued (the clearing) lands first
            blits_->Draw(target, areas, frame.clip);
        }
        if (i == commands.size()) break;
        DrawThroughRenderer(frame, i, i + 1, areas, incremental);
        SDL_RenderFlush(renderer_);
        ++i;
    }
}

void SoftwareWindow::Present() {
    if (dropped_) return;
    if (show_ == Show::Renderer) {
        SDL_RenderPresent(renderer_);
        ++presented_;
        exposed_ = false;
        return;
    }
    // Nothing changed: the screen keeps what it shows.
    if (show_ == Show::Nothing && !exposed_) return;
    ++presented_;
    // The window's pixels go to the screen only where they changed (the software renderer's own
    // present sends all of them every frame).
    SDL_RenderFlush(renderer_);
    const std::vector<SDL_Rect>& areas = dirty_.Areas();
    if (presenter_) {
        if (exposed_ || show_ == Show::Whole) presenter_->Show(nullptr, 0);
        else if (show_ == Show::Areas) presenter_->Show(areas.data(), int(areas.size()));
        // A window just shown or uncovered (the first frame too) is on the screen before going on.
        if (exposed_) presenter_->Wait();
    } else if (exposed_ || show_ == Show::Whole) {
        SDL_UpdateWindowSurface(window_);
    } else {
        SDL_UpdateWindowSurfaceRects(window_, areas.data(), int(areas.size()));
    }
    exposed_ = false;
}

SDL_Surface* SoftwareWindow::ReadBack(const std::function<void()>& drawAgain) {
    WaitUntilShown();
    SDL_Surface* target = OwnPixels();
    if (!target) return ReadBackThroughTexture(drawAgain);
    // The window keeps its frame in its own pixels: drawn whole there again and copied.
    pass_ = Pass::WholeAgain;
    drawAgain();
    pass_ = Pass::Shown;
    SDL_RenderFlush(renderer_);
    SDL_Surface* s = SDL_ConvertSurfaceFormat(target, SDL_PIXELFORMAT_ARGB8888, 0);
    if (!s) Log::Error(std::string("Cannot read the frame back: ") + SDL_GetError());
    return s;
}

}  // namespace engine
