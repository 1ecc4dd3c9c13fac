#pragma once
// What the parts of the picture cache (PictureTextures and its files) share: the density buckets, the
// size of a raster, and how pixels are blended on renderers that blend premultiplied alpha.
#include <SDL_render.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>

#include "engine/render/RenderTuning.h"

namespace engine::picture_textures {

inline constexpr float kLogStep = 0.34657359027997264f;  // ln(sqrt(2)): the step between buckets
inline constexpr int kMinBucket = -16;
inline constexpr int kMaxBucket = 24;
// The bucket of a raster made at the size it is shown at (Key::exact is its width then).
inline constexpr int kExactBucket = kMaxBucket + 1;
// The largest side of a picture kept in tiles, pixels.
inline constexpr int kMaxTiledSide = 4 * RenderTuning::kMaxTextureSize;

// Pixels of a picture's raster at a scale, along one side.
inline int RasterSide(float units, float scale, int cap) {
    return std::clamp(int(std::ceil(units * scale - 1e-3f)), 1, cap);
}

inline SDL_BlendMode PremultipliedBlend() {
    return SDL_ComposeCustomBlendMode(SDL_BLENDFACTOR_ONE, SDL_BLENDFACTOR_ONE_MINUS_SRC_ALPHA, SDL_BLENDOPERATION_ADD,
                                      SDL_BLENDFACTOR_ONE, SDL_BLENDFACTOR_ONE_MINUS_SRC_ALPHA, SDL_BLENDOPERATION_ADD);
}

// cairo's premultiplied pixels as straight alpha, in place.
inline void Unpremultiply(uint32_t* px, size_t count) {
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

}  // namespace engine::picture_textures
