#include "engine/render/PictureTexels.h"

#include <SDL.h>

#include "engine/core/Log.h"
#include "engine/render/PictureTexturesShared.h"
#include "engine/render/RasterWorkers.h"

namespace engine {

using namespace picture_textures;

PictureTexels::PictureTexels(SDL_Renderer* renderer, std::function<void(SDL_Surface*)> freeLater)
    : renderer_(renderer), resizes_(renderer, std::move(freeLater)) {
    SDL_RendererInfo info;
    software_ = renderer && SDL_GetRendererInfo(renderer, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE) != 0;
    // Whether this renderer blends premultiplied pixels decides how pictures are rasterised, on
    // whichever thread: found out once, on a texture of one pixel.
    if (renderer) {
        if (SDL_Texture* probe =
                SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, 1, 1)) {
            premultiplied_ = SDL_SetTextureBlendMode(probe, PremultipliedBlend()) == 0;
            SDL_DestroyTexture(probe);
        }
    }
}

void PictureTexels::Clear() {
    resizes_.Clear();
    info_.clear();
    others_.clear();
}

void PictureTexels::NextFrame(uint64_t frame, double now) {
    frame_ = frame;
    now_ = now;
}

bool PictureTexels::Opaque(SDL_Texture* texture) const {
    auto it = info_.find(texture);
    return it != info_.end() && it->second.opaque;
}

uint64_t PictureTexels::Serial(SDL_Texture* texture) const {
    auto it = info_.find(texture);
    return it != info_.end() ? it->second.serial : 0;
}

bool PictureTexels::Solid(SDL_Texture* texture, uint32_t& rgb) const {
    auto it = info_.find(texture);
    if (it == info_.end() || !it->second.solid) return false;
    rgb = it->second.solidRgb;
    return true;
}

PictureTexels::Crop PictureTexels::CropOf(SDL_Texture* texture) const {
    auto it = info_.find(texture);
    return it != info_.end() ? it->second.crop : Crop{};
}

double PictureTexels::ResizingUntil(SDL_Texture* texture) const {
    auto it = info_.find(texture);
    return it != info_.end() ? it->second.resizedAt + RenderTuning::kResizingSeconds : 0;
}

SDL_Texture* PictureTexels::Upload(const std::string& name, PictureRaster& r, size_t& bytes) {
    bytes = 0;
    // A picture of one colour is kept as one pixel. The software renderer's textures are
    // streaming, so that their pixels can be resized.
    const int tw = r.solid ? 1 : r.cropW, th = r.solid ? 1 : r.cropH;
    // A handle keeps the raster's pixels as they are (a texture of one pixel until the renderer
    // must draw it).
    const bool handle = ownPixels_ && !r.solid;
    SDL_Texture* tex = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888,
                                         software_ ? SDL_TEXTUREACCESS_STREAMING : SDL_TEXTUREACCESS_STATIC,
                                         handle ? 1 : tw, handle ? 1 : th);
    if (!tex) {
        Log::Error("Cannot make a texture for picture \"" + name + "\": " + SDL_GetError());
        return nullptr;
    }
    // Opaque pictures (the ground, full-screen panels) are copied without blending.
    SDL_SetTextureBlendMode(tex, r.opaque         ? SDL_BLENDMODE_NONE
                                 : premultiplied_ ? PremultipliedBlend()
                                                  : SDL_BLENDMODE_BLEND);
    Info& info = info_[tex];
    info.serial = ++serials_ | (uint64_t(1) << 63);
    info.solid = r.solid;
    info.solidRgb = r.pixels.empty() ? 0 : r.pixels[0] & 0xffffff;
    info.opaque = r.opaque;
    info.crop = {float(r.cropX) / float(r.w), float(r.cropY) / float(r.h), float(r.cropX + r.cropW) / float(r.w),
                 float(r.cropY + r.cropH) / float(r.h)};
    bytes = size_t(tw) * size_t(th) * 4;
    SDL_SetTextureScaleMode(tex, SDL_ScaleModeLinear);
    if (handle) {
        auto pixels = std::make_shared<std::vector<uint32_t>>(std::move(r.pixels));
        SDL_SetTextureUserData(
            tex, SDL_CreateRGBSurfaceWithFormatFrom(pixels->data(), tw, th, 32, tw * 4, SDL_PIXELFORMAT_ARGB8888));
        info.pixels = std::move(pixels);
        return tex;
    }
    SDL_UpdateTexture(tex, nullptr, r.pixels.data(), tw * 4);
    if (software_) SDL_SetTextureUserData(tex, SoftwarePixels(tex, tw, th));
    return tex;
}

std::shared_ptr<const void> PictureTexels::Destroy(SDL_Texture* texture) {
    FreeSoftwarePixels(texture);
    std::shared_ptr<const void> pixels;
    if (auto it = info_.find(texture); it != info_.end()) {
        if (it->second.texels) SDL_DestroyTexture(it->second.texels);
        pixels = std::move(it->second.pixels);
        info_.erase(it);
    }
    SDL_DestroyTexture(texture);
    return pixels;
}

SDL_Surface* PictureTexels::SoftwarePixels(SDL_Texture* texture, int w, int h) {
    void* pixels = nullptr;
    int pitch = 0;
    if (SDL_LockTexture(texture, nullptr, &pixels, &pitch) != 0) return nullptr;
    SDL_UnlockTexture(texture);
    return SDL_CreateRGBSurfaceWithFormatFrom(pixels, w, h, 32, pitch, SDL_PIXELFORMAT_ARGB8888);
}

void PictureTexels::FreeSoftwarePixels(SDL_Texture* texture) {
    if (auto* s = static_cast<SDL_Surface*>(SDL_GetTextureUserData(texture))) SDL_FreeSurface(s);
    SDL_SetTextureUserData(texture, nullptr);
}

void PictureTexels::PrepareBlend(SDL_Texture* texture, bool opaque, uint8_t alpha, bool resized) const {
    if (!opaque && !resized) return;  // keeps the blending it was made with
    // Resized texels are straight alpha (software renderer) and serve opaque and other pictures.
    const SDL_BlendMode want = opaque && alpha == 255       ? SDL_BLENDMODE_NONE
                               : !resized && premultiplied_ ? PremultipliedBlend()
                                                            : SDL_BLENDMODE_BLEND;
    SDL_BlendMode have = SDL_BLENDMODE_BLEND;
    // Set only on a change: the software renderer remakes its copy routine for each new mode.
    if (SDL_GetTextureBlendMode(texture, &have) != 0 || have != want) SDL_SetTextureBlendMode(texture, want);
}

SDL_Texture* PictureTexels::ResizedLater(SDL_Texture* texture, const SDL_Rect& from, int w, int h, bool& pending,
                                         RasterWorkers* workers, size_t budget) {
    pending = false;
    auto it = info_.find(texture);
    if (!workers || it == info_.end() || !it->second.pixels) return resizes_.Resized(texture, from, w, h);
    if (w <= 0 || h <= 0 || w > RenderTuning::kMaxTextureSize || h > RenderTuning::kMaxTextureSize) return nullptr;
    return resizes_.Later(texture, from, w, h, pending, it->second.pixels, *workers, budget);
}

bool PictureTexels::DrawnAt(SDL_Texture* texture, int w, int h) {
    auto it = info_.find(texture);
    if (it == info_.end()) {
        // Not one of this cache's (a label's): kept apart, and forgotten when not drawn for a while.
        if (others_.size() > 1024)
            std::erase_if(others_, [this](const auto& o) { return o.second.drawnFrame + 2 < frame_; });
        it = others_.try_emplace(texture).first;
    }
    Info& i = it->second;
    if (i.drawnFrame + 1 >= frame_ && i.drawnFrame != 0 && (i.drawnW != w || i.drawnH != h)) i.resizedAt = now_;
    i.drawnW = w, i.drawnH = h, i.drawnFrame = frame_;
    // Until a raster at the new size could be there.
    return now_ - i.resizedAt < RenderTuning::kResizingSeconds;
}

SDL_Texture* PictureTexels::Texels(SDL_Texture* texture) {
    auto it = info_.find(texture);
    if (it == info_.end() || !it->second.pixels) return texture;
    Info& info = it->second;
    if (!info.texels) {
        const auto* pixels = static_cast<const SDL_Surface*>(SDL_GetTextureUserData(texture));
        if (!pixels) return texture;
        info.texels =
            SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, pixels->w, pixels->h);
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
