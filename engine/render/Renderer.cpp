/*
 * Converts between canvas units and output pixels at one scale, the smaller ratio, so that the
 * whole canvas fits.
 */
#include "engine/render/Renderer.h"

#include <algorithm>

namespace engine {

// 1080 x 2400 gives min(2, 2.5) = 2.
float Renderer::PixelsPerUnit() const { return std::min(Width() / 540.0f, Height() / 960.0f); }

Vec2 Renderer::CanvasToPixel(Vec2 c) const {
    float s = PixelsPerUnit();
    return {Width() / 2.0f + c.x * s, Height() / 2.0f - c.y * s};
}

Vec2 Renderer::PixelToCanvas(Vec2 p) const {
    float s = PixelsPerUnit();
    return {(p.x - Width() / 2.0f) / s, (Height() / 2.0f - p.y) / s};
}

}  // namespace engine
