/*
 * Works out how much of a frame needs painting and paints it through the SDL renderer. FindCovered
 * must run before Clear, which reads frame.covered to leave out pixels that a covering picture
 * will overwrite. DrawThroughRenderer then goes through the commands once per area, clipped to it,
 * and picks the cheapest way that fits each: a plain fill, a pixel copy through CopyPixels, or
 * textured triangles.
 */
#include "engine/render/RenderTarget.h"

#include <SDL.h>

#include <cmath>

#include "engine/render/PictureTextures.h"
#include "engine/render/software/CopyPlan.h"

namespace engine {

namespace {
Uint8 Byte(float v) { return Uint8(std::lround(Clamp(v, 0, 1) * 255.0f)); }

// True when nothing under the command can show inside the clip. A turned one is refused because
// its four edges describe the shape only when it is upright.
bool Covers(const DrawCommand& c, const SDL_Rect& clip) {
    return c.opaque && !c.turned && c.color.a == 255 && c.left <= float(clip.x) && c.top <= float(clip.y) &&
           c.right >= float(clip.x + clip.w) && c.bottom >= float(clip.y + clip.h);
}
}  // namespace

void RenderTarget::FindCovered(Frame& frame) {
    size_t first = frame.commands.size();
    while (first > 0 && !Covers(frame.commands[first - 1], frame.clip)) --first;
    frame.covered = first > 0;
    frame.first = frame.covered ? first - 1 : first;
}

DirtyAreas::Output RenderTarget::OutputOf(const Frame& frame) const {
    const Color& c = frame.clearColor;
    const uint32_t rgb = (uint32_t(Byte(c.r)) << 16) | (uint32_t(Byte(c.g)) << 8) | Byte(c.b);
    return DirtyAreas::Output{frame.clip, width_, height_, rgb, frame.now};
}

void RenderTarget::Clear(const Frame& frame, const std::vector<SDL_Rect>& areas, bool incremental) {
    const SDL_Rect& clip = frame.clip;
    long drawn = 0;
    for (const SDL_Rect& r : areas) drawn += long(r.w) * r.h;
    // Overlapping areas count twice, so the share can exceed 1; an empty clip gives 1 rather than
    // a division by zero.
    drawnShare_ = clip.w > 0 && clip.h > 0 ? double(drawn) / (double(clip.w) * clip.h) : 1;
    const Color& bars = frame.clearColor;
    // Fills obey the clip rectangle, so one left set would cut off the bars, which lie outside
    // frame.clip.
    SDL_RenderSetClipRect(renderer_, nullptr);
    SDL_SetRenderDrawColor(renderer_, Byte(bars.r), Byte(bars.g), Byte(bars.b), 255);
    // Pixels outside the areas are left as they are, so the target must still hold the previous
    // frame there.
    if (incremental) {
        if (!frame.covered)
            for (const SDL_Rect& r : areas) SDL_RenderFillRect(renderer_, &r);
    } else if (!frame.covered) {
        SDL_RenderClear(renderer_);
    } else {
        // Only the letterbox bars.
        const SDL_Rect rects[4] = {{0, 0, width_, clip.y},
                                   {0, clip.y + clip.h, width_, height_ - clip.y - clip.h},
                                   {0, clip.y, clip.x, clip.h},
                                   {clip.x + clip.w, clip.y, width_ - clip.x - clip.w, clip.h}};
        // A 1440x1080 clip at x 240 in a 1920x1080 output leaves two bars 240 wide; the top and
        // bottom ones have no height and are skipped.
        for (const SDL_Rect& r : rects)
            if (r.w > 0 && r.h > 0) SDL_RenderFillRect(renderer_, &r);
    }
}

void RenderTarget::DrawThroughRenderer(const Frame& frame, size_t begin, size_t end, const std::vector<SDL_Rect>& areas,
                                       bool incremental) {
    PictureTextures& pictures = frame.pictures;
    static const int kIndices[6] = {0, 1, 2, 0, 2, 3};
    for (const SDL_Rect& area : areas) {
        SDL_RenderSetClipRect(renderer_, &area);
        // Commands stay in order within each area, so later ones still land on top. One that spans
        // several areas is drawn in each, the clip keeping it from blending twice where areas
        // don't overlap.
        for (size_t i = begin; i < end; ++i) {
            const DrawCommand& c = frame.commands[i];
            if (!c.texture) continue;
            if (incremental && !SDL_HasIntersection(&c.box, &area)) continue;
            pictures.PrepareBlend(c.texture, c.opaque, c.color.a);
            if (c.turned) {
                SDL_RenderGeometry(renderer_, pictures.Texels(c.texture), c.vert, 4, kIndices, 6);
                continue;
            }
            if (uint32_t rgb = 0; pictures.Solid(c.texture, rgb)) {
                // One colour throughout: a filled rectangle in that colour times the tint.
                const auto mul = [](uint32_t a, uint8_t b) { return Uint8((a * b + 127) / 255); };
                // At full alpha the fill replaces what is under it, so no blending is needed.
                SDL_SetRenderDrawBlendMode(renderer_, c.color.a == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
                SDL_SetRenderDrawColor(renderer_, mul((rgb >> 16) & 0xff, c.color.r), mul((rgb >> 8) & 0xff, c.color.g),
                                       mul(rgb & 0xff, c.color.b), c.color.a);
                // Both edges are rounded, not the width, so rectangles sharing an edge leave no
                // gap: 10.4 to 20.6 fills from 10 up to 21, and a neighbour starting at 20.6
                // begins at 21.
                const int x0 = int(std::lround(c.left)), y0 = int(std::lround(c.top));
                const SDL_Rect r{x0, y0, int(std::lround(c.right)) - x0, int(std::lround(c.bottom)) - y0};
                SDL_RenderFillRect(renderer_, &r);
                SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
                continue;
            }
            // A false return means nothing was drawn, and the triangles below take over.
            if (pictures.Software() && CopyPixels(pictures, c)) continue;
            SDL_Vertex vert[4] = {{{c.left, c.top}, c.color, {c.u0, c.v0}},
                                  {{c.right, c.top}, c.color, {c.u1, c.v0}},
                                  {{c.right, c.bottom}, c.color, {c.u1, c.v1}},
                                  {{c.left, c.bottom}, c.color, {c.u0, c.v1}}};
            SDL_RenderGeometry(renderer_, pictures.Texels(c.texture), vert, 4, kIndices, 6);
        }
    }
    SDL_RenderSetClipRect(renderer_, nullptr);
}

// Returns true when the command is dealt with, even if there was nothing to draw, and false when
// the caller must draw it another way.
bool RenderTarget::CopyPixels(PictureTextures& pictures, const DrawCommand& c) {
    SDL_Texture* texels = pictures.Texels(c.texture);
    int tw = 0, th = 0;
    if (SDL_QueryTexture(texels, nullptr, nullptr, &tw, &th) != 0) return false;
    CopyPlan plan;
    if (!PlanCopy(c.left, c.top, c.right, c.bottom, c.u0, c.v0, c.u1, c.v1, tw, th, plan))
        return true;  // less than half a pixel shows
    const int w = plan.to.w, h = plan.to.h;
    // A tint or a fade goes into resized texels (the renderer's own modulated copy is several times
    // slower than a plain one).
    const SDL_Color& color = c.color;
    const uint32_t modulation =
        (uint32_t(color.a) << 24) | (uint32_t(color.r) << 16) | (uint32_t(color.g) << 8) | color.b;
    // All bits set means white at full alpha, which changes no texel.
    const bool modulated = modulation != 0xffffffffu;
    SDL_Texture* drawn = nullptr;
    SDL_Rect from = plan.from;
    if (plan.sameSize) {
        drawn = texels;  // copied as it is
        // The resized texture holds just the wanted part, so `from` restarts at its corner. If
        // none comes back, `drawn` is null and the function returns false below.
        if (modulated && (drawn = pictures.Resizes().Resized(c.texture, from, w, h, modulation))) from = {0, 0, w, h};
    } else if (pictures.Opaque(c.texture) && !modulated) {
        // Opaque and unmodulated, resized (the ground in a zoom, before its tiles at the new size are
        // made): the renderer stretches it straight into the frame, to the nearest texel.
        SDL_SetTextureScaleMode(texels, SDL_ScaleModeNearest);
        SDL_RenderCopy(renderer_, texels, &from, &plan.to);
        // The scale mode belongs to the texture, so it is put back to linear for later draws of
        // the same one.
        SDL_SetTextureScaleMode(texels, SDL_ScaleModeLinear);
        return true;
    } else {
        // Every texel the rectangle touches, resized smoothly.
        from = TouchedTexels(plan, tw, th);
        drawn = pictures.Resizes().Resized(c.texture, from, w, h, modulation);
        from = {0, 0, w, h};
    }
    if (!drawn) return false;
    // The caller prepared blending for c.texture only; a texture from Resized needs its own.
    if (drawn != texels) pictures.PrepareBlend(drawn, pictures.Opaque(c.texture), color.a, true);
    SDL_RenderCopy(renderer_, drawn, &from, &plan.to);
    return true;
}

}  // namespace engine
