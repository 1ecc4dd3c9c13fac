// A GPU window's frames with the field at a lower density than the window's (see GpuWindow): the
// field is drawn into a texture of the layout's size and stretched over the window, the texts and
// what follows them drawn over it at the window's density. A window that keeps its last frame draws
// both only where the frame changed, the texture keeping the last field.
#include <SDL.h>

#include <algorithm>
#include <cmath>

#include "engine/core/Math.h"
#include "engine/render/WindowTarget.h"

namespace engine {

namespace {
// Joins overlapping rectangles into their bounds until none overlap (each is drawn from the bottom
// up: an overlap would be blended twice).
void JoinOverlaps(std::vector<SDL_Rect>& areas) {
    for (bool joined = true; joined;) {
        joined = false;
        for (size_t i = 0; i < areas.size() && !joined; ++i)
            for (size_t j = i + 1; j < areas.size(); ++j) {
                if (!SDL_HasIntersection(&areas[i], &areas[j])) continue;
                SDL_UnionRect(&areas[i], &areas[j], &areas[i]);
                areas.erase(areas.begin() + long(j));
                joined = true;
                break;
            }
    }
}
}  // namespace

GpuWindow::~GpuWindow() {
    if (field_) SDL_DestroyTexture(field_);
}

void GpuWindow::RefreshSize() {
    int w = 0, h = 0;
    if (SDL_GetRendererOutputSize(renderer_, &w, &h) != 0 || w <= 0 || h <= 0) return;
    outputWidth_ = w;
    outputHeight_ = h;
    width_ = std::max(1, int(std::ceil(float(w) * fieldScale_)));
    height_ = std::max(1, int(std::ceil(float(h) * fieldScale_)));
}

void GpuWindow::SetFieldScale(float scale) {
    scale = Clamp(scale, 0.25f, 1);
    if (scale == fieldScale_) return;
    fieldScale_ = scale;
    fieldKept_ = false;
    exposed_ = true;  // laid out anew: drawn whole
    RefreshSize();
}

bool GpuWindow::DrawFieldScaled(Frame& frame, bool incremental) {
    if (outputWidth_ <= width_) {
        fieldKept_ = false;
        return false;
    }
    if (field_) {
        int w = 0, h = 0;
        SDL_QueryTexture(field_, nullptr, nullptr, &w, &h);
        if (w != width_ || h != height_) {
            SDL_DestroyTexture(field_);
            field_ = nullptr;
        }
    }
    if (!field_) {
        fieldKept_ = false;
        field_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, width_, height_);
        if (!field_) return false;
        SDL_SetTextureScaleMode(field_, SDL_ScaleModeLinear);
        SDL_SetTextureBlendMode(field_, SDL_BLENDMODE_NONE);
    }
    size_t split = frame.first;
    while (split < frame.commands.size() && !frame.commands[split].text) ++split;

    // The areas drawn again, in the field's pixels: where the frame changed, and in the texture a
    // little around it, since the stretch blends neighbouring texels.
    const bool whole = !incremental || !fieldKept_;
    const SDL_Rect all{0, 0, width_, height_};
    const auto widened = [&](std::vector<SDL_Rect>& out, int margin) {
        out.clear();
        if (whole) {
            out.push_back(all);
            return;
        }
        for (const SDL_Rect& r : dirty_.Areas()) {
            SDL_Rect e{r.x - margin, r.y - margin, r.w + 2 * margin, r.h + 2 * margin};
            if (SDL_IntersectRect(&e, &all, &e)) out.push_back(e);
        }
        JoinOverlaps(out);
    };
    widened(fieldAreas_, 2);
    if (SDL_SetRenderTarget(renderer_, field_) != 0) return false;
    Clear(frame, fieldAreas_, !whole);
    DrawThroughRenderer(frame, frame.first, split, fieldAreas_, !whole);
    SDL_SetRenderTarget(renderer_, nullptr);

    // On the window, scaled from the field's pixels to its own: the field stretched where the frame
    // changed (a pixel wider, as the window's clip is the area's scaled down to whole pixels), then
    // the rest.
    SDL_RenderSetScale(renderer_, float(outputWidth_) / float(width_), float(outputHeight_) / float(height_));
    widened(shownAreas_, 1);
    const SDL_Color white{255, 255, 255, 255};
    const float w = float(width_), h = float(height_);
    const SDL_Vertex quad[4] = {
        {{0, 0}, white, {0, 0}}, {{w, 0}, white, {1, 0}}, {{w, h}, white, {1, 1}}, {{0, h}, white, {0, 1}}};
    static const int kIndices[6] = {0, 1, 2, 0, 2, 3};
    for (const SDL_Rect& r : shownAreas_) {
        SDL_RenderSetClipRect(renderer_, &r);
        SDL_RenderGeometry(renderer_, field_, quad, 4, kIndices, 6);
    }
    SDL_RenderSetClipRect(renderer_, nullptr);
    DrawThroughRenderer(frame, split, frame.commands.size(), shownAreas_, !whole);
    SDL_RenderSetScale(renderer_, 1, 1);
    fieldKept_ = true;
    return true;
}

}  // namespace engine
