#pragma once
// A picture rasterised into memory the way the renderer does it: premultiplied ARGB32, cleared to
// transparent, drawn at a chosen density. Used by picture checks and to write previews to PNG.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Color.h"
#include "engine/render/Sprites.h"

namespace art {

// The pixels of one rasterised picture.
class PictureRaster {
public:
    // Draws `picture` at `scale` pixels per canvas unit (at least one pixel each way).
    static PictureRaster Of(const engine::Picture& picture, float scale);

    int width() const { return width_; }
    int height() const { return height_; }
    // The straight (not premultiplied) colour of pixel (x, y), counted from the top-left; clear
    // outside the raster.
    engine::Color At(int x, int y) const;
    // The colour at a point given in fractions of the picture box (0..1, y up like the canvas).
    engine::Color AtFraction(float fx, float fy) const;
    // Share of pixels with alpha above `minAlpha`.
    float CoveredShare(float minAlpha = 0.5f) const;
    // Share of covered pixels (alpha above 0.5) whose colour passes `test`.
    template <class Test>
    float ShareOfCovered(Test test) const {
        long covered = 0, passed = 0;
        for (int y = 0; y < height_; ++y)
            for (int x = 0; x < width_; ++x) {
                engine::Color c = At(x, y);
                if (c.a <= 0.5f) continue;
                ++covered;
                if (test(c)) ++passed;
            }
        return covered ? float(passed) / float(covered) : 0.0f;
    }
    // Number of pixels whose colour differs from `other`'s by more than `tolerance` in any channel
    // (rasters of different sizes differ everywhere).
    long DifferingPixels(const PictureRaster& other, float tolerance = 0.05f) const;
    // Writes the raster to a PNG file; false when it cannot be written.
    bool WritePNG(const std::string& path) const;

private:
    int width_ = 0, height_ = 0, stride_ = 0;
    std::vector<uint8_t> pixels_;
};

}  // namespace art
