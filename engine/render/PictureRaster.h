#pragma once
// The pixels of one picture texture, rasterised on any thread from copies of the drawing functions (a
// picture may be replaced while they are drawn): the picture alone, with its tint mask (and the mask's
// trim) flattened over it in their colours, mirrored, or one tile of it.
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/render/Sprites.h"

namespace engine {

struct PictureRaster {
    PictureDrawer draw, mask, trim;
    PictureTileDrawer drawTile;
    uint32_t rgb = 0xffffff, trimArgb = 0xffffffff;
    bool tint = false, tile = false, mirrored = false, straight = false;
    int w = 0, h = 0, offsetX = 0, offsetY = 0;
    float scale = 1;
    // Made: the box round the visible pixels (cropW x cropH from cropX, cropY of w x h).
    std::vector<uint32_t> pixels;
    int cropX = 0, cropY = 0, cropW = 0, cropH = 0;
    bool opaque = false;
    bool solid = false;                  // every pixel the same opaque colour
    std::atomic<bool> cancelled{false};  // no longer wanted: not drawn
    std::atomic<bool> started{false};

    // Draws the pixels (on any thread): the layers, the mirroring, the crop, straight alpha if asked.
    void Rasterise();
    // The bytes of the whole raster before its crop.
    size_t Bytes() const { return size_t(w) * size_t(h) * 4; }
};

}  // namespace engine
