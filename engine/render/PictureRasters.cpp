// Rasterising a picture (with its tint mask, mirrored, or one tile of it) on any thread, and making the texture of the
// pixels.
#include "engine/render/PictureTextures.h"

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/render/PictureTexturesShared.h"
#include "engine/render/RasterWorkers.h"
#include "engine/render/Sprites.h"

namespace engine {

using namespace picture_textures;

// Turns a key into pixels in two steps. Plan copies the drawing functions, sizes and colours a key
// needs into a raster, so that Rasterise can run on a worker without reading the pictures or the
// cache. Rasterise then draws, tints, mirrors, measures and crops in that order, and leaves the
// result in the raster's own fields, which Upload reads afterwards. When Plan returns nullptr the
// key cannot be drawn, and its callers keep an entry without a texture.
std::shared_ptr<PictureTextures::Raster> PictureTextures::Plan(const Key& key) const {
    const Picture& picture = *key.picture;
    const bool tile = key.tile >= 0;
    if ((tile ? !picture.drawTile : !picture.draw) || picture.size.x <= 0 || picture.size.y <= 0) return nullptr;
    auto r = std::make_shared<Raster>();
    r->scale = PictureCache::ScaleOf(key);
    r->tile = tile;
    if (tile) {
        const int width = RasterSide(picture.size.x, r->scale, kMaxTiledSide);
        const int height = RasterSide(picture.size.y, r->scale, kMaxTiledSide);
        // Rounded up, so a narrower last column counts. Were tiles 256 wide, a width of 600 would
        // give 3 columns: tile 5 is row 1, column 2, at x 512 and 88 wide.
        const int columns = (width + RenderTuning::kTileSize - 1) / RenderTuning::kTileSize;
        r->offsetX = (key.tile % columns) * RenderTuning::kTileSize;
        r->offsetY = (key.tile / columns) * RenderTuning::kTileSize;
        r->w = std::min(RenderTuning::kTileSize, width - r->offsetX);
        r->h = std::min(RenderTuning::kTileSize, height - r->offsetY);
        // A tile index past the last row starts at or below the bottom edge, which leaves no
        // height.
        if (r->w <= 0 || r->h <= 0) return nullptr;
        r->drawTile = picture.drawTile;
    } else {
        r->w = RasterSide(picture.size.x, r->scale, RenderTuning::kMaxTextureSize);
        r->h = RasterSide(picture.size.y, r->scale, RenderTuning::kMaxTextureSize);
        r->draw = picture.draw;
    }
    // Trim and colours count only together with a mask; without one the key's values are ignored.
    if (key.mask) {
        r->tint = true;
        r->mask = key.mask->draw;
        if (key.trim) r->trim = key.trim->draw;
        r->rgb = uint32_t(key.colours >> 32);
        r->trimArgb = uint32_t(key.colours);
    }
    r->mirrored = key.mirrored;
    r->straight = !texels_.Premultiplied();
    return r;
}

void PictureRaster::Rasterise() {
    PictureRaster& r = *this;
    const int w = r.w, h = r.h;
    const size_t n = size_t(w) * size_t(h);
    std::vector<uint32_t> px(n, 0u);
    if (r.tile) r.drawTile(reinterpret_cast<uint8_t*>(px.data()), w, h, w * 4, r.scale, r.offsetX, r.offsetY);
    else r.draw(reinterpret_cast<uint8_t*>(px.data()), w, h, w * 4, r.scale);
    if (r.tint) {
        // The layers are premultiplied; each goes over what is there in its colour.
        std::vector<uint32_t> layer;
        // The buffer is shared by both layers, so it is cleared each time, or the mask would show
        // through in the trim.
        auto over = [&](const PictureDrawer& draw, uint32_t argb) {
            if (!draw) return;
            layer.assign(n, 0u);
            draw(reinterpret_cast<uint8_t*>(layer.data()), w, h, w * 4, r.scale);
            const uint32_t ta = argb >> 24;
            const uint32_t tr = ((argb >> 16) & 0xff) * ta, tg = ((argb >> 8) & 0xff) * ta, tb = (argb & 0xff) * ta;
            // Divides out both the tint's alpha and the 0 to 255 scale in one rounding. A layer
            // channel of 128 under an opaque tint of 200 gives (128 * 51000 + 32512) / 65025 =
            // 100. The largest product, 255 cubed, fits 32 bits.
            constexpr uint32_t k = 255 * 255;
            for (size_t i = 0; i < n; ++i) {
                const uint32_t s = layer[i];
                const uint32_t sa = s >> 24;
                if (sa == 0) continue;
                const uint32_t d = px[i];
                const uint32_t a = (sa * ta + 127) / 255;  // the layer's alpha after the tint's
                const uint32_t inv = 255 - a;
                auto ch = [&](int shift, uint32_t t) {
                    const uint32_t src = (((s >> shift) & 0xff) * t + k / 2) / k;
                    // Clamped because a sum above 255 would spill into the neighbouring channel
                    // when packed.
                    return std::min(src + (((d >> shift) & 0xff) * inv + 127) / 255, 255u);
                };
                const uint32_t outA = std::min(a + ((d >> 24) * inv + 127) / 255, 255u);
                px[i] = (outA << 24) | (ch(16, tr) << 16) | (ch(8, tg) << 8) | ch(0, tb);
            }
        };
        // The mask's tint is forced opaque, while the trim brings its own alpha and goes on top.
        over(r.mask, 0xff000000u | (r.rgb & 0xffffff));
        if (r.trim) over(r.trim, r.trimArgb);
    }
    // Done after the layers, so they flip together, and before the crop, so the box is measured on
    // the flipped pixels.
    if (r.mirrored)
        for (int y = 0; y < h; ++y) std::reverse(px.begin() + ptrdiff_t(y) * w, px.begin() + ptrdiff_t(y + 1) * w);
    bool opaque = true;
    for (size_t i = 0; i < n && opaque; ++i) opaque = (px[i] >> 24) == 0xff;
    bool solid = opaque;
    for (size_t i = 1; i < n && solid; ++i) solid = px[i] == px[0];
    r.solid = solid;
    // Only the box round the visible pixels is kept, when it saves much (not for tiles, which lie
    // edge to edge).
    int cropX = 0, cropY = 0, cropW = w, cropH = h;
    if (!opaque && !r.tile) {
        // Starts inside out: maxX stays -1 unless some row has a visible pixel.
        int minX = w, minY = h, maxX = -1, maxY = -1;
        for (int y = 0; y < h; ++y) {
            const uint32_t* row = px.data() + size_t(y) * size_t(w);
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
        // In a 100 x 100 raster a box of 89 x 89 (7921) is cropped, one of 90 x 90 (8100) is not.
        if (double(maxX - minX + 1) * double(maxY - minY + 1) < 0.8 * double(n)) {
            cropX = minX, cropY = minY, cropW = maxX - minX + 1, cropH = maxY - minY + 1;
        }
    }
    // SDL's software renderer only blends straight alpha.
    if (r.straight && !opaque) Unpremultiply(px.data(), px.size());
    // Solid implies opaque, so the crop is still the whole raster here: pixels holds one entry
    // although cropW x cropH is larger, and readers must check solid first.
    if (solid) {
        r.pixels.assign(1, px[0]);  // one pixel says it all
    } else if (cropW == w && cropH == h) {
        r.pixels = std::move(px);
    } else {
        r.pixels.resize(size_t(cropW) * size_t(cropH));
        for (int y = 0; y < cropH; ++y)
            std::copy_n(px.data() + size_t(cropY + y) * size_t(w) + size_t(cropX), size_t(cropW),
                        r.pixels.data() + size_t(y) * size_t(cropW));
    }
    // In pixels of the full raster; w and h stay uncropped, since Upload divides by them to get
    // fractions.
    r.cropX = cropX, r.cropY = cropY, r.cropW = cropW, r.cropH = cropH;
    r.opaque = opaque;
}

}  // namespace engine
