// Large pictures in tiles, made at the density they are shown at once it holds, with a whole copy at a low density
// standing in for tiles not made yet.
#include "engine/render/PictureTextures.h"
#include "engine/render/PictureTiling.h"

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

PictureTiling::Tiling PictureTiling::At(const Picture& picture, int width) const {
    Tiling t;
    t.exact = width;
    const float scale = float(width) / picture.size.x;
    t.width = width;
    t.height = RasterSide(picture.size.y, scale, kMaxTiledSide);
    t.tiled = std::max(t.width, t.height) > RenderTuning::kTiledAbove;
    t.columns = (t.width + RenderTuning::kTileSize - 1) / RenderTuning::kTileSize;
    t.rows = (t.height + RenderTuning::kTileSize - 1) / RenderTuning::kTileSize;
    return t;
}

PictureTiling::Tiling PictureTiling::Of(const Picture& picture, float pixelsPerUnit, bool loading) {
    if (!picture.drawTile || picture.size.x <= 0 || picture.size.y <= 0 || pixelsPerUnit <= 0) return Tiling{};
    // Tiles are made at the density shown, so that they are copied pixel for pixel. While that
    // changes (a zoom), the tiles already made are drawn resized; once it has held for a while the
    // tiles at the new one are made, and they replace the old ones when all on the screen are ready.
    const float largest = std::max(picture.size.x, picture.size.y);
    const float ppu = std::min(pixelsPerUnit, float(kMaxTiledSide) / largest);
    const int width = RasterSide(picture.size.x, ppu, kMaxTiledSide);
    State& st = states_[&picture];
    if (st.asked != width) {
        st.asked = width;
        st.since = cache_.Now();
    }
    if (st.shown == 0 || loading) {
        st.shown = width;
        st.pending = 0;
    } else if (width == st.shown) {
        st.pending = 0;
    } else if (cache_.Now() - st.since >= RenderTuning::kSteadyTileSeconds && st.pending != width) {
        // Tiles still waiting for a density that did not last are not made.
        for (auto& [key, e] : cache_.All())
            if (key.picture == &picture && key.tile >= 0 && key.exact == st.pending && e.raster)
                e.raster->cancelled = true;
        st.pending = width;
    }
    return At(picture, st.shown);
}

PictureTiling::Tiling PictureTiling::Pending(const Picture& picture) const {
    auto it = states_.find(&picture);
    if (it == states_.end() || it->second.pending == 0) return Tiling{};
    return At(picture, it->second.pending);
}

void PictureTiling::ShowPending(const Picture& picture) {
    auto it = states_.find(&picture);
    if (it == states_.end() || it->second.pending == 0) return;
    it->second.shown = it->second.pending;
    it->second.pending = 0;
}

PictureTextures::Tiling PictureTextures::TilingOf(const Picture& picture, float pixelsPerUnit, const Request& request) {
    return tiling_.Of(picture, pixelsPerUnit, request.purpose == Purpose::Load || request.purpose == Purpose::LoadSoon);
}

SDL_Texture* PictureTextures::GetTile(const Picture& picture, const Tiling& tiling, int column, int row, bool queueOnly,
                                      const Request& request) {
    Answering answering(*this, request);
    if (column < 0 || row < 0 || column >= tiling.columns || row >= tiling.rows) return nullptr;
    const Key key{&picture, nullptr, nullptr, 0, kExactBucket, row * tiling.columns + column, false, tiling.exact};
    auto it = cache_.All().find(key);
    if (it != cache_.All().end() && !it->second.queued) {
        if (!queueOnly) {
            cache_.Touch(it->second);
        }
        return it->second.texture;
    }
    // While a scene loads, the tiles on the screen are made with it and those round them queued.
    if (Loading() && !queueOnly) {
        if (!rasters_.Threads()) return MakeNow(key).texture;
        Queue(key, true);
        return nullptr;
    }
    Queue(key);
    return nullptr;
}

SDL_Texture* PictureTextures::GetStandIn(const Picture& picture, const Request& request) {
    Answering answering(*this, request);
    Key key{&picture,
            nullptr,
            nullptr,
            0,
            Bucket(1e9f, std::max(picture.size.x, picture.size.y), RenderTuning::kTiledAbove),
            -1,
            false};
    // One not made with the scene (a pop-up zooming in from past the size that is kept in tiles)
    // is no larger than a first raster: it only shows while the tiles on the screen are made.
    if (rasters_.Threads() && !Loading() && !cache_.All().count(key))
        while (key.bucket > kMinBucket && BytesAt(picture, BucketScale(key.bucket)) > FirstRasterBytes()) --key.bucket;
    return Find(key);
}

}  // namespace engine
