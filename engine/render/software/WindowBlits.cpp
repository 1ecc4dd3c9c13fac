#include "engine/render/software/WindowBlits.h"

#include <SDL_render.h>
#include <SDL_surface.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>

#include "engine/render/PictureTextures.h"
#include "engine/render/RenderTuning.h"
#include "engine/render/software/BandThreads.h"
#include "engine/render/software/Blend.h"
#include "engine/render/software/DirtyAreas.h"

namespace engine {

WindowBlits::WindowBlits(std::unique_ptr<BandThreads> threads) : threads_(std::move(threads)) {}

WindowBlits::~WindowBlits() = default;

void WindowBlits::WakeIfBanded() {
    if (banded_ && threads_) threads_->Wake();
}

bool WindowBlits::Plan(const DrawCommand& c, PictureTextures& pictures, DirtyAreas& dirty) {
    if (c.turned) return false;
    const uint32_t modulation =
        (uint32_t(c.color.a) << 24) | (uint32_t(c.color.r) << 16) | (uint32_t(c.color.g) << 8) | c.color.b;
    Blit b;
    if (uint32_t rgb = 0; pictures.Solid(c.texture, rgb)) {
        // One colour throughout: a rectangle of that colour times the tint.
        const auto mul = [](uint32_t v, uint32_t m) { return (v * m + 127) / 255; };
        b.argb = (modulation & 0xff000000u) | (mul((rgb >> 16) & 0xff, c.color.r) << 16) |
                 (mul((rgb >> 8) & 0xff, c.color.g) << 8) | mul(rgb & 0xff, c.color.b);
        b.opaque = c.color.a == 255;
        const int x0 = int(std::lround(c.left)), y0 = int(std::lround(c.top));
        b.plan.to = {x0, y0, int(std::lround(c.right)) - x0, int(std::lround(c.bottom)) - y0};
        blits_.push_back(b);
        return true;
    }
    const auto* source = static_cast<const SDL_Surface*>(SDL_GetTextureUserData(c.texture));
    if (!source) return false;
    if (!PlanCopy(c.left, c.top, c.right, c.bottom, c.u0, c.v0, c.u1, c.v1, source->w, source->h, b.plan))
        return true;  // less than half a pixel shows
    b.source = source;
    b.opaque = c.opaque && modulation == 0xffffffffu;
    b.modulation = modulation;
    // Resized while it grows or shrinks: the nearest texel, blended as it is copied.
    if (!b.plan.sameSize && !b.opaque && pictures.DrawnAt(c.texture, b.plan.to.w, b.plan.to.h)) {
        blits_.push_back(b);
        dirty.NoteRough(c.texture, c.box, pictures.ResizingUntil(c.texture));
        return true;
    }
    if (!b.plan.sameSize && !b.opaque) {
        // Resized and blended: every texel the rectangle touches, resized smoothly (kept while it
        // is drawn at that size), then blended pixel for pixel. The tint or fade goes on as it is
        // blended, so that a fade does not resize it again.
        const CopyPlan& p = b.plan;
        bool pending = false;
        SDL_Texture* resized =
            pictures.ResizedLater(c.texture, TouchedTexels(p, source->w, source->h), p.to.w, p.to.h, pending);
        if (pending) {
            blits_.push_back(b);  // the nearest texel until the workers have resized it
            dirty.NoteRough(c.texture, c.box, -1);
            return true;
        }
        const auto* pixels = resized ? static_cast<const SDL_Surface*>(SDL_GetTextureUserData(resized)) : nullptr;
        if (!pixels) return false;
        b.source = pixels;
        b.plan.sameSize = true;
        b.plan.from = {0, 0, p.to.w, p.to.h};
    }
    blits_.push_back(b);
    return true;
}

void WindowBlits::Draw(SDL_Surface* target, const std::vector<SDL_Rect>& areas, const SDL_Rect& clip) {
    // In bands of rows, one on each band thread and one here; a small change all here.
    long area = 0;
    for (const SDL_Rect& r : areas) area += long(r.w) * long(r.h);
    banded_ = threads_ && area * RenderTuning::kBandedAbove > long(clip.w) * long(clip.h);
    const int bands = banded_ ? RenderTuning::kBandsPerThread * (threads_->Threads() + 1) : 1;
    const std::function<void(int)> band = [&](int k) {
        const int top = clip.y + clip.h * k / bands, bottom = clip.y + clip.h * (k + 1) / bands;
        for (const SDL_Rect& a : areas) {
            const SDL_Rect rows{a.x, std::max(a.y, top), a.w, std::min(a.y + a.h, bottom) - std::max(a.y, top)};
            if (rows.h <= 0) continue;
            for (const Blit& b : blits_) DrawBlit(target, b, rows);
        }
    };
    if (bands > 1) threads_->Run(bands, band);
    else band(0);
}

void WindowBlits::DrawBlit(SDL_Surface* target, const Blit& b, const SDL_Rect& within) {
    SDL_Rect part;
    if (!SDL_IntersectRect(&b.plan.to, &within, &part)) return;
    auto* dst = static_cast<uint8_t*>(target->pixels);
    const auto row = [&](int y) {
        return reinterpret_cast<uint32_t*>(dst + size_t(y) * size_t(target->pitch)) + part.x;
    };
    if (!b.source) {
        const uint32_t a = b.argb >> 24;
        for (int y = part.y; y < part.y + part.h; ++y) {
            uint32_t* out = row(y);
            if (b.opaque) std::fill_n(out, part.w, b.argb | 0xff000000u);
            else
                for (int x = 0; x < part.w; ++x) out[x] = blend::Over(b.argb, out[x], a);
        }
        return;
    }
    const SDL_Surface* source = b.source;
    const CopyPlan& p = b.plan;
    const int x0 = p.to.x, y0 = p.to.y, sx = p.from.x, sy = p.from.y;
    const auto* src = static_cast<const uint8_t*>(source->pixels);
    if (p.sameSize) {
        for (int y = part.y; y < part.y + part.h; ++y) {
            const auto* in = reinterpret_cast<const uint32_t*>(src + size_t(sy + y - y0) * size_t(source->pitch)) +
                             (sx + part.x - x0);
            uint32_t* out = row(y);
            if (b.opaque) {
                std::memcpy(out, in, size_t(part.w) * 4);  // texel for pixel
                continue;
            }
            blend::BlendRow(out, in, part.w, b.modulation);
        }
        return;
    }
    // Resized (the ground in a zoom, a figure growing): the nearest texel, stepped in 16.16 fixed
    // point as SDL's own stretch does.
    const int tw = source->w, th = source->h;
    const uint32_t incX = (uint32_t(p.from.w) << 16) / uint32_t(p.to.w),
                   incY = (uint32_t(p.from.h) << 16) / uint32_t(p.to.h);
    for (int y = part.y; y < part.y + part.h; ++y) {
        const int ty = std::min(sy + int(((incY >> 1) + uint32_t(y - y0) * incY) >> 16), th - 1);
        const auto* in = reinterpret_cast<const uint32_t*>(src + size_t(ty) * size_t(source->pitch));
        uint32_t* out = row(y);
        uint32_t pos = (incX >> 1) + uint32_t(part.x - x0) * incX;
        if (b.opaque) {
            for (int x = 0; x < part.w; ++x, pos += incX) out[x] = in[std::min(sx + int(pos >> 16), tw - 1)];
            continue;
        }
        // The texels picked, a stretch of the row at a time, then blended.
        uint32_t picked[256];
        for (int x = 0; x < part.w; x += 256) {
            const int count = std::min(256, part.w - x);
            for (int i = 0; i < count; ++i, pos += incX) picked[i] = in[std::min(sx + int(pos >> 16), tw - 1)];
            blend::BlendRow(out + x, picked, count, b.modulation);
        }
    }
}

}  // namespace engine
