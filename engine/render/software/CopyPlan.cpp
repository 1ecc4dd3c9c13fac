#include "engine/render/software/CopyPlan.h"

#include <algorithm>
#include <cmath>

namespace engine {

bool PlanCopy(float left, float top, float right, float bottom, float u0, float v0, float u1, float v1, int tw, int th,
              CopyPlan& plan) {
    const int x0 = int(std::lround(left)), y0 = int(std::lround(top));
    int w = int(std::lround(right)) - x0, h = int(std::lround(bottom)) - y0;
    if (w <= 0 || h <= 0) return false;
    plan.fu0 = u0 * float(tw), plan.fu1 = u1 * float(tw), plan.fv0 = v0 * float(th), plan.fv1 = v1 * float(th);
    // Shown at its own size to the pixel a placement between pixels rounds to, or a pixel off it
    // (a raster made at the size shown, placed between pixels): copied as it is rather than resized.
    plan.sameSize = std::fabs(plan.fu1 - plan.fu0 - float(w)) < 2 && std::fabs(plan.fv1 - plan.fv0 - float(h)) < 2;
    if (plan.sameSize) {
        w = std::min(w, tw), h = std::min(h, th);
        plan.from = {std::clamp(int(std::lround(plan.fu0)), 0, tw - w),
                     std::clamp(int(std::lround(plan.fv0)), 0, th - h), w, h};
    } else {
        const int sx = std::clamp(int(std::lround(plan.fu0)), 0, tw - 1),
                  sy = std::clamp(int(std::lround(plan.fv0)), 0, th - 1);
        plan.from = {sx, sy, std::clamp(int(std::lround(plan.fu1)) - sx, 1, tw - sx),
                     std::clamp(int(std::lround(plan.fv1)) - sy, 1, th - sy)};
    }
    plan.to = {x0, y0, w, h};
    return true;
}

SDL_Rect TouchedTexels(const CopyPlan& plan, int tw, int th) {
    const int sx = std::clamp(int(std::floor(plan.fu0 + 1e-3f)), 0, tw - 1),
              sy = std::clamp(int(std::floor(plan.fv0 + 1e-3f)), 0, th - 1);
    const int ex = std::clamp(int(std::ceil(plan.fu1 - 1e-3f)), sx + 1, tw),
              ey = std::clamp(int(std::ceil(plan.fv1 - 1e-3f)), sy + 1, th);
    return {sx, sy, ex - sx, ey - sy};
}

}  // namespace engine
