// Resized texels for a window on SDL's software renderer, which copies texels itself: the texels of
// part of a picture texture resized to the size it is drawn at, kept while it is drawn frame after
// frame (SDL's own scaled copy makes temporary surfaces on every draw), made on this thread or by the
// raster workers.
#include "engine/render/software/ResizedTexels.h"

#include <SDL.h>

#include <algorithm>
#include <utility>

#include "engine/render/PictureTextures.h"
#include "engine/render/RasterWorkers.h"
#include "engine/render/RenderTuning.h"

namespace engine {

ResizedTexels::ResizedTexels(SDL_Renderer* renderer, std::function<void(SDL_Surface*)> freeLater)
    : renderer_(renderer), freeLater_(std::move(freeLater)) {
    SDL_RendererInfo info;
    software_ = renderer && SDL_GetRendererInfo(renderer, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE) != 0;
    if (software_) resized_.reserve(RenderTuning::kMaxResized);
}

ResizedTexels::~ResizedTexels() {
    // The owner has cleared them (its pixels freed off this thread); what is left goes here.
    for (Slot& r : resized_) {
        if (r.pixels) SDL_FreeSurface(r.pixels);
        if (r.texture) SDL_DestroyTexture(r.texture);
    }
    for (auto& [id, made] : resizedDone_) SDL_FreeSurface(made);
}

void ResizedTexels::Clear() {
    for (Slot& r : resized_) Free(r);
    resized_.clear();
    resizing_.clear();
    std::lock_guard<std::mutex> lock(doneMutex_);
    for (auto& [id, made] : resizedDone_) SDL_FreeSurface(made);
    resizedDone_.clear();
}

void ResizedTexels::ForgetSource(SDL_Texture* texture) {
    for (Slot& r : resized_)
        if (r.source == texture) r.source = nullptr;
    for (Job& r : resizing_)
        if (r.source == texture) r.source = nullptr;
}

size_t ResizedTexels::Bytes() const {
    size_t n = 0;
    for (const Slot& r : resized_) n += BytesOf(r);
    return n;
}

size_t ResizedTexels::ResizingBytes() const {
    size_t n = 0;
    for (const Job& r : resizing_) n += size_t(r.w) * size_t(r.h) * 4;
    return n;
}

void ResizedTexels::NextFrame(double now, size_t budget) {
    for (Slot& r : resized_)
        if (r.drawn == frame_) r.drawnAt = now_;
    ++frame_;
    now_ = now;
    TakeResized();  // what the workers resized since the last frame
    // Resized texels undrawn for a while (a figure that moved on to other sizes, another scene)
    // give their memory back, by frames and by time alike, so that a window held to the display's
    // rate keeps no more of them than one drawing as fast as it can.
    size_t bytes = 0;
    for (size_t i = 0; i < resized_.size();) {
        const Slot& r = resized_[i];
        if (r.drawn + RenderTuning::kKeepFrames < frame_ ||
            (r.drawn + 1 < frame_ && now_ - r.drawnAt > RenderTuning::kKeepSeconds)) {
            Free(resized_[i]);
            resized_[i] = resized_.back();
            resized_.pop_back();
        } else {
            bytes += BytesOf(r);
            ++i;
        }
    }
    // Within their share of the budget, but for those the last frame drew (drawn again now, most
    // likely): a pop-up shrinking into place leaves one at every size it passed.
    const size_t share = size_t(double(budget) * RenderTuning::kResizedShare);
    while (bytes > share) {
        Slot* oldest = nullptr;
        for (Slot& r : resized_)
            if (r.drawn + 1 < frame_ && (!oldest || r.drawn < oldest->drawn)) oldest = &r;
        if (!oldest) break;
        bytes -= BytesOf(*oldest);
        Free(*oldest);
        *oldest = resized_.back();
        resized_.pop_back();
    }
}

void ResizedTexels::Free(Slot& r) {
    // A worker's texels are freed on a worker (see Destroy); the others are a view of the texture's.
    if (r.pixels && r.handle) freeLater_(r.pixels);
    else if (r.pixels) SDL_FreeSurface(r.pixels);
    if (r.texture) SDL_DestroyTexture(r.texture);
    r = Slot{};
}

SDL_Texture* ResizedTexels::Resized(SDL_Texture* texture, const SDL_Rect& from, int w, int h, uint32_t modulation) {
    if (!software_ || !texture || w <= 0 || h <= 0 || w > RenderTuning::kMaxTextureSize ||
        h > RenderTuning::kMaxTextureSize)
        return nullptr;
    auto* source = static_cast<SDL_Surface*>(SDL_GetTextureUserData(texture));
    if (!source) return nullptr;
    Slot* best = nullptr;
    // A picture resized to another size in the last frame is growing or shrinking: the cheaper
    // nearest-pixel resize serves while it moves, and the smooth one once it stops.
    bool moving = false;
    for (Slot& r : resized_) {
        if (r.handle) continue;  // only ResizedLater's
        if (r.source == texture && r.fromX == from.x && r.fromY == from.y && r.fromW == from.w && r.fromH == from.h &&
            r.w == w && r.h == h && r.modulation == modulation) {
            if (!r.nearest || r.drawn != frame_ - 1) {
                r.drawn = frame_;
                return r.texture;
            }
            best = &r;  // it has stopped: resized smoothly this time
            moving = false;
            break;
        }
        if (r.source == texture && r.drawn + 1 == frame_ && r.drawn != 0 && (r.w != w || r.h != h)) moving = true;
        // Otherwise the one that has gone longest undrawn and is large enough, never one drawn in
        // this frame (a queued copy still reads it).
        if (r.drawn < frame_ && r.capacityW >= w && r.capacityH >= h && (!best || r.drawn < best->drawn)) best = &r;
    }
    if (!best) {
        // Too small, but undrawn for a frame or more: made again at the new size. Otherwise a new
        // one while there is room, or the longest undrawn one.
        for (Slot& r : resized_)
            if (r.drawn + 1 < frame_ && (!best || r.drawn < best->drawn)) best = &r;
        if (!best && resized_.size() < RenderTuning::kMaxResized) {
            resized_.emplace_back();
            best = &resized_.back();
        }
        if (!best)
            for (Slot& r : resized_)
                if (r.drawn < frame_ && (!best || r.drawn < best->drawn)) best = &r;
        if (!best) return nullptr;
        Free(*best);
        // Room to spare, so the texture serves the next sizes of a picture that grows or shrinks.
        const int cw = std::min((w + 63) / 64 * 64, RenderTuning::kMaxTextureSize),
                  ch = std::min((h + 63) / 64 * 64, RenderTuning::kMaxTextureSize);
        best->texture = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, cw, ch);
        if (best->texture) best->pixels = PictureTextures::SoftwarePixels(best->texture, cw, ch);
        if (!best->pixels) {
            Free(*best);
            return nullptr;
        }
        best->capacityW = cw;
        best->capacityH = ch;
        SDL_SetTextureBlendMode(best->texture, SDL_BLENDMODE_BLEND);
        SDL_SetTextureUserData(best->texture, best->pixels);  // freed with the texture by Free
    }
    void* locked = nullptr;
    int pitch = 0;
    SDL_Rect to{0, 0, w, h};
    // Locking waits for queued copies that read the texture.
    if (SDL_LockTexture(best->texture, &to, &locked, &pitch) != 0) return nullptr;
    const bool done = (moving ? SDL_SoftStretch(source, &from, best->pixels, &to)
                              : SDL_SoftStretchLinear(source, &from, best->pixels, &to)) == 0;
    if (done && modulation != 0xffffffffu) {
        // Straight alpha: every channel times the modulation's.
        const uint32_t ma = modulation >> 24, mr = (modulation >> 16) & 0xff, mg = (modulation >> 8) & 0xff,
                       mb = modulation & 0xff;
        for (int y = 0; y < h; ++y) {
            uint32_t* row = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(best->pixels->pixels) +
                                                        size_t(y) * size_t(best->pixels->pitch));
            for (int x = 0; x < w; ++x) {
                const uint32_t p = row[x];
                const uint32_t a = ((p >> 24) * ma + 127) / 255, r = (((p >> 16) & 0xff) * mr + 127) / 255;
                const uint32_t g = (((p >> 8) & 0xff) * mg + 127) / 255, b = ((p & 0xff) * mb + 127) / 255;
                row[x] = (a << 24) | (r << 16) | (g << 8) | b;
            }
        }
    }
    SDL_UnlockTexture(best->texture);
    best->nearest = moving;
    best->modulation = modulation;
    best->source = texture;
    best->fromX = from.x, best->fromY = from.y, best->fromW = from.w, best->fromH = from.h;
    best->w = w, best->h = h;
    best->drawn = frame_;
    if (!done) {
        best->source = nullptr;  // never found again
        return nullptr;
    }
    return best->texture;
}

bool ResizedTexels::Resizing(SDL_Texture* texture) const {
    for (const Job& r : resizing_)
        if (r.source == texture) return true;
    return false;
}

void ResizedTexels::TakeResized() {
    std::vector<std::pair<uint64_t, SDL_Surface*>> made;
    {
        std::lock_guard<std::mutex> lock(doneMutex_);
        if (resizedDone_.empty()) return;
        made.swap(resizedDone_);
    }
    for (auto& [id, pixels] : made) {
        auto r = std::find_if(resizing_.begin(), resizing_.end(), [id = id](const Job& z) { return z.id == id; });
        if (r == resizing_.end() || !r->source || !pixels) {
            if (pixels) freeLater_(pixels);
            if (r != resizing_.end()) resizing_.erase(r);
            continue;
        }
        // Kept in a slot of its own: the longest undrawn one goes when all are taken, never one
        // drawn in this frame (a queued copy still reads it).
        Slot* slot = nullptr;
        if (resized_.size() < RenderTuning::kMaxResized) slot = &resized_.emplace_back();
        else
            for (Slot& z : resized_)
                if (z.drawn < frame_ && (!slot || z.drawn < slot->drawn)) slot = &z;
        SDL_Texture* carrier =
            slot ? SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, 1, 1) : nullptr;
        if (!carrier) {
            freeLater_(pixels);
            resizing_.erase(r);
            continue;
        }
        Free(*slot);
        *slot = Slot{};
        slot->handle = true;
        slot->source = r->source;
        slot->fromX = r->fromX, slot->fromY = r->fromY, slot->fromW = r->fromW, slot->fromH = r->fromH;
        slot->w = slot->capacityW = r->w, slot->h = slot->capacityH = r->h;
        slot->texture = carrier;
        slot->pixels = pixels;
        slot->drawn = frame_;
        SDL_SetTextureBlendMode(carrier, SDL_BLENDMODE_BLEND);
        SDL_SetTextureUserData(carrier, pixels);  // freed with the texture by Free
        resizing_.erase(r);
    }
}

SDL_Texture* ResizedTexels::Later(SDL_Texture* texture, const SDL_Rect& from, int w, int h, bool& pending,
                                  std::shared_ptr<const std::vector<uint32_t>> pixels, RasterWorkers& workers,
                                  size_t budget) {
    pending = false;
    if (w <= 0 || h <= 0 || w > RenderTuning::kMaxTextureSize || h > RenderTuning::kMaxTextureSize) return nullptr;
    const auto same = [&](const auto& r) {
        return r.source == texture && r.fromX == from.x && r.fromY == from.y && r.fromW == from.w &&
               r.fromH == from.h && r.w == w && r.h == h;
    };
    for (Slot& r : resized_)
        if (r.handle && same(r)) {
            r.drawn = frame_;
            return r.texture;
        }
    pending = true;
    for (const Job& r : resizing_)
        if (same(r)) return nullptr;
    // A zoom coming to rest asks for every figure on the screen at once.
    if (!resizing_.empty() &&
        ResizingBytes() + size_t(w) * size_t(h) * 4 > size_t(double(budget) * RenderTuning::kResizingShare))
        return nullptr;
    const auto* source = static_cast<const SDL_Surface*>(SDL_GetTextureUserData(texture));
    if (!source) return nullptr;
    const uint64_t id = ++resizings_;
    resizing_.push_back(Job{id, texture, from.x, from.y, from.w, from.h, w, h});
    // The worker holds the texels, so that the texture may be dropped meanwhile.
    workers.Submit([this, id, from, w, h, pixels = std::move(pixels), sw = source->w, sh = source->h] {
        SDL_Surface* in = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint32_t*>(pixels->data()), sw, sh, 32, sw * 4,
                                                             SDL_PIXELFORMAT_ARGB8888);
        SDL_Surface* out = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
        SDL_Rect part = from;
        if (in && out && SDL_SoftStretchLinear(in, &part, out, nullptr) != 0) {
            SDL_FreeSurface(out);
            out = nullptr;
        }
        if (in) SDL_FreeSurface(in);
        std::lock_guard<std::mutex> lock(doneMutex_);
        resizedDone_.emplace_back(id, out);
    });
    return nullptr;
}

}  // namespace engine
