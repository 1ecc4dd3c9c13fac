/*
 * Draws frames into a memory surface through a software renderer; Open builds the pair, then
 * DrawFrame, Present and ReadBack run in that order.
 */
#include "engine/render/OffscreenTarget.h"

#include <SDL.h>

#include <string>

#include "engine/core/Log.h"

namespace engine {

std::unique_ptr<OffscreenTarget> OffscreenTarget::Open(int width, int height) {
    if (width <= 0 || height <= 0) {
        Log::Error("Offscreen size must be positive, got " + std::to_string(width) + "x" + std::to_string(height));
        return nullptr;
    }
    std::unique_ptr<OffscreenTarget> t(new OffscreenTarget());
    t->surface_ = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
    if (t->surface_) t->renderer_ = SDL_CreateSoftwareRenderer(t->surface_);
    // Also catches a failed surface, since the renderer is then never made; returning destroys
    // `t`, which frees a surface already made.
    if (!t->renderer_) {
        Log::Error(std::string("Cannot make an offscreen renderer: ") + SDL_GetError());
        return nullptr;
    }
    t->width_ = width;
    t->height_ = height;
    return t;
}

// The renderer draws into the surface, so it goes first.
OffscreenTarget::~OffscreenTarget() {
    if (renderer_) SDL_DestroyRenderer(renderer_);
    if (surface_) SDL_FreeSurface(surface_);
}

void OffscreenTarget::DrawFrame(Frame& frame) {
    whole_.assign(1, frame.clip);
    Clear(frame, whole_, false);
    DrawThroughRenderer(frame, frame.first, frame.commands.size(), whole_, false);
}

// SDL may batch draw calls; flushing executes them, so the surface holds the finished frame.
void OffscreenTarget::Present() { SDL_RenderFlush(renderer_); }

// Ignores the callback, as the surface keeps its pixels; the caller must free the returned copy,
// null on failure.
SDL_Surface* OffscreenTarget::ReadBack(const std::function<void()>&) {
    SDL_Surface* s = SDL_ConvertSurfaceFormat(surface_, SDL_PIXELFORMAT_ARGB8888, 0);
    if (!s) Log::Error(std::string("Cannot read the frame back: ") + SDL_GetError());
    return s;
}

}  // namespace engine
