/*
 * Draws a picture once into a pixel buffer the raster owns, using the picture's own draw function,
 * and then answers questions about the result. The sampling and counting methods read through At,
 * which undoes the premultiplied storage. WritePNG instead hands the stored bytes to cairo as they
 * are.
 */
#include "art/PictureRaster.h"

#include <cairo.h>

#include <algorithm>
#include <cmath>

namespace art {

PictureRaster PictureRaster::Of(const engine::Picture& picture, float scale) {
    PictureRaster r;
    // The small subtraction stops float error from adding a pixel: a product of 96.0005 gives 96,
    // while 96.2 still gives 97.
    r.width_ = std::max(1, int(std::ceil(picture.size.x * scale - 1e-3f)));
    r.height_ = std::max(1, int(std::ceil(picture.size.y * scale - 1e-3f)));
    r.stride_ = cairo_format_stride_for_width(CAIRO_FORMAT_ARGB32, r.width_);
    r.pixels_.assign(size_t(r.stride_) * size_t(r.height_), 0);
    // The buffer is already zeroed, so a picture with no draw function yields a fully transparent
    // raster.
    if (picture.draw) picture.draw(r.pixels_.data(), r.width_, r.height_, r.stride_, scale);
    return r;
}

engine::Color PictureRaster::At(int x, int y) const {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return engine::Color::Clear();
    uint32_t v = 0;
    const uint8_t* p = pixels_.data() + size_t(y) * size_t(stride_) + size_t(x) * 4;
    std::copy(p, p + 4, reinterpret_cast<uint8_t*>(&v));  // native-endian 32-bit ARGB
    float a = float((v >> 24) & 0xff) / 255.0f;
    if (a <= 0) return engine::Color::Clear();
    // Dividing by alpha recovers the straight colour: red 64 with alpha 128 gives 0.5. The cap at
    // 1 absorbs rounding in the stored bytes.
    auto channel = [&](int shift) { return std::min(1.0f, float((v >> shift) & 0xff) / 255.0f / a); };
    return {channel(16), channel(8), channel(0), a};
}

engine::Color PictureRaster::AtFraction(float fx, float fy) const {
    int x = int(std::floor(fx * float(width_)));
    // The flip puts fy = 1 on row 0. An fy of 0 gives height_, one past the end, which the clamp
    // brings back to the last row.
    int y = int(std::floor((1.0f - fy) * float(height_)));
    return At(std::clamp(x, 0, width_ - 1), std::clamp(y, 0, height_ - 1));
}

float PictureRaster::CoveredShare(float minAlpha) const {
    long covered = 0;
    for (int y = 0; y < height_; ++y)
        for (int x = 0; x < width_; ++x)
            if (At(x, y).a > minAlpha) ++covered;
    return float(covered) / float(long(width_) * height_);
}

long PictureRaster::DifferingPixels(const PictureRaster& other, float tolerance) const {
    if (width_ != other.width_ || height_ != other.height_) return long(width_) * height_;
    long n = 0;
    for (int y = 0; y < height_; ++y)
        for (int x = 0; x < width_; ++x) {
            engine::Color a = At(x, y), b = other.At(x, y);
            // Colours are compared multiplied by alpha, so a hue difference in a nearly
            // transparent pixel does not count.
            if (std::fabs(a.a - b.a) > tolerance || std::fabs(a.r * a.a - b.r * b.a) > tolerance ||
                std::fabs(a.g * a.a - b.g * b.a) > tolerance || std::fabs(a.b * a.a - b.b * b.a) > tolerance)
                ++n;
        }
    return n;
}

bool PictureRaster::WritePNG(const std::string& path) const {
    std::vector<uint8_t> copy = pixels_;  // cairo may not write from const memory
    cairo_surface_t* s =
        cairo_image_surface_create_for_data(copy.data(), CAIRO_FORMAT_ARGB32, width_, height_, stride_);
    bool ok = cairo_surface_write_to_png(s, path.c_str()) == CAIRO_STATUS_SUCCESS;
    cairo_surface_destroy(s);
    return ok;
}

}  // namespace art
