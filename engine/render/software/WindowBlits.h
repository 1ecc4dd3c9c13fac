#pragma once
// The copies a window on SDL's software renderer draws into its own pixels itself, rather than
// through the renderer (which makes temporary surfaces for every scaled or tinted copy): planned from
// the frame's queued copies, then drawn within the frame's changed areas, in bands of rows on the
// band threads and the drawing thread at once when the change is large.
#include <SDL_rect.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/render/DrawCommand.h"
#include "engine/render/software/CopyPlan.h"

struct SDL_Surface;

namespace engine {

class BandThreads;
class DirtyAreas;
class PictureTextures;

class WindowBlits {
public:
    // `threads`: the band threads (nullptr: all on the drawing thread).
    explicit WindowBlits(std::unique_ptr<BandThreads> threads);
    ~WindowBlits();
    WindowBlits(const WindowBlits&) = delete;
    WindowBlits& operator=(const WindowBlits&) = delete;

    // The last frame was drawn in bands: the threads start waking now, for the frame being gathered.
    void WakeIfBanded();
    void Clear() { blits_.clear(); }
    bool Empty() const { return blits_.empty(); }
    // Adds the copy for `c`; false when the renderer must draw it (turned, or texels the window cannot
    // read). A picture drawn resized to the nearest texel meanwhile is noted in `dirty`.
    bool Plan(const DrawCommand& c, PictureTextures& pictures, DirtyAreas& dirty);
    // Draws the planned copies into `target` within `areas` of the canvas `clip`.
    void Draw(SDL_Surface* target, const std::vector<SDL_Rect>& areas, const SDL_Rect& clip);

private:
    // One copy: the texels `plan.from` of `source` (nullptr: a rectangle of `argb`) to the pixels
    // `plan.to`, copied when `opaque`, else blended, times `modulation` (0xAARRGGBB).
    struct Blit {
        const SDL_Surface* source = nullptr;
        CopyPlan plan;
        uint32_t argb = 0;
        uint32_t modulation = 0xffffffffu;
        bool opaque = false;
    };
    static void DrawBlit(SDL_Surface* target, const Blit& b, const SDL_Rect& within);
    std::vector<Blit> blits_;
    std::unique_ptr<BandThreads> threads_;
    bool banded_ = false;  // the last frame was drawn in bands
};

}  // namespace engine
