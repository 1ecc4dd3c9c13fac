// Resized texels for a window on SDL's software renderer, and the handles whose pixels the window copies itself.
#include "engine/render/PictureTextures.h"

#include <SDL.h>
#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include <algorithm>
#include <chrono>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/render/PictureTexturesShared.h"
#include "engine/render/RasterWorkers.h"
#include "engine/render/Sprites.h"

namespace engine {

using namespace picture_textures;

SDL_Surface* PictureTextures::SoftwarePixels(SDL_Texture* texture, int w, int h) {
    void* pixels = nullptr;
    int pitch = 0;
    if (SDL_LockTexture(texture, nullptr, &pixels, &pitch) != 0) return nullptr;
    SDL_UnlockTexture(texture);
    return SDL_CreateRGBSurfaceWithFormatFrom(pixels, w, h, 32, pitch, SDL_PIXELFORMAT_ARGB8888);
}

void PictureTextures::FreeSoftwarePixels(SDL_Texture* texture) {
    if (auto* s = static_cast<SDL_Surface*>(SDL_GetTextureUserData(texture))) SDL_FreeSurface(s);
    SDL_SetTextureUserData(texture, nullptr);
}

void PictureTextures::Free(ResizedPixels& r) {
    // A worker's texels are freed on a worker (see Destroy); the others are a view of the texture's.
    if (r.pixels && r.handle) FreeLater(r.pixels);
    else if (r.pixels) SDL_FreeSurface(r.pixels);
    if (r.texture) SDL_DestroyTexture(r.texture);
    r = ResizedPixels{};
}

void PictureTextures::NextFrame(double now) {
    for (ResizedPixels& r : resized_)
        if (r.drawn == frame_) r.drawnAt = now_;
    ++frame_;
    now_ = now;
    TakeResized();  // what the workers resized since the last frame
    // Resized texels undrawn for a while (a figure that moved on to other sizes, another scene)
    // give their memory back, by frames and by time alike, so that a window held to the display's
    // rate keeps no more of them than one drawing as fast as it can.
    size_t bytes = 0;
    for (size_t i = 0; i < resized_.size();) {
        const ResizedPixels& r = resized_[i];
        if (r.drawn + RenderTuning::kKeepFrames < frame_ || (r.drawn + 1 < frame_ && now_ - r.drawnAt > RenderTuning::kKeepSeconds)) {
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
    const size_t share = size_t(double(budget_) * RenderTuning::kResizedShare);
    while (bytes > share) {
        ResizedPixels* oldest = nullptr;
        for (ResizedPixels& r : resized_)
            if (r.drawn + 1 < frame_ && (!oldest || r.drawn < oldest->drawn)) oldest = &r;
        if (!oldest) break;
        bytes -= BytesOf(*oldest);
        Free(*oldest);
        *oldest = resized_.back();
        resized_.pop_back();
    }
    FreeLater();
}

void PictureTextures::PrepareBlend(SDL_Texture* texture, bool opaque, uint8_t alpha, bool resized) const {
    if (!opaque && !resized) return;  // keeps the blending it was made with
    // Resized texels are straight alpha (software renderer) and serve opaque and other pictures.
    const SDL_BlendMode want = opaque && alpha == 255      ? SDL_BLENDMODE_NONE
                               : !resized && mode_ == Mode::Premultiplied ? PremultipliedBlend()
                                                                          : SDL_BLENDMODE_BLEND;
    SDL_BlendMode have = SDL_BLENDMODE_BLEND;
    // Set only on a change: the software renderer remakes its copy routine for each new mode.
    if (SDL_GetTextureBlendMode(texture, &have) != 0 || have != want) SDL_SetTextureBlendMode(texture, want);
}

SDL_Texture* PictureTextures::Resized(SDL_Texture* texture, const SDL_Rect& from, int w, int h, uint32_t modulation) {
    if (!software_ || !texture || w <= 0 || h <= 0 || w > RenderTuning::kMaxTextureSize || h > RenderTuning::kMaxTextureSize) return nullptr;
    auto* source = static_cast<SDL_Surface*>(SDL_GetTextureUserData(texture));
    if (!source) return nullptr;
    ResizedPixels* best = nullptr;
    // A picture resized to another size in the last frame is growing or shrinking: the cheaper
    // nearest-pixel resize serves while it moves, and the smooth one once it stops.
    bool moving = false;
    for (ResizedPixels& r : resized_) {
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
        for (ResizedPixels& r : resized_)
            if (r.drawn + 1 < frame_ && (!best || r.drawn < best->drawn)) best = &r;
        if (!best && resized_.size() < RenderTuning::kMaxResized) {
            resized_.emplace_back();
            best = &resized_.back();
        }
        if (!best)
            for (ResizedPixels& r : resized_)
                if (r.drawn < frame_ && (!best || r.drawn < best->drawn)) best = &r;
        if (!best) return nullptr;
        Free(*best);
        // Room to spare, so the texture serves the next sizes of a picture that grows or shrinks.
        const int cw = std::min((w + 63) / 64 * 64, RenderTuning::kMaxTextureSize), ch = std::min((h + 63) / 64 * 64, RenderTuning::kMaxTextureSize);
        best->texture = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, cw, ch);
        if (best->texture) best->pixels = SoftwarePixels(best->texture, cw, ch);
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
    const bool done = (moving ? SDL_SoftStretch(source, &from, best->pixels, &to) : SDL_SoftStretchLinear(source, &from, best->pixels, &to)) == 0;
    if (done && modulation != 0xffffffffu) {
        // Straight alpha: every channel times the modulation's.
        const uint32_t ma = modulation >> 24, mr = (modulation >> 16) & 0xff, mg = (modulation >> 8) & 0xff, mb = modulation & 0xff;
        for (int y = 0; y < h; ++y) {
            uint32_t* row = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(best->pixels->pixels) + size_t(y) * size_t(best->pixels->pitch));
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

SDL_Texture* PictureTextures::ResizedLater(SDL_Texture* texture, const SDL_Rect& from, int w, int h, bool& pending) {
    pending = false;
    auto it = info_.find(texture);
    if (!workers_ || it == info_.end() || !it->second.pixels) return Resized(texture, from, w, h);
    if (w <= 0 || h <= 0 || w > RenderTuning::kMaxTextureSize || h > RenderTuning::kMaxTextureSize) return nullptr;
    const auto same = [&](const auto& r) {
        return r.source == texture && r.fromX == from.x && r.fromY == from.y && r.fromW == from.w && r.fromH == from.h &&
               r.w == w && r.h == h;
    };
    for (ResizedPixels& r : resized_)
        if (r.handle && same(r)) {
            r.drawn = frame_;
            return r.texture;
        }
    pending = true;
    for (const ResizeJob& r : resizing_)
        if (same(r)) return nullptr;
    // A zoom coming to rest asks for every figure on the screen at once.
    if (!resizing_.empty() && ResizingBytes() + size_t(w) * size_t(h) * 4 > size_t(double(budget_) * RenderTuning::kResizingShare))
        return nullptr;
    const auto* source = static_cast<const SDL_Surface*>(SDL_GetTextureUserData(texture));
    if (!source) return nullptr;
    const uint64_t id = ++resizings_;
    resizing_.push_back(ResizeJob{id, texture, from.x, from.y, from.w, from.h, w, h});
    // The worker holds the texels, so that the texture may be dropped meanwhile.
    workers_->Submit([this, id, from, w, h, pixels = it->second.pixels, sw = source->w, sh = source->h] {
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

bool PictureTextures::Resizing(SDL_Texture* texture) const {
    for (const ResizeJob& r : resizing_)
        if (r.source == texture) return true;
    return false;
}

void PictureTextures::TakeResized() {
    std::vector<std::pair<uint64_t, SDL_Surface*>> made;
    {
        std::lock_guard<std::mutex> lock(doneMutex_);
        if (resizedDone_.empty()) return;
        made.swap(resizedDone_);
    }
    for (auto& [id, pixels] : made) {
        auto r = std::find_if(resizing_.begin(), resizing_.end(), [id = id](const ResizeJob& z) { return z.id == id; });
        if (r == resizing_.end() || !r->source || !pixels) {
            if (pixels) FreeLater(pixels);
            if (r != resizing_.end()) resizing_.erase(r);
            continue;
        }
        // Kept in a slot of its own: the longest undrawn one goes when all are taken, never one
        // drawn in this frame (a queued copy still reads it).
        ResizedPixels* slot = nullptr;
        if (resized_.size() < RenderTuning::kMaxResized) slot = &resized_.emplace_back();
        else
            for (ResizedPixels& z : resized_)
                if (z.drawn < frame_ && (!slot || z.drawn < slot->drawn)) slot = &z;
        SDL_Texture* carrier =
            slot ? SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, 1, 1) : nullptr;
        if (!carrier) {
            FreeLater(pixels);
            resizing_.erase(r);
            continue;
        }
        Free(*slot);
        *slot = ResizedPixels{};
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

bool PictureTextures::DrawnAt(SDL_Texture* texture, int w, int h) {
    auto it = info_.find(texture);
    if (it == info_.end()) {
        // Not one of this cache's (a label's): kept apart, and forgotten when not drawn for a while.
        if (others_.size() > 1024) std::erase_if(others_, [this](const auto& o) { return o.second.drawnFrame + 2 < frame_; });
        it = others_.try_emplace(texture).first;
    }
    TextureInfo& i = it->second;
    if (i.drawnFrame + 1 >= frame_ && i.drawnFrame != 0 && (i.drawnW != w || i.drawnH != h)) i.resizedAt = now_;
    i.drawnW = w, i.drawnH = h, i.drawnFrame = frame_;
    // Until a raster at the new size could be there.
    return now_ - i.resizedAt < RenderTuning::kResizingSeconds;
}

SDL_Texture* PictureTextures::Texels(SDL_Texture* texture) {
    auto it = info_.find(texture);
    if (it == info_.end() || !it->second.pixels) return texture;
    TextureInfo& info = it->second;
    if (!info.texels) {
        const auto* pixels = static_cast<const SDL_Surface*>(SDL_GetTextureUserData(texture));
        if (!pixels) return texture;
        info.texels = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, pixels->w, pixels->h);
        if (!info.texels) return texture;
        SDL_UpdateTexture(info.texels, nullptr, pixels->pixels, pixels->pitch);
        SDL_SetTextureScaleMode(info.texels, SDL_ScaleModeLinear);
    }
    // Blended as the handle is.
    SDL_BlendMode mode = SDL_BLENDMODE_BLEND, have = SDL_BLENDMODE_BLEND;
    SDL_GetTextureBlendMode(texture, &mode);
    if (SDL_GetTextureBlendMode(info.texels, &have) != 0 || have != mode) SDL_SetTextureBlendMode(info.texels, mode);
    return info.texels;
}

}  // namespace engine
