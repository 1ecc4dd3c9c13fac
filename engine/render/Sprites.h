#pragma once
// Named pictures. A picture is registered as a drawing function with a native size in canvas units;
// the renderer asks for it at the pixel density it is shown at and caches the result, so pictures
// stay sharp on large or HiDPI windows. Drawing functions fill premultiplied ARGB32 pixels (the
// format cairo draws into); the art toolkit registers them.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>

#include "engine/core/Math.h"

namespace engine {

// Fills `pixels` (width x height, `stride` bytes a row, premultiplied ARGB32, cleared to transparent)
// with the picture drawn at `scale` pixels per canvas unit.
using PictureDrawer = std::function<void(uint8_t* pixels, int width, int height, int stride, float scale)>;
// Fills `pixels` (width x height) with the part of the picture's raster at `scale` whose top-left
// pixel is (offsetX, offsetY): a tile of a picture too large to keep whole at the density it is
// shown at.
using PictureTileDrawer =
    std::function<void(uint8_t* pixels, int width, int height, int stride, float scale, int offsetX, int offsetY)>;

struct Picture {
    std::string name;
    Vec2 size;               // native size in canvas units
    Vec2 pivot{0.5f, 0.5f};  // point of the picture placed at the node's position (0..1, y up)
    PictureDrawer draw;
    std::string tintMask;        // optional name of the tint mask picture drawn over it with a tint material
    PictureTileDrawer drawTile;  // optional: lets the renderer keep a large picture in tiles
};

class SpriteRegistry {
public:
    // Adds or replaces a picture. Returns the stored entry.
    const Picture* Register(Picture picture);
    // nullptr (and one log line per missing name) when nothing is registered under `name`.
    const Picture* Find(const std::string& name) const;
    bool Has(const std::string& name) const { return pictures_.count(name) != 0; }
    size_t Count() const { return pictures_.size(); }
    // Bumps on every Register, so that what was looked up by name is looked up again.
    uint64_t Version() const { return version_; }
    // Bumps when a picture is replaced (the old one is gone, and its address may be reused), so that
    // renderers drop what they made of it; adding a picture keeps what they hold.
    uint64_t Replacements() const { return replacements_; }

private:
    std::unordered_map<std::string, std::unique_ptr<Picture>> pictures_;
    mutable std::unordered_map<std::string, bool> reportedMissing_;
    uint64_t version_ = 0;
    uint64_t replacements_ = 0;
};

}  // namespace engine
