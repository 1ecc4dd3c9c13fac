#pragma once
// How a copy of texels u0..u1, v0..v1 of a tw x th texture to the pixel rectangle left..right,
// top..bottom lands on whole pixels, for the software paths that copy texels a row at a time.
#include <SDL_rect.h>

namespace engine {

struct CopyPlan {
    SDL_Rect to{}, from{};  // the whole pixels written, and the texels read
    // Shown at its own size: `from` is copied as it is; else `from` is what the nearest-texel
    // stretch reads.
    bool sameSize = false;
    float fu0 = 0, fu1 = 0, fv0 = 0, fv1 = 0;  // the texel coordinates of the copy
};

// False when less than half a pixel shows.
bool PlanCopy(float left, float top, float right, float bottom, float u0, float v0, float u1, float v1, int tw, int th,
              CopyPlan& plan);

// The texels a smooth resize of `plan` reads: every one the rectangle touches.
SDL_Rect TouchedTexels(const CopyPlan& plan, int tw, int th);

}  // namespace engine
