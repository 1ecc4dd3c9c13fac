#include "engine/render/SdlRenderer.h"

#include <SDL.h>
#include <SDL_image.h>

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstring>
#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include "engine/Game.h"
#include "engine/core/Log.h"
#include "engine/render/OffscreenTarget.h"
#include "engine/render/RasterWorkers.h"
#include "engine/render/Sprites.h"
#include "engine/render/WindowTarget.h"
#include "engine/scene/Node.h"
#include "engine/scene/World.h"

namespace engine {

namespace {
constexpr float kCanvasWidth = 540, kCanvasHeight = 960;

// Sets the allocator up for many large pixel buffers that come and go (glibc).
void KeepPixelsApart() {
#if defined(__GLIBC__)
    // Pixel buffers of a quarter of a megabyte and more (rasters, textures) get mappings of their
    // own, handed back to the system when freed. Otherwise the allocator keeps freed pixels in its
    // heaps (one per worker thread), fragmented: tens of megabytes over a match at 1080x1920, and
    // more with every match.
    mallopt(M_MMAP_THRESHOLD, 256 * 1024);
#endif
}
}  // namespace

std::unique_ptr<Renderer> Renderer::CreateWindow(const std::string& title) { return SdlRenderer::OpenWindow(title); }
std::unique_ptr<Renderer> Renderer::CreateOffscreen(int width, int height) {
    return SdlRenderer::OpenOffscreen(width, height);
}

std::unique_ptr<SdlRenderer> SdlRenderer::OpenOffscreen(int width, int height) {
    KeepPixelsApart();
    std::unique_ptr<RenderTarget> target = OffscreenTarget::Open(width, height);
    if (!target) return nullptr;
    std::unique_ptr<SdlRenderer> r(new SdlRenderer(std::move(target)));
    if (!r->Setup()) return nullptr;
    return r;
}

std::unique_ptr<SdlRenderer> SdlRenderer::OpenWindow(const std::string& title) {
    KeepPixelsApart();
    std::unique_ptr<RenderTarget> target = WindowTarget::Open(title, RasterWorkers::ThreadsForThisMachine());
    if (!target) return nullptr;
    std::unique_ptr<SdlRenderer> r(new SdlRenderer(std::move(target)));
    if (!r->Setup()) return nullptr;
    return r;
}

bool SdlRenderer::Setup() {
    SDL_Renderer* renderer = target_->Renderer();
    SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
    pictures_ = std::make_unique<PictureTextures>(renderer);
    // A window rasterises its pictures on worker threads; an offscreen frame (tests, screenshots)
    // shows the same whatever the timing.
    if (target_->Window()) {
        pictures_->SetWorkers(RasterWorkers::ThreadsForThisMachine());
        pictures_->SetOwnPixels(true);
    }
    texts_ = std::make_unique<TextTextures>(renderer);
    walk_ = std::make_unique<NodeWalk>(*pictures_, *texts_);
    return true;
}

SdlRenderer::~SdlRenderer() {
    // What is on its way to the screen lands before the textures go, then the caches before the
    // renderer that made their textures.
    target_->WaitUntilShown();
    walk_.reset();
    pictures_.reset();
    texts_.reset();
}

bool SdlRenderer::PumpEvents(Input& input) {
    SDL_Window* window = target_->Window();
    if (!window) return true;
    target_->RefreshSize();
    bool open = true;
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        target_->OnWindowEvent(e);
        int ww = 0, wh = 0;
        SDL_GetWindowSize(window, &ww, &wh);
        switch (input_.Handle(e, input, *this, Vec2{float(ww), float(wh)})) {
            case SdlInput::Action::Quit: open = false; break;
            case SdlInput::Action::FocusLost: focusLost_ = true; break;
            case SdlInput::Action::ToggleFullscreen: target_->ToggleFullscreen(); break;
            case SdlInput::Action::Resized: target_->RefreshSize(); break;
            case SdlInput::Action::None: break;
        }
    }
    return open;
}

void SdlRenderer::Draw(World& world) {
    target_->RefreshSize();
    Render(world);
    target_->Present();
    // After the frame is shown: pictures queued for another density, a little at a time.
    pictures_->Pump(pumpMilliseconds);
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

void SdlRenderer::Render(World& world) {
    lastWorld_ = &world;
    target_->BeginFrame();
    PlaceCanvas();
    const size_t outputPixels = size_t(Width()) * size_t(Height());
    pictures_->SetOutputPixels(outputPixels);
    // Texts are made for the output's own pixels.
    const float textDensity = target_->OutputDensity();
    texts_->SetOutputPixels(size_t(double(outputPixels) * textDensity * textDensity));
    const SDL_Rect clip{clip_.x, clip_.y, clip_.w, clip_.h};
    NodeWalk::Canvas canvas{clip, ppu_, CanvasToPixel({0, 0})};
    canvas.outputDensity = textDensity;
    walk_->Gather(world, canvas, commands_);
    RenderTarget::Frame frame{commands_, *pictures_, clip, clearColor, walk_->Now()};
    RenderTarget::FindCovered(frame);
    target_->DrawFrame(frame);
}

SDL_Surface* SdlRenderer::ReadBack() {
    if (!lastWorld_) return nullptr;
    return target_->ReadBack([this] { Render(*lastWorld_); });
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
    SDL_Surface* s = target_->Pixels();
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
    if (x < 0 || y < 0 || x >= Width() || y >= Height()) return Color::Clear();
    Uint32 value = 0;
    SDL_PixelFormat* format = nullptr;
    if (const SDL_Surface* pixels = target_->Pixels()) {
        value = *reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(pixels->pixels) + y * pixels->pitch + x * 4);
        format = pixels->format;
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
