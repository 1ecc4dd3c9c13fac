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

PictureTextures::~PictureTextures() { Clear(); }

void PictureTextures::Clear() {
    for (auto& [key, tex] : textures_)
        if (tex) SDL_DestroyTexture(tex);
    textures_.clear();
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

SDL_Texture* PictureTextures::Get(const Picture& picture, float pixelsPerUnit) {
    int bucket = Bucket(pixelsPerUnit, std::max(picture.size.x, picture.size.y));
    auto it = textures_.find(Key{&picture, bucket});
    if (it != textures_.end()) return it->second;
    SDL_Texture* tex = Make(picture, bucket);
    textures_.emplace(Key{&picture, bucket}, tex);  // a failed picture is remembered as nullptr
    return tex;
}

SDL_Texture* PictureTextures::Make(const Picture& picture, int bucket) {
    if (!picture.draw || picture.size.x <= 0 || picture.size.y <= 0) return nullptr;
    const float scale = BucketScale(bucket);
    const int w = std::clamp(int(std::ceil(picture.size.x * scale - 1e-3f)), 1, kMaxTextureSize);
    const int h = std::clamp(int(std::ceil(picture.size.y * scale - 1e-3f)), 1, kMaxTextureSize);
    scratch_.assign(size_t(w) * size_t(h), 0u);
    picture.draw(reinterpret_cast<uint8_t*>(scratch_.data()), w, h, w * 4, scale);
    SDL_Texture* tex = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, w, h);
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
    return tex;
}

}  // namespace engine
