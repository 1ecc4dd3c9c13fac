#include "engine/render/PictureTextures.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/render/Sprites.h"

namespace engine {

namespace {
constexpr float kLogStep = 0.34657359027997264f;  // ln(sqrt(2))
constexpr int kMinBucket = -16;
constexpr int kMaxBucket = 24;

SDL_BlendMode PremultipliedBlend() {
    return SDL_ComposeCustomBlendMode(SDL_BLENDFACTOR_ONE, SDL_BLENDFACTOR_ONE_MINUS_SRC_ALPHA, SDL_BLENDOPERATION_ADD,
                                      SDL_BLENDFACTOR_ONE, SDL_BLENDFACTOR_ONE_MINUS_SRC_ALPHA, SDL_BLENDOPERATION_ADD);
}

void Unpremultiply(uint32_t* px, size_t count) {
    for (size_t i = 0; i < count; ++i) {
        uint32_t p = px[i];
        uint32_t a = p >> 24;
        if (a == 0 || a == 255) continue;
        uint32_t r = ((p >> 16) & 0xff) * 255 / a;
        uint32_t g = ((p >> 8) & 0xff) * 255 / a;
        uint32_t b = (p & 0xff) * 255 / a;
        px[i] = (a << 24) | (std::min(r, 255u) << 16) | (std::min(g, 255u) << 8) | std::min(b, 255u);
    }
}
}  // namespace

PictureTextures::PictureTextures(SDL_Renderer* renderer) : renderer_(renderer) {
    SDL_RendererInfo info;
    software_ = renderer && SDL_GetRendererInfo(renderer, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE) != 0;
    if (software_) resized_.reserve(kMaxResized);
}

PictureTextures::~PictureTextures() { Clear(); }

namespace {
// The pixels of a streaming texture of the software renderer, which keeps them in a surface.
SDL_Surface* PixelsOf(SDL_Texture* texture, int w, int h) {
    void* pixels = nullptr;
    int pitch = 0;
    if (SDL_LockTexture(texture, nullptr, &pixels, &pitch) != 0) return nullptr;
    SDL_UnlockTexture(texture);
    return SDL_CreateRGBSurfaceWithFormatFrom(pixels, w, h, 32, pitch, SDL_PIXELFORMAT_ARGB8888);
}

void FreePixels(SDL_Texture* texture) {
    if (auto* s = static_cast<SDL_Surface*>(SDL_GetTextureUserData(texture))) SDL_FreeSurface(s);
}
}  // namespace

void PictureTextures::Free(ResizedPixels& r) {
    if (r.pixels) SDL_FreeSurface(r.pixels);
    if (r.texture) SDL_DestroyTexture(r.texture);
    r = ResizedPixels{};
}

void PictureTextures::NextFrame() {
    ++frame_;
    // Resized texels undrawn for a long while (another scene shows) give their memory back.
    for (size_t i = 0; i < resized_.size();)
        if (resized_[i].drawn + kKeepFrames < frame_) {
            Free(resized_[i]);
            resized_[i] = resized_.back();
            resized_.pop_back();
        } else {
            ++i;
        }
}

void PictureTextures::Clear() {
    for (ResizedPixels& r : resized_) Free(r);
    resized_.clear();
    for (auto& [key, e] : textures_)
        if (e.texture) {
            FreePixels(e.texture);
            SDL_DestroyTexture(e.texture);
        }
    textures_.clear();
    info_.clear();
    tileBuckets_.clear();
    buckets_.clear();
    queue_.clear();
    bytes_ = 0;
}

void PictureTextures::SetBudget(size_t bytes) {
    budget_ = bytes;
    budgetFixed_ = true;
    Trim();
}

void PictureTextures::SetOutputPixels(size_t pixels) {
    // About ten screens' worth of pixels at the output's density, and never less than the default.
    const size_t budget = std::max(kDefaultBudget, pixels * 4 * 10);
    if (budgetFixed_ || budget == budget_) return;
    budget_ = budget;
    Trim();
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

SDL_Texture* PictureTextures::Resized(SDL_Texture* texture, const SDL_Rect& from, int w, int h) {
    if (!software_ || !texture || w <= 0 || h <= 0 || w > kMaxTextureSize || h > kMaxTextureSize) return nullptr;
    auto* source = static_cast<SDL_Surface*>(SDL_GetTextureUserData(texture));
    if (!source) return nullptr;
    ResizedPixels* best = nullptr;
    for (ResizedPixels& r : resized_) {
        if (r.source == texture && r.fromX == from.x && r.fromY == from.y && r.fromW == from.w && r.fromH == from.h &&
            r.w == w && r.h == h) {
            r.drawn = frame_;
            return r.texture;
        }
        // Otherwise the one that has gone longest undrawn and is large enough, never one drawn in
        // this frame (a queued copy still reads it).
        if (r.drawn < frame_ && r.capacityW >= w && r.capacityH >= h && (!best || r.drawn < best->drawn)) best = &r;
    }
    if (!best) {
        // Too small, but undrawn for a frame or more: made again at the new size. Otherwise a new
        // one while there is room, or the longest undrawn one.
        for (ResizedPixels& r : resized_)
            if (r.drawn + 1 < frame_ && (!best || r.drawn < best->drawn)) best = &r;
        if (!best && resized_.size() < kMaxResized) {
            resized_.emplace_back();
            best = &resized_.back();
        }
        if (!best)
            for (ResizedPixels& r : resized_)
                if (r.drawn < frame_ && (!best || r.drawn < best->drawn)) best = &r;
        if (!best) return nullptr;
        Free(*best);
        // Room to spare, so the texture serves the next sizes of a picture that grows or shrinks.
        const int cw = std::min((w + 63) / 64 * 64, kMaxTextureSize), ch = std::min((h + 63) / 64 * 64, kMaxTextureSize);
        best->texture = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, cw, ch);
        if (best->texture) best->pixels = PixelsOf(best->texture, cw, ch);
        if (!best->pixels) {
            Free(*best);
            return nullptr;
        }
        best->capacityW = cw;
        best->capacityH = ch;
        SDL_SetTextureBlendMode(best->texture, SDL_BLENDMODE_BLEND);
    }
    void* locked = nullptr;
    int pitch = 0;
    SDL_Rect to{0, 0, w, h};
    // Locking waits for queued copies that read the texture.
    if (SDL_LockTexture(best->texture, &to, &locked, &pitch) != 0) return nullptr;
    const bool done = SDL_SoftStretchLinear(source, &from, best->pixels, &to) == 0;
    SDL_UnlockTexture(best->texture);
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

void PictureTextures::Sync(uint64_t registryVersion) {
    if (registryVersion == version_) return;
    Clear();
    version_ = registryVersion;
}

int PictureTextures::Bucket(float pixelsPerUnit, float largestSide, int maxSide) {
    int k = pixelsPerUnit > 0 ? int(std::ceil(std::log(pixelsPerUnit) / kLogStep - 1e-4f)) : kMinBucket;
    if (largestSide > 0) {
        int cap = int(std::floor(std::log(float(maxSide) / largestSide) / kLogStep + 1e-4f));
        k = std::min(k, cap);
    }
    return std::clamp(k, kMinBucket, kMaxBucket);
}

float PictureTextures::BucketScale(int bucket) { return std::exp(float(bucket) * kLogStep); }

namespace {
uint64_t BucketBit(int bucket) { return uint64_t(1) << (bucket - kMinBucket); }
// Pixels of a picture's raster at a scale, along one side.
int RasterSide(float units, float scale, int cap) { return std::clamp(int(std::ceil(units * scale - 1e-3f)), 1, cap); }
constexpr int kMaxTiledSide = 4 * PictureTextures::kMaxTextureSize;
}  // namespace

SDL_Texture* PictureTextures::Find(const Key& key) {
    auto it = textures_.find(key);
    if (it != textures_.end() && !it->second.queued) {
        it->second.used = frame_;
        return it->second.texture;  // a failed picture is remembered as nullptr
    }
    if (preparing_) return MakeNow(key).texture;
    if (ahead_) {
        Queue(key);
        return nullptr;
    }
    // Another density of the same picture serves until this one is made: a higher one as it is (it
    // only has to shrink), a lower one while the right one waits in the queue.
    auto v = buckets_.find(VariantOf(key));
    if (v != buckets_.end() && v->second != 0) {
        int best = kMinBucket - 1;
        for (int b = key.bucket + 1; b <= std::min(key.bucket + 2, kMaxBucket) && best < kMinBucket; ++b)
            if (v->second & BucketBit(b)) best = b;
        if (best < kMinBucket) {
            Queue(key);
            for (int b = key.bucket + 3; b <= kMaxBucket && best < kMinBucket; ++b)
                if (v->second & BucketBit(b)) best = b;
            for (int b = key.bucket - 1; b >= kMinBucket && best < kMinBucket; --b)
                if (v->second & BucketBit(b)) best = b;
        }
        Key other = key;
        other.bucket = best;
        auto o = textures_.find(other);
        if (o != textures_.end() && o->second.texture) {
            o->second.used = frame_;
            return o->second.texture;
        }
    }
    ++stalls_;
    return MakeNow(key).texture;
}

void PictureTextures::Queue(const Key& key) {
    auto [it, added] = textures_.try_emplace(key);
    if (!added) return;  // made, or already waiting
    it->second.queued = true;
    queue_.push_back(key);
}

PictureTextures::Entry& PictureTextures::MakeNow(const Key& key) {
    Entry& e = textures_[key];
    if (e.texture) return e;
    size_t bytes = 0;
    e.texture = Make(key, bytes);
    e.bytes = bytes;
    e.queued = false;
    e.used = frame_;
    bytes_ += bytes;
    if (e.texture && key.tile < 0) buckets_[VariantOf(key)] |= BucketBit(key.bucket);
    Trim();
    return e;
}

void PictureTextures::Pump(double milliseconds) {
    if (queue_.empty()) return;
    const Uint64 start = SDL_GetPerformanceCounter();
    const double perMs = double(SDL_GetPerformanceFrequency()) / 1000.0;
    size_t done = 0;
    while (done < queue_.size()) {
        const Key key = queue_[done++];
        auto it = textures_.find(key);
        if (it == textures_.end() || !it->second.queued) continue;  // made meanwhile, or dropped
        MakeNow(key);
        if (double(SDL_GetPerformanceCounter() - start) / perMs >= milliseconds) break;
    }
    queue_.erase(queue_.begin(), queue_.begin() + ptrdiff_t(done));
}

void PictureTextures::Drop(std::unordered_map<Key, Entry, KeyHash>::iterator it) {
    const Key& key = it->first;
    Entry& e = it->second;
    if (e.texture) {
        // Resized texels of this texture must never be taken for those of a later one.
        for (ResizedPixels& r : resized_)
            if (r.source == e.texture) r.source = nullptr;
        FreePixels(e.texture);
        info_.erase(e.texture);
        SDL_DestroyTexture(e.texture);
        if (key.tile < 0) {
            auto v = buckets_.find(VariantOf(key));
            if (v != buckets_.end() && (v->second &= ~BucketBit(key.bucket)) == 0) buckets_.erase(v);
        }
    }
    bytes_ -= std::min(bytes_, e.bytes);
    textures_.erase(it);
}

void PictureTextures::Trim() {
    while (bytes_ > budget_) {
        auto oldest = textures_.end();
        for (auto it = textures_.begin(); it != textures_.end(); ++it)
            if (it->second.texture && it->second.used < frame_ && (oldest == textures_.end() || it->second.used < oldest->second.used))
                oldest = it;
        if (oldest == textures_.end()) return;  // all of it is on the screen
        Drop(oldest);
    }
}

SDL_Texture* PictureTextures::Get(const Picture& picture, float pixelsPerUnit, bool mirrored) {
    const int bucket = Bucket(pixelsPerUnit, std::max(picture.size.x, picture.size.y));
    return Find(Key{&picture, nullptr, nullptr, 0, bucket, -1, mirrored});
}

bool PictureTextures::CanFlatten(const Picture& base, const Kit& kit) {
    return kit.mask && kit.mask->size == base.size && (!kit.trim || kit.trim->size == base.size);
}

SDL_Texture* PictureTextures::GetKit(const Picture& base, const Kit& kit, float pixelsPerUnit, bool mirrored) {
    if (!CanFlatten(base, kit)) return nullptr;
    const int bucket = Bucket(pixelsPerUnit, std::max(base.size.x, base.size.y));
    const uint64_t colours = (uint64_t(kit.rgb & 0xffffff) << 32) | (kit.trim ? kit.trimArgb : 0);
    return Find(Key{&base, kit.mask, kit.trim, colours, bucket, -1, mirrored});
}

PictureTextures::Tiling PictureTextures::TilingOf(const Picture& picture, float pixelsPerUnit) {
    Tiling t;
    if (!picture.drawTile || picture.size.x <= 0 || picture.size.y <= 0) return t;
    t.bucket = Bucket(pixelsPerUnit, std::max(picture.size.x, picture.size.y), kMaxTiledSide);
    auto [kept, added] = tileBuckets_.try_emplace(&picture, t.bucket);
    if (!added) {
        if (t.bucket < kept->second && t.bucket >= kept->second - 2) t.bucket = kept->second;
        else kept->second = t.bucket;
    }
    const float scale = BucketScale(t.bucket);
    t.width = RasterSide(picture.size.x, scale, kMaxTiledSide);
    t.height = RasterSide(picture.size.y, scale, kMaxTiledSide);
    t.tiled = std::max(t.width, t.height) > kTiledAbove;
    t.columns = (t.width + kTileSize - 1) / kTileSize;
    t.rows = (t.height + kTileSize - 1) / kTileSize;
    return t;
}

SDL_Texture* PictureTextures::GetTile(const Picture& picture, const Tiling& tiling, int column, int row, bool queueOnly) {
    if (column < 0 || row < 0 || column >= tiling.columns || row >= tiling.rows) return nullptr;
    const Key key{&picture, nullptr, nullptr, 0, tiling.bucket, row * tiling.columns + column, false};
    auto it = textures_.find(key);
    if (it != textures_.end() && !it->second.queued) {
        if (!queueOnly) it->second.used = frame_;
        return it->second.texture;
    }
    // While preparing, the tiles on the screen are made at once and those round them queued.
    if (preparing_ && !queueOnly) return MakeNow(key).texture;
    Queue(key);
    return nullptr;
}

SDL_Texture* PictureTextures::GetStandIn(const Picture& picture) {
    const int bucket = Bucket(1e9f, std::max(picture.size.x, picture.size.y), kTiledAbove);
    return Find(Key{&picture, nullptr, nullptr, 0, bucket, -1, false});
}

SDL_Texture* PictureTextures::Make(const Key& key, size_t& bytes) {
    bytes = 0;
    const Picture& picture = *key.picture;
    const bool tile = key.tile >= 0;
    if ((tile ? !picture.drawTile : !picture.draw) || picture.size.x <= 0 || picture.size.y <= 0) return nullptr;
    const float scale = BucketScale(key.bucket);
    int w = 0, h = 0, offsetX = 0, offsetY = 0;
    if (tile) {
        const int width = RasterSide(picture.size.x, scale, kMaxTiledSide);
        const int height = RasterSide(picture.size.y, scale, kMaxTiledSide);
        const int columns = (width + kTileSize - 1) / kTileSize;
        offsetX = (key.tile % columns) * kTileSize;
        offsetY = (key.tile / columns) * kTileSize;
        w = std::min(kTileSize, width - offsetX);
        h = std::min(kTileSize, height - offsetY);
        if (w <= 0 || h <= 0) return nullptr;
    } else {
        w = RasterSide(picture.size.x, scale, kMaxTextureSize);
        h = RasterSide(picture.size.y, scale, kMaxTextureSize);
    }
    const Kit kitValue{key.mask, key.trim, uint32_t(key.colours >> 32), uint32_t(key.colours)};
    const Kit* kit = key.mask ? &kitValue : nullptr;
    const bool mirrored = key.mirrored;
    const size_t n = size_t(w) * size_t(h);
    scratch_.assign(n, 0u);
    if (tile) picture.drawTile(reinterpret_cast<uint8_t*>(scratch_.data()), w, h, w * 4, scale, offsetX, offsetY);
    else picture.draw(reinterpret_cast<uint8_t*>(scratch_.data()), w, h, w * 4, scale);
    if (kit) {
        // The layers are premultiplied; each goes over what is there in its colour.
        auto over = [&](const Picture& layer, uint32_t argb) {
            if (!layer.draw) return;
            layer_.assign(n, 0u);
            layer.draw(reinterpret_cast<uint8_t*>(layer_.data()), w, h, w * 4, scale);
            const uint32_t ta = argb >> 24;
            const uint32_t tr = ((argb >> 16) & 0xff) * ta, tg = ((argb >> 8) & 0xff) * ta, tb = (argb & 0xff) * ta;
            constexpr uint32_t k = 255 * 255;
            for (size_t i = 0; i < n; ++i) {
                const uint32_t s = layer_[i];
                const uint32_t sa = s >> 24;
                if (sa == 0) continue;
                const uint32_t d = scratch_[i];
                const uint32_t a = (sa * ta + 127) / 255;  // the layer's alpha after the tint's
                const uint32_t inv = 255 - a;
                auto ch = [&](int shift, uint32_t t) {
                    const uint32_t src = (((s >> shift) & 0xff) * t + k / 2) / k;
                    return std::min(src + (((d >> shift) & 0xff) * inv + 127) / 255, 255u);
                };
                const uint32_t outA = std::min(a + ((d >> 24) * inv + 127) / 255, 255u);
                scratch_[i] = (outA << 24) | (ch(16, tr) << 16) | (ch(8, tg) << 8) | ch(0, tb);
            }
        };
        over(*kit->mask, 0xff000000u | (kit->rgb & 0xffffff));
        if (kit->trim) over(*kit->trim, kit->trimArgb);
        if (layer_.size() > (size_t(1) << 22)) {
            layer_.clear();
            layer_.shrink_to_fit();
        }
    }
    if (mirrored)
        for (int y = 0; y < h; ++y) std::reverse(scratch_.begin() + ptrdiff_t(y) * w, scratch_.begin() + ptrdiff_t(y + 1) * w);
    bool opaque = true;
    for (size_t i = 0; i < n && opaque; ++i) opaque = (scratch_[i] >> 24) == 0xff;
    // Only the box round the visible pixels is kept, when it saves much (not for tiles, which lie
    // edge to edge).
    int cropX = 0, cropY = 0, cropW = w, cropH = h;
    if (!opaque && !tile) {
        int minX = w, minY = h, maxX = -1, maxY = -1;
        for (int y = 0; y < h; ++y) {
            const uint32_t* row = scratch_.data() + size_t(y) * size_t(w);
            int first = 0;
            while (first < w && (row[first] >> 24) == 0) ++first;
            if (first == w) continue;
            int last = w - 1;
            while ((row[last] >> 24) == 0) --last;
            minX = std::min(minX, first), maxX = std::max(maxX, last);
            minY = std::min(minY, y), maxY = y;
        }
        if (maxX < 0) minX = minY = maxX = maxY = 0;  // nothing shows: one clear pixel
        // A pixel of margin keeps the filtering at the box's edge as it was.
        minX = std::max(0, minX - 1), minY = std::max(0, minY - 1);
        maxX = std::min(w - 1, maxX + 1), maxY = std::min(h - 1, maxY + 1);
        if (double(maxX - minX + 1) * double(maxY - minY + 1) < 0.8 * double(n)) {
            cropX = minX, cropY = minY, cropW = maxX - minX + 1, cropH = maxY - minY + 1;
        }
    }
    // The software renderer's textures are streaming, so that their pixels can be resized.
    SDL_Texture* tex = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888,
                                         software_ ? SDL_TEXTUREACCESS_STREAMING : SDL_TEXTUREACCESS_STATIC, cropW, cropH);
    if (tex) {
        // The first texture finds out whether this renderer can blend premultiplied pixels.
        if (mode_ != Mode::Straight)
            mode_ = SDL_SetTextureBlendMode(tex, PremultipliedBlend()) == 0 ? Mode::Premultiplied : Mode::Straight;
        if (mode_ == Mode::Straight) {
            Unpremultiply(scratch_.data(), scratch_.size());
            SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_BLEND);
        }
        // Opaque pictures (the ground, full-screen panels) are copied without blending.
        if (opaque) SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_NONE);
        TextureInfo& info = info_[tex];
        info.opaque = opaque;
        info.crop = {float(cropX) / float(w), float(cropY) / float(h), float(cropX + cropW) / float(w),
                     float(cropY + cropH) / float(h)};
        SDL_UpdateTexture(tex, nullptr, scratch_.data() + size_t(cropY) * size_t(w) + size_t(cropX), w * 4);
        bytes = size_t(cropW) * size_t(cropH) * 4;
    }
    if (scratch_.size() > (size_t(1) << 22)) {  // do not keep a large picture's pixels around
        scratch_.clear();
        scratch_.shrink_to_fit();
    }
    if (!tex) {
        Log::Error("Cannot make a texture for picture \"" + picture.name + "\": " + SDL_GetError());
        return nullptr;
    }
    SDL_SetTextureScaleMode(tex, SDL_ScaleModeLinear);
    if (software_) SDL_SetTextureUserData(tex, PixelsOf(tex, cropW, cropH));
    return tex;
}

}  // namespace engine
