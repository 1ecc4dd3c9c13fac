#include "engine/render/software/DirtyAreas.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/render/PictureTextures.h"
#include "engine/render/RenderTuning.h"

namespace engine {

namespace {
#ifdef __EMSCRIPTEN__
// The page's WebGL canvas keeps its pixels from frame to frame (the page makes its context with
// preserveDrawingBuffer), and the browser's frame callback paces the loop: a window drawn through
// the renderer draws only where the frame changed, and neither draws nor presents one that changes
// nothing.
constexpr bool kRendererKeepsLastFrame = true;
#else
// Elsewhere the renderer's back buffer holds no known frame: a frame drawn through the renderer is
// drawn whole, and one that changes nothing is neither drawn nor presented.
constexpr bool kRendererKeepsLastFrame = false;
#endif
}  // namespace

namespace {
uint64_t Mix(uint64_t h, uint64_t v) {
    h ^= v + 0x9e3779b97f4a7c15ull + (h << 6) + (h >> 2);
    return h * 0xff51afd7ed558ccdull;
}
uint64_t Bits(float f) {
    uint32_t u;
    std::memcpy(&u, &f, sizeof u);
    return u;
}
int Area(const SDL_Rect& r) { return r.w * r.h; }
SDL_Rect Union(const SDL_Rect& a, const SDL_Rect& b) {
    SDL_Rect u;
    SDL_UnionRect(&a, &b, &u);
    return u;
}
bool SameRect(const SDL_Rect& a, const SDL_Rect& b) { return a.x == b.x && a.y == b.y && a.w == b.w && a.h == b.h; }
}  // namespace

void DirtyAreas::Whole(const SDL_Rect& clip) {
    still_ = false;
    areas_.assign(1, clip);
}

void DirtyAreas::NoteRough(SDL_Texture* texture, const SDL_Rect& box, double until) {
    std::erase_if(rough_, [&](const Rough& r) { return r.texture == texture; });
    rough_.push_back(Rough{texture, box, until});
}

bool DirtyAreas::Find(std::vector<DrawCommand>& commands, size_t first, const Output& output, bool whole,
                      const PictureTextures& pictures) {
    still_ = false;
    const SDL_Rect& clip = output.clip;
    // What each drawn copy looks like and where, chained to the one before it so that a change of
    // order shows as a change.
    drawn_.clear();
    uint64_t before = 0;
    for (size_t i = first; i < commands.size(); ++i) {
        DrawCommand& c = commands[i];
        if (!c.texture) continue;
        uint64_t h = Mix(c.serial ? c.serial : uint64_t(reinterpret_cast<uintptr_t>(c.texture)), c.turned);
        float minX = c.left, minY = c.top, maxX = c.right, maxY = c.bottom;
        if (c.turned) {
            minX = maxX = c.vert[0].position.x, minY = maxY = c.vert[0].position.y;
            for (const SDL_Vertex& v : c.vert) {
                h = Mix(Mix(Mix(Mix(h, Bits(v.position.x)), Bits(v.position.y)), Bits(v.tex_coord.x)),
                        Bits(v.tex_coord.y));
                minX = std::min(minX, v.position.x), maxX = std::max(maxX, v.position.x);
                minY = std::min(minY, v.position.y), maxY = std::max(maxY, v.position.y);
            }
        } else {
            for (float f : {c.left, c.top, c.right, c.bottom, c.u0, c.v0, c.u1, c.v1}) h = Mix(h, Bits(f));
        }
        h = Mix(h, (uint64_t(c.color.r) << 24) | (uint64_t(c.color.g) << 16) | (uint64_t(c.color.b) << 8) | c.color.a);
        // A pixel of margin for the smoothing at the edges.
        const SDL_Rect box{int(std::floor(minX)) - 1, int(std::floor(minY)) - 1,
                           int(std::ceil(maxX)) - int(std::floor(minX)) + 2,
                           int(std::ceil(maxY)) - int(std::floor(minY)) + 2};
        SDL_IntersectRect(&box, &clip, &c.box);
        drawn_.push_back(Drawn{Mix(h, before), c.box});
        before = h;
    }
    std::sort(drawn_.begin(), drawn_.end(), [](const Drawn& a, const Drawn& b) { return a.hash < b.hash; });

    const bool same = lastValid_ && SameRect(last_.clip, clip) && last_.width == output.width &&
                      last_.height == output.height && last_.clearRgb == output.clearRgb;
    areas_.clear();
    bool incremental = same && !whole;
    if (incremental) {
        // Where a copy appears or goes (or changes), in this frame or the last.
        const auto differences = [&](const std::vector<Drawn>& a, const std::vector<Drawn>& b) {
            size_t j = 0;
            for (const Drawn& d : a) {
                while (j < b.size() && b[j].hash < d.hash) ++j;
                if (j < b.size() && b[j].hash == d.hash) continue;
                if (d.box.w > 0 && d.box.h > 0) areas_.push_back(d.box);
            }
        };
        differences(drawn_, lastDrawn_);
        differences(lastDrawn_, drawn_);
        // Pictures drawn resized to the nearest texel are drawn again once they can be drawn smoothly.
        std::erase_if(rough_, [&](const Rough& r) {
            if (r.until >= 0 ? output.now < r.until : pictures.Resizes().Resizing(r.texture)) return false;
            areas_.push_back(r.box);
            return true;
        });
        Join();
        int area = 0;
        for (const SDL_Rect& r : areas_) area += Area(r);
        still_ = areas_.empty();
        // Most of the canvas changes: drawn whole. Only a window on the software renderer (or, in the
        // browser, any window) keeps its last frame; other renderers draw every frame they present whole.
        if (area * 10 > Area(clip) * RenderTuning::kWholeFrameTenths ||
            (!pictures.Software() && !kRendererKeepsLastFrame))
            incremental = false;
    }
    if (!incremental) {
        areas_.assign(1, clip);
        rough_.clear();
    }
    std::swap(drawn_, lastDrawn_);
    lastValid_ = true;
    last_ = output;
    return incremental;
}

void DirtyAreas::Join() {
    // Fewer, larger areas: those that lie close together are joined, and those that overlap always.
    bool joined = true;
    while (joined && areas_.size() > 1) {
        joined = false;
        for (size_t a = 0; a < areas_.size() && !joined; ++a)
            for (size_t b = a + 1; b < areas_.size() && !joined; ++b) {
                const SDL_Rect u = Union(areas_[a], areas_[b]);
                const bool close = Area(u) * RenderTuning::kJoinAreasDenominator <=
                                   (Area(areas_[a]) + Area(areas_[b])) * RenderTuning::kJoinAreasNumerator;
                if (close || areas_.size() > RenderTuning::kMaxDirtyAreas ||
                    SDL_HasIntersection(&areas_[a], &areas_[b])) {
                    areas_[a] = u;
                    areas_[b] = areas_.back();
                    areas_.pop_back();
                    joined = true;
                }
            }
    }
}

}  // namespace engine
