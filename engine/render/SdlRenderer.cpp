#include "engine/render/SdlRenderer.h"

#include <SDL.h>
#include <SDL_image.h>

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <thread>
#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include "engine/Game.h"
#include "engine/core/Log.h"
#include "engine/render/RasterWorkers.h"
#include "engine/render/Sprites.h"
#include "engine/render/software/BandThreads.h"
#include "engine/scene/Node.h"
#include "engine/scene/World.h"
#include "engine/sched/FramePacer.h"

namespace engine {

namespace {
constexpr float kCanvasWidth = 540, kCanvasHeight = 960;

Uint8 Byte(float v) { return Uint8(std::lround(Clamp(v, 0, 1) * 255.0f)); }
uint32_t Rgb(const Color& c) { return (uint32_t(Byte(c.r)) << 16) | (uint32_t(Byte(c.g)) << 8) | Byte(c.b); }
}  // namespace

std::unique_ptr<Renderer> Renderer::CreateWindow(const std::string& title) { return SdlRenderer::OpenWindow(title); }
std::unique_ptr<Renderer> Renderer::CreateOffscreen(int width, int height) {
    return SdlRenderer::OpenOffscreen(width, height);
}

void SdlRenderer::KeepPixelsApart() {
#if defined(__GLIBC__)
    // Pixel buffers of a quarter of a megabyte and more (rasters, textures) get mappings of their
    // own, handed back to the system when freed. Otherwise the allocator keeps freed pixels in its
    // heaps (one per worker thread), fragmented: tens of megabytes over a match at 1080x1920, and
    // more with every match.
    mallopt(M_MMAP_THRESHOLD, 256 * 1024);
#endif
}

std::unique_ptr<SdlRenderer> SdlRenderer::OpenOffscreen(int width, int height) {
    KeepPixelsApart();
    if (width <= 0 || height <= 0) {
        Log::Error("Offscreen size must be positive, got " + std::to_string(width) + "x" + std::to_string(height));
        return nullptr;
    }
    std::unique_ptr<SdlRenderer> r(new SdlRenderer());
    r->surface_ = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
    if (r->surface_) r->renderer_ = SDL_CreateSoftwareRenderer(r->surface_);
    if (!r->renderer_) {
        Log::Error(std::string("Cannot make an offscreen renderer: ") + SDL_GetError());
        return nullptr;
    }
    r->width_ = width;
    r->height_ = height;
    if (!r->Setup()) return nullptr;
    return r;
}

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
}  // namespace

std::unique_ptr<SdlRenderer> SdlRenderer::OpenWindow(const std::string& title) {
    KeepPixelsApart();
    SDL_SetHint(SDL_HINT_WINDOWS_DPI_AWARENESS, "permonitorv2");
    // The software renderer draws straight into the window's own pixels, not through an OpenGL
    // texture (another copy of every frame, and a GL driver in memory).
    SDL_SetHintWithPriority(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0", SDL_HINT_DEFAULT);
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        Log::Error(std::string("Cannot start the video system: ") + SDL_GetError());
        return nullptr;
    }
    std::unique_ptr<SdlRenderer> r(new SdlRenderer());
    r->videoStarted_ = true;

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
        r->window_ = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, std::max(w, 90),
                                      std::max(h, 160), SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
        if (r->window_) SDL_SetWindowMinimumSize(r->window_, 135, 240);
        return r->window_ != nullptr;
    };
    if (!open()) {
        Log::Error(std::string("Cannot open the game window: ") + SDL_GetError());
        return nullptr;
    }
    r->renderer_ = SDL_CreateRenderer(r->window_, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
    // A GL driver that rasterises on the CPU redraws and copies the whole window every frame on all
    // cores; the software renderer draws only what changed. Unless a renderer was asked for by name,
    // the window is opened again for it (a window made for GL may have no pixels of its own).
    if (const char* gl = r->renderer_ ? RasterisedOnTheCpu(r->renderer_) : nullptr;
        gl && !SDL_GetHint(SDL_HINT_RENDER_DRIVER)) {
        Log::Info(std::string("The graphics driver (") + gl + ") draws on the CPU: drawing with the software renderer");
        SDL_DestroyRenderer(r->renderer_);
        r->renderer_ = nullptr;
        SDL_DestroyWindow(r->window_);
        r->window_ = nullptr;
        if (!open()) {
            Log::Error(std::string("Cannot open the game window: ") + SDL_GetError());
            return nullptr;
        }
    }
    if (!r->renderer_) r->renderer_ = SDL_CreateRenderer(r->window_, -1, SDL_RENDERER_SOFTWARE);
    if (!r->renderer_) {
        Log::Error(std::string("Cannot make a renderer for the window: ") + SDL_GetError());
        return nullptr;
    }
    r->RefreshSize();
    if (!r->Setup()) return nullptr;
    return r;
}

bool SdlRenderer::Setup() {
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
    pictures_ = std::make_unique<PictureTextures>(renderer_);
    // A window rasterises its pictures on worker threads; an offscreen frame (tests, screenshots)
    // shows the same whatever the timing.
    if (window_) pictures_->SetWorkers(RasterWorkers::ThreadsForThisMachine());
    // A window on the software renderer copies texels itself, on a few threads at once (see
    // RenderTuning for how many). Between paced frames they sleep.
    if (window_) pictures_->SetOwnPixels(true);
    if (window_) FindRefreshInterval();
    std::unique_ptr<BandThreads> threads;
    if (const int workers = RasterWorkers::ThreadsForThisMachine(); window_ && pictures_->Software() && workers > 1) {
        const int cores = int(std::thread::hardware_concurrency());
        threads = std::make_unique<BandThreads>(std::max(std::min(RenderTuning::kLeastBandThreads, workers),
                                                         std::min(RenderTuning::kMostBandThreads, cores - 1 - workers)),
                                                refreshInterval_ <= 0);
    }
    blits_ = std::make_unique<WindowBlits>(std::move(threads));
    texts_ = std::make_unique<TextTextures>(renderer_);
    walk_ = std::make_unique<NodeWalk>(*pictures_, *texts_);
    // SDL's X11 framebuffer may be sent from another thread (Xlib is started for threads); the
    // others present through textures or the window system's main thread.
    if (const char* video = SDL_GetCurrentVideoDriver();
        window_ && pictures_->Software() && video && std::strcmp(video, "x11") == 0) {
        SDL_Window* w = window_;
        PresentFromThread([w](const SDL_Rect* areas, int count) {
            if (count > 0) SDL_UpdateWindowSurfaceRects(w, areas, count);
            else SDL_UpdateWindowSurface(w);
        });
    }
    return true;
}

void SdlRenderer::FindRefreshInterval() {
    SDL_RendererInfo info{};
    // SDL's software renderer says it has vsync, but its present never waits.
    vsync_ = SDL_GetRendererInfo(renderer_, &info) == 0 && (info.flags & SDL_RENDERER_PRESENTVSYNC) != 0 &&
             !pictures_->Software();
    // SDL_RENDER_VSYNC=0 (the environment or the hint): frames as fast as they come, for benchmarks.
    if (!SDL_GetHintBoolean(SDL_HINT_RENDER_VSYNC, SDL_TRUE)) {
        vsync_ = false;
        refreshInterval_ = 0;
        return;
    }
    SDL_DisplayMode mode{};
    refreshInterval_ =
        FramePacer::IntervalForRate(SDL_GetWindowDisplayMode(window_, &mode) == 0 ? mode.refresh_rate : 0);
}

void SdlRenderer::PresentFromThread(Presenter::Send send) {
    presenter_.reset();
    if (send && window_) presenter_ = std::make_unique<Presenter>(std::move(send), RenderTuning::kMaxDirtyAreas);
}

SdlRenderer::~SdlRenderer() {
    presenter_.reset();
    blits_.reset();
    walk_.reset();
    pictures_.reset();
    texts_.reset();
    if (frame_) SDL_DestroyTexture(frame_);
    if (renderer_) SDL_DestroyRenderer(renderer_);
    if (window_) SDL_DestroyWindow(window_);
    if (surface_) SDL_FreeSurface(surface_);
    if (videoStarted_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

void SdlRenderer::RefreshSize() {
    if (!window_) return;
    int w = 0, h = 0;
    if (SDL_GetRendererOutputSize(renderer_, &w, &h) == 0 && w > 0 && h > 0) {
        width_ = w;
        height_ = h;
    }
}

void SdlRenderer::ToggleFullscreen() {
    if (!window_) return;
    if (presenter_) presenter_->Wait();
    bool full = (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
    SDL_SetWindowFullscreen(window_, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
    RefreshSize();
    FindRefreshInterval();
}

bool SdlRenderer::PumpEvents(Input& input) {
    if (!window_) return true;
    RefreshSize();
    bool open = true;
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        if (e.type == SDL_WINDOWEVENT && e.window.event != SDL_WINDOWEVENT_MOVED) exposed_ = true;
        if (e.type == SDL_WINDOWEVENT && e.window.event == SDL_WINDOWEVENT_DISPLAY_CHANGED) FindRefreshInterval();
        int ww = 0, wh = 0;
        SDL_GetWindowSize(window_, &ww, &wh);
        switch (input_.Handle(e, input, *this, Vec2{float(ww), float(wh)})) {
            case SdlInput::Action::Quit: open = false; break;
            case SdlInput::Action::FocusLost: focusLost_ = true; break;
            case SdlInput::Action::ToggleFullscreen: ToggleFullscreen(); break;
            case SdlInput::Action::Resized: RefreshSize(); break;
            case SdlInput::Action::None: break;
        }
    }
    return open;
}

void SdlRenderer::Draw(World& world) {
    RefreshSize();
    // The window is drawn into directly; only a screenshot draws a frame into a texture.
    Render(world);
    Present();
    // After the frame is shown: pictures queued for another density, a little at a time.
    pictures_->Pump(pumpMilliseconds);
}

void SdlRenderer::Present() {
    waited_ = false;
    if (!window_) {
        SDL_RenderFlush(renderer_);
        return;
    }
    if (dropped_ || (show_ == Show::Nothing && !pictures_->Software())) return;
    if (show_ == Show::Renderer) {
        SDL_RenderPresent(renderer_);
        ++presented_;
        waited_ = vsync_;
        exposed_ = false;
        return;
    }
    // Nothing changed: the screen keeps what it shows.
    if (show_ == Show::Nothing && !exposed_) return;
    ++presented_;
    // The window's pixels go to the screen only where they changed (the software renderer's own
    // present sends all of them every frame).
    SDL_RenderFlush(renderer_);
    if (presenter_) {
        if (exposed_ || show_ == Show::Whole) presenter_->Show(nullptr, 0);
        else if (show_ == Show::Areas) presenter_->Show(dirty_.Areas().data(), int(dirty_.Areas().size()));
        // A window just shown or uncovered (the first frame too) is on the screen before going on.
        if (exposed_) presenter_->Wait();
    } else if (exposed_ || show_ == Show::Whole) {
        SDL_UpdateWindowSurface(window_);
    } else {
        SDL_UpdateWindowSurfaceRects(window_, dirty_.Areas().data(), int(dirty_.Areas().size()));
    }
    exposed_ = false;
}

void SdlRenderer::PlaceCanvas() {
    // Everything outside the canvas is letterbox.
    ppu_ = PixelsPerUnit();
    Vec2 lo = CanvasToPixel({-kCanvasWidth / 2, kCanvasHeight / 2});
    Vec2 hi = CanvasToPixel({kCanvasWidth / 2, -kCanvasHeight / 2});
    clip_.x = int(std::lround(lo.x));
    clip_.y = int(std::lround(lo.y));
    clip_.w = int(std::lround(hi.x)) - clip_.x;
    clip_.h = int(std::lround(hi.y)) - clip_.y;
}

bool SdlRenderer::Covers(const DrawCommand& c) const {
    return c.opaque && !c.turned && c.color.a == 255 && c.left <= float(clip_.x) && c.top <= float(clip_.y) &&
           c.right >= float(clip_.x + clip_.w) && c.bottom >= float(clip_.y + clip_.h);
}

void SdlRenderer::Render(World& world) {
    lastWorld_ = &world;
    // The camera moves for many frames on end: the band threads start waking while this one gathers.
    if (blits_) blits_->WakeIfBanded();
    PlaceCanvas();
    const SDL_Rect clip{clip_.x, clip_.y, clip_.w, clip_.h};
    pictures_->SetOutputPixels(size_t(width_) * size_t(height_));
    texts_->SetOutputPixels(size_t(width_) * size_t(height_));
    walk_->Gather(world, NodeWalk::Canvas{clip, ppu_, CanvasToPixel({0, 0})}, commands_);
    // The last frame is still on its way to the screen: its pixels are not drawn over, and the
    // next frame drawn shows all that this one changes.
    dropped_ = presenter_ && presenter_->Busy() && !wholeFrame_;
    if (dropped_) {
        presenter_->NoteDropped();
        return;
    }

    // What the last opaque picture over the whole canvas hides is not drawn, the clearing included.
    size_t first = commands_.size();
    while (first > 0 && !Covers(commands_[first - 1])) --first;
    const bool covered = first > 0;
    if (covered) --first;
    // The window keeps its last frame: only where it changes is drawn again.
    bool incremental = FindChanges(first, clip);
    if (window_ && !fullFrame_ && !pictures_->Software()) {
        // Through the renderer: a window just shown or resized is drawn whole, and a frame that
        // changes nothing is not drawn at all (a frame the window keeps draws nothing below, as no
        // area changed).
        if (exposed_) {
            incremental = false;
            dirty_.Whole(clip);
        } else if (dirty_.Still()) {
            show_ = Show::Nothing;
            ++stillFrames_;
            drawnShare_ = 0;
            return;
        }
    }
    long drawn = 0;
    for (const SDL_Rect& r : dirty_.Areas()) drawn += long(r.w) * r.h;
    drawnShare_ = clip.w > 0 && clip.h > 0 ? double(drawn) / (double(clip.w) * clip.h) : 1;
    SDL_RenderSetClipRect(renderer_, nullptr);
    SDL_SetRenderDrawColor(renderer_, Byte(clearColor.r), Byte(clearColor.g), Byte(clearColor.b), 255);
    if (incremental) {
        if (!covered)
            for (const SDL_Rect& r : dirty_.Areas()) SDL_RenderFillRect(renderer_, &r);
    } else if (!covered) {
        SDL_RenderClear(renderer_);
    } else {
        // Only the letterbox bars.
        const SDL_Rect bars[4] = {{0, 0, width_, clip.y},
                                  {0, clip.y + clip.h, width_, height_ - clip.y - clip.h},
                                  {0, clip.y, clip.x, clip.h},
                                  {clip.x + clip.w, clip.y, width_ - clip.x - clip.w, clip.h}};
        for (const SDL_Rect& r : bars)
            if (r.w > 0 && r.h > 0) SDL_RenderFillRect(renderer_, &r);
    }
    SDL_Surface* target = DirectTarget();
    if (!target) {
        show_ = Show::Renderer;
        DrawThroughRenderer(first, commands_.size(), incremental);
        return;
    }
    show_ = !incremental ? Show::Whole : dirty_.Areas().empty() ? Show::Nothing : Show::Areas;
    // Runs of copies the window draws itself, and between them what the renderer must draw. A copy
    // outside every area drawn again is left out (nor resized).
    const auto shows = [&](const DrawCommand& c) {
        if (!c.texture) return false;
        if (!incremental) return true;
        for (const SDL_Rect& area : dirty_.Areas())
            if (SDL_HasIntersection(&c.box, &area)) return true;
        return false;
    };
    for (size_t i = first; i < commands_.size();) {
        blits_->Clear();
        for (; i < commands_.size(); ++i)
            if (shows(commands_[i]) && !blits_->Plan(commands_[i], *pictures_, dirty_)) break;
        if (!blits_->Empty()) {
            SDL_RenderFlush(renderer_);  // what the renderer has queued (the clearing) lands first
            blits_->Draw(target, dirty_.Areas(), clip);
        }
        if (i == commands_.size()) break;
        DrawThroughRenderer(i, i + 1, incremental);
        SDL_RenderFlush(renderer_);
        ++i;
    }
}

void SdlRenderer::DrawThroughRenderer(size_t begin, size_t end, bool incremental) {
    for (const SDL_Rect& area : dirty_.Areas()) {
        SDL_RenderSetClipRect(renderer_, &area);
        for (size_t i = begin; i < end; ++i) {
            const DrawCommand& c = commands_[i];
            if (!c.texture) continue;
            if (incremental && !SDL_HasIntersection(&c.box, &area)) continue;
            pictures_->PrepareBlend(c.texture, c.opaque, c.color.a);
            if (c.turned) {
                static const int kIndices[6] = {0, 1, 2, 0, 2, 3};
                SDL_RenderGeometry(renderer_, pictures_->Texels(c.texture), c.vert, 4, kIndices, 6);
                continue;
            }
            if (uint32_t rgb = 0; pictures_->Solid(c.texture, rgb)) {
                // One colour throughout: a filled rectangle in that colour times the tint.
                const auto mul = [](uint32_t a, uint8_t b) { return Uint8((a * b + 127) / 255); };
                SDL_SetRenderDrawBlendMode(renderer_, c.color.a == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
                SDL_SetRenderDrawColor(renderer_, mul((rgb >> 16) & 0xff, c.color.r), mul((rgb >> 8) & 0xff, c.color.g),
                                       mul(rgb & 0xff, c.color.b), c.color.a);
                const int x0 = int(std::lround(c.left)), y0 = int(std::lround(c.top));
                const SDL_Rect r{x0, y0, int(std::lround(c.right)) - x0, int(std::lround(c.bottom)) - y0};
                SDL_RenderFillRect(renderer_, &r);
                SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
                continue;
            }
            if (pictures_->Software() &&
                CopyPixels(c.texture, c.left, c.top, c.right, c.bottom, c.u0, c.v0, c.u1, c.v1, c.color))
                continue;
            static const int kIndices[6] = {0, 1, 2, 0, 2, 3};
            SDL_Vertex vert[4] = {{{c.left, c.top}, c.color, {c.u0, c.v0}},
                                  {{c.right, c.top}, c.color, {c.u1, c.v0}},
                                  {{c.right, c.bottom}, c.color, {c.u1, c.v1}},
                                  {{c.left, c.bottom}, c.color, {c.u0, c.v1}}};
            SDL_RenderGeometry(renderer_, pictures_->Texels(c.texture), vert, 4, kIndices, 6);
        }
    }
    SDL_RenderSetClipRect(renderer_, nullptr);
}

SDL_Surface* SdlRenderer::DirectTarget() const {
    if (!window_ || fullFrame_ || !pictures_->Software()) return nullptr;
    SDL_Surface* target = SDL_GetWindowSurface(window_);
    if (!target || target->w != width_ || target->h != height_ || SDL_MUSTLOCK(target) ||
        (target->format->format != SDL_PIXELFORMAT_RGB888 && target->format->format != SDL_PIXELFORMAT_ARGB8888))
        return nullptr;
    return target;
}

bool SdlRenderer::FindChanges(size_t first, const SDL_Rect& clip) {
    // A screenshot's frame is drawn elsewhere and leaves what the window shows as it was.
    if (!window_ || fullFrame_) {
        dirty_.Whole(clip);
        return false;
    }
    const DirtyAreas::Output output{clip, width_, height_, Rgb(clearColor), walk_->Now()};
    return dirty_.Find(commands_, first, output, wholeFrame_, *pictures_);
}

bool SdlRenderer::CopyPixels(SDL_Texture* texture, float left, float top, float right, float bottom, float u0, float v0,
                             float u1, float v1, SDL_Color color) {
    SDL_Texture* texels = pictures_->Texels(texture);
    int tw = 0, th = 0;
    if (SDL_QueryTexture(texels, nullptr, nullptr, &tw, &th) != 0) return false;
    CopyPlan plan;
    if (!PlanCopy(left, top, right, bottom, u0, v0, u1, v1, tw, th, plan)) return true;  // less than half a pixel shows
    const int w = plan.to.w, h = plan.to.h;
    // A tint or a fade goes into resized texels (the renderer's own modulated copy is several times
    // slower than a plain one).
    const uint32_t modulation =
        (uint32_t(color.a) << 24) | (uint32_t(color.r) << 16) | (uint32_t(color.g) << 8) | color.b;
    const bool modulated = modulation != 0xffffffffu;
    SDL_Texture* drawn = nullptr;
    SDL_Rect from = plan.from;
    if (plan.sameSize) {
        drawn = texels;  // copied as it is
        if (modulated && (drawn = pictures_->Resizes().Resized(texture, from, w, h, modulation))) from = {0, 0, w, h};
    } else if (pictures_->Opaque(texture) && !modulated) {
        // Opaque and unmodulated, resized (the ground in a zoom, before its tiles at the new size are
        // made): the renderer stretches it straight into the frame, to the nearest texel.
        SDL_SetTextureScaleMode(texels, SDL_ScaleModeNearest);
        SDL_RenderCopy(renderer_, texels, &from, &plan.to);
        SDL_SetTextureScaleMode(texels, SDL_ScaleModeLinear);
        return true;
    } else {
        // Every texel the rectangle touches, resized smoothly.
        from = TouchedTexels(plan, tw, th);
        drawn = pictures_->Resizes().Resized(texture, from, w, h, modulation);
        from = {0, 0, w, h};
    }
    if (!drawn) return false;
    if (drawn != texels) pictures_->PrepareBlend(drawn, pictures_->Opaque(texture), color.a, true);
    SDL_RenderCopy(renderer_, drawn, &from, &plan.to);
    return true;
}

SDL_Surface* SdlRenderer::ReadBack() {
    if (surface_ || !lastWorld_) return nullptr;
    if (presenter_) presenter_->Wait();
    if (SDL_Surface* target = DirectTarget()) {
        // The window keeps its frame in its own pixels: drawn whole there again and copied.
        wholeFrame_ = true;
        Render(*lastWorld_);
        wholeFrame_ = false;
        SDL_RenderFlush(renderer_);
        SDL_Surface* s = SDL_ConvertSurfaceFormat(target, SDL_PIXELFORMAT_ARGB8888, 0);
        if (!s) Log::Error(std::string("Cannot read the frame back: ") + SDL_GetError());
        return s;
    }
    // The window's own buffer is gone once presented: the last frame is drawn again into a texture.
    if (!frame_ || frameWidth_ != width_ || frameHeight_ != height_) {
        if (frame_) SDL_DestroyTexture(frame_);
        frame_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, width_, height_);
        frameWidth_ = width_;
        frameHeight_ = height_;
    }
    if (!frame_ || !lastWorld_ || SDL_SetRenderTarget(renderer_, frame_) != 0) {
        Log::Error(std::string("Cannot read the frame back: ") + SDL_GetError());
        return nullptr;
    }
    fullFrame_ = true;  // a texture of its own, not the window's last frame
    Render(*lastWorld_);
    fullFrame_ = false;
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, width_, height_, 32, SDL_PIXELFORMAT_ARGB8888);
    int rc = s ? SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_ARGB8888, s->pixels, s->pitch) : -1;
    SDL_SetRenderTarget(renderer_, nullptr);
    if (rc != 0) {
        Log::Error(std::string("Cannot read the frame back: ") + SDL_GetError());
        if (s) SDL_FreeSurface(s);
        return nullptr;
    }
    return s;
}

namespace {
// An SDL stream that appends what is written to a string: the PNG is made in memory and then written
// with every write checked, since SDL_image does not report a failed close (a full disk).
SDL_RWops* StringWriter(std::string& out) {
    SDL_RWops* rw = SDL_AllocRW();
    if (!rw) return nullptr;
    rw->type = SDL_RWOPS_UNKNOWN;
    rw->hidden.unknown.data1 = &out;
    rw->size = [](SDL_RWops* r) -> Sint64 {
        return Sint64(static_cast<std::string*>(r->hidden.unknown.data1)->size());
    };
    rw->seek = [](SDL_RWops* r, Sint64 offset, int whence) -> Sint64 {
        const Sint64 size = Sint64(static_cast<std::string*>(r->hidden.unknown.data1)->size());
        return whence == RW_SEEK_CUR && offset == 0 ? size : whence == RW_SEEK_END && offset == 0 ? size : -1;
    };
    rw->read = [](SDL_RWops*, void*, size_t, size_t) -> size_t { return 0; };
    rw->write = [](SDL_RWops* r, const void* data, size_t size, size_t count) -> size_t {
        static_cast<std::string*>(r->hidden.unknown.data1)->append(static_cast<const char*>(data), size * count);
        return count;
    };
    rw->close = [](SDL_RWops* r) -> int {
        SDL_FreeRW(r);
        return 0;
    };
    return rw;
}

// Writes `bytes` to `path`; false with `error` on any failed write or close.
bool WriteWholeFile(const std::string& path, const std::string& bytes, std::string& error) {
    int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NOCTTY | O_CLOEXEC, 0644);
    if (fd < 0) {
        error = std::strerror(errno);
        return false;
    }
    const char* data = bytes.data();
    size_t left = bytes.size();
    while (left > 0) {
        ssize_t n = ::write(fd, data, left);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            error = n < 0 ? std::strerror(errno) : "nothing was written";
            ::close(fd);
            return false;
        }
        data += n;
        left -= size_t(n);
    }
    if (::close(fd) != 0) {
        error = std::strerror(errno);
        return false;
    }
    return true;
}
}  // namespace

bool SdlRenderer::SavePNG(const std::string& path) {
    SDL_Surface* s = surface_;
    SDL_Surface* copy = nullptr;
    if (!s) s = copy = ReadBack();
    if (!s) return false;
    std::string png;
    SDL_RWops* out = StringWriter(png);
    int rc = out ? IMG_SavePNG_RW(s, out, 1) : -1;
    if (copy) SDL_FreeSurface(copy);
    if (rc != 0) {
        Log::Error("Cannot save the screenshot " + path + ": " + IMG_GetError());
        return false;
    }
    std::string error;
    if (!WriteWholeFile(path, png, error)) {
        Log::Error("Cannot save the screenshot " + path + ": " + error);
        return false;
    }
    return true;
}

Color SdlRenderer::ReadPixel(int x, int y) {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return Color::Clear();
    Uint32 value = 0;
    SDL_PixelFormat* format = nullptr;
    if (surface_) {
        value =
            *reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(surface_->pixels) + y * surface_->pitch + x * 4);
        format = surface_->format;
    } else {
        SDL_Surface* frame = ReadBack();
        if (!frame) return Color::Clear();
        value = *reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(frame->pixels) + y * frame->pitch + x * 4);
        SDL_FreeSurface(frame);
    }
    Uint8 r, g, b, a;
    if (format) {
        SDL_GetRGBA(value, format, &r, &g, &b, &a);
    } else {
        a = Uint8(value >> 24), r = Uint8(value >> 16), g = Uint8(value >> 8), b = Uint8(value);
    }
    return Color{r / 255.0f, g / 255.0f, b / 255.0f, a / 255.0f};
}

}  // namespace engine
