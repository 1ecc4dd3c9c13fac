#pragma once
// The SDL textures the picture cache makes of its rasters, and what is known of each: how it blends,
// the box of the raster it keeps, whether it is opaque or of one colour, the size it was last drawn
// at, and on a window that copies texels itself the raster's own pixels (the SDL texture then is only
// a handle).
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/render/PictureRaster.h"
#include "engine/render/software/ResizedTexels.h"

struct SDL_Renderer;
struct SDL_Texture;
struct SDL_Surface;
struct SDL_Rect;

namespace engine {

class RasterWorkers;

class PictureTexels {
public:
    // `freeLater` frees pixels off this thread (see PictureTextures::FreeLater).
    PictureTexels(SDL_Renderer* renderer, std::function<void(SDL_Surface*)> freeLater);

    // A picture's texture keeps only the box round its visible pixels: the part of the whole raster
    // it holds, as fractions (u across from the left, v down from the top).
    struct Crop {
        float u0 = 0, v0 = 0, u1 = 1, v1 = 1;
    };
    // The texture of a made raster of picture `name` (nullptr and a log line when it cannot be made),
    // and the bytes it holds.
    SDL_Texture* Upload(const std::string& name, PictureRaster& raster, size_t& bytes);
    // Destroys `texture` with its info and copy; the raster pixels it kept are returned to be freed
    // off this thread.
    std::shared_ptr<const void> Destroy(SDL_Texture* texture);
    void Clear();
    void NextFrame(uint64_t frame, double now);

    // True when textures keep cairo's premultiplied pixels and blend as such (GPU renderers); SDL's
    // software renderer only blends straight alpha, so there the pixels are converted.
    bool Premultiplied() const { return premultiplied_; }
    bool Software() const { return software_; }
    // A window on the software renderer copies texels itself (the SDL texture is only a handle): a
    // picture's texture keeps the worker's raster as its pixels, with no copy made on this thread,
    // and the renderer's own copy of them is made only if it draws the picture (Texels).
    bool OwnPixels() const { return ownPixels_; }
    void SetOwnPixels(bool own) { ownPixels_ = software_ && own; }
    // True when every pixel of `texture` is opaque: drawn without blending unless it is faded.
    bool Opaque(SDL_Texture* texture) const;
    // A number of its own for each texture (0 for one not of this cache), so that a texture made
    // again at a freed one's address is not taken for it.
    uint64_t Serial(SDL_Texture* texture) const;
    // True (and its colour, 0xRRGGBB) when every pixel is the same opaque colour: drawn as a filled
    // rectangle, far cheaper than a tinted copy.
    bool Solid(SDL_Texture* texture, uint32_t& rgb) const;
    // The whole raster for a texture not of this cache.
    Crop CropOf(SDL_Texture* texture) const;
    // When `texture`, last drawn growing or shrinking (DrawnAt), is drawn smoothly again.
    double ResizingUntil(SDL_Texture* texture) const;
    // Sets the blend mode `texture` (`resized`: resized texels) needs for a copy of a picture that is
    // `opaque` or not with alpha `alpha` (0..255), when it is not set yet.
    void PrepareBlend(SDL_Texture* texture, bool opaque, uint8_t alpha, bool resized) const;
    // The texture the renderer draws for `texture`: itself, or for a handle its pixels as a
    // texture, made the first time.
    SDL_Texture* Texels(SDL_Texture* texture);
    // Notes that `texture` is drawn resized to w x h in this frame; true while it is growing or
    // shrinking, and for RenderTuning::kResizingSeconds after (a raster at the size it stops at is
    // made meanwhile): then it is resized to the nearest texel as it is drawn, else smoothly.
    bool DrawnAt(SDL_Texture* texture, int w, int h);
    // Resized texels of `texture`: by the workers when it keeps its own pixels (nullptr with
    // `pending` until they are done), else at once.
    SDL_Texture* ResizedLater(SDL_Texture* texture, const SDL_Rect& from, int w, int h, bool& pending,
                              RasterWorkers* workers, size_t budget);
    ResizedTexels& Resizes() { return resizes_; }
    const ResizedTexels& Resizes() const { return resizes_; }
    // The software renderer keeps a streaming texture's pixels in a surface: that surface, wrapped
    // (nullptr when the texture cannot be locked), kept as the texture's user data so that the window
    // can copy its texels itself. FreeSoftwarePixels frees the wrapper a texture keeps.
    static SDL_Surface* SoftwarePixels(SDL_Texture* texture, int w, int h);
    static void FreeSoftwarePixels(SDL_Texture* texture);

private:
    struct Info {
        std::shared_ptr<const std::vector<uint32_t>> pixels;  // a handle's texels (SetOwnPixels)
        SDL_Texture* texels = nullptr;                        // and the renderer's copy of them, once drawn by it
        uint64_t serial = 0;
        bool opaque = false;
        bool solid = false;
        uint32_t solidRgb = 0;
        Crop crop;
        int drawnW = 0, drawnH = 0;  // the size it was last resized to (DrawnAt), and when
        uint64_t drawnFrame = 0;
        double resizedAt = -1e9;  // when that size last changed from one frame to the next
    };
    SDL_Renderer* renderer_;
    bool software_ = false;
    bool premultiplied_ = false;
    bool ownPixels_ = false;
    uint64_t serials_ = 0;
    uint64_t frame_ = 1;
    double now_ = 0;
    std::unordered_map<SDL_Texture*, Info> info_;
    std::unordered_map<SDL_Texture*, Info> others_;  // DrawnAt for textures not of this cache
    ResizedTexels resizes_;
};

}  // namespace engine
