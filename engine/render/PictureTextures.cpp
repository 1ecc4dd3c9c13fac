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
    for (auto& [key, tex] : textures_)
        if (tex) {
            FreePixels(tex);
            SDL_DestroyTexture(tex);
        }
    textures_.clear();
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

int PictureTextures::Bucket(float pixelsPerUnit, float largestSide) {
    int k = pixelsPerUnit > 0 ? int(std::ceil(std::log(pixelsPerUnit) / kLogStep - 1e-4f)) : kMinBucket;
    if (largestSide > 0) {
        int cap = int(std::floor(std::log(float(kMaxTextureSize) / largestSide) / kLogStep + 1e-4f));
        k = std::min(k, cap);
    }
    return std::clamp(k, kMinBucket, kMaxBucket);
}

float PictureTextures::BucketScale(int bucket) { return std::exp(float(bucket) * kLogStep); }

SDL_Texture* PictureTextures::Find(const Key& key) {
    auto it = textures_.find(key);
    if (it != textures_.end()) return it->second;
    const PictureTextures::Kit kit{key.mask, key.trim, uint32_t(key.colours >> 32), uint32_t(key.colours)};
    SDL_Texture* tex = Make(*key.picture, key.mask ? &kit : nullptr, key.bucket, key.mirrored);
    textures_.emplace(key, tex);  // a failed picture is remembered as nullptr
    return tex;
}

SDL_Texture* PictureTextures::Get(const Picture& picture, float pixelsPerUnit, bool mirrored) {
    const int bucket = Bucket(pixelsPerUnit, std::max(picture.size.x, picture.size.y));
    return Find(Key{&picture, nullptr, nullptr, 0, bucket, mirrored});
}

bool PictureTextures::CanFlatten(const Picture& base, const Kit& kit) {
    return kit.mask && kit.mask->size == base.size && (!kit.trim || kit.trim->size == base.size);
}

SDL_Texture* PictureTextures::GetKit(const Picture& base, const Kit& kit, float pixelsPerUnit, bool mirrored) {
    if (!CanFlatten(base, kit)) return nullptr;
    const int bucket = Bucket(pixelsPerUnit, std::max(base.size.x, base.size.y));
    const uint64_t colours = (uint64_t(kit.rgb & 0xffffff) << 32) | (kit.trim ? kit.trimArgb : 0);
    return Find(Key{&base, kit.mask, kit.trim, colours, bucket, mirrored});
}

SDL_Texture* PictureTextures::Make(const Picture& picture, const Kit* kit, int bucket, bool mirrored) {
    if (!picture.draw || picture.size.x <= 0 || picture.size.y <= 0) return nullptr;
    const float scale = BucketScale(bucket);
    const int w = std::clamp(int(std::ceil(picture.size.x * scale - 1e-3f)), 1, kMaxTextureSize);
    const int h = std::clamp(int(std::ceil(picture.size.y * scale - 1e-3f)), 1, kMaxTextureSize);
    const size_t n = size_t(w) * size_t(h);
    scratch_.assign(n, 0u);
    picture.draw(reinterpret_cast<uint8_t*>(scratch_.data()), w, h, w * 4, scale);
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
    // The software renderer's textures are streaming, so that their pixels can be resized.
    SDL_Texture* tex = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888,
                                         software_ ? SDL_TEXTUREACCESS_STREAMING : SDL_TEXTUREACCESS_STATIC, w, h);
    if (tex) {
        // The first texture finds out whether this renderer can blend premultiplied pixels.
        if (mode_ != Mode::Straight)
            mode_ = SDL_SetTextureBlendMode(tex, PremultipliedBlend()) == 0 ? Mode::Premultiplied : Mode::Straight;
        if (mode_ == Mode::Straight) {
            Unpremultiply(scratch_.data(), scratch_.size());
            SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_BLEND);
        }
        SDL_UpdateTexture(tex, nullptr, scratch_.data(), w * 4);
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
    if (software_) SDL_SetTextureUserData(tex, PixelsOf(tex, w, h));
    return tex;
}

}  // namespace engine
