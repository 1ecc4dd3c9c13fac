#pragma once
// One copy of a texture into the frame, as the frame's walk over the nodes queues it. The frame is
// queued first and drawn after, so that what an opaque picture covers whole (everything before the
// last such copy, the clearing too) is never drawn, and so that a window that keeps its last frame
// can tell where the new one differs.
#include <SDL_rect.h>
#include <SDL_render.h>

#include <cstdint>

namespace engine {

struct DrawCommand {
    SDL_Texture* texture = nullptr;  // nullptr: marks an opaque picture drawn in tiles after it
    bool turned = false;             // drawn as geometry from `vert`
    bool opaque = false;
    float left = 0, top = 0, right = 0, bottom = 0;  // pixels, clipped to the canvas (not turned)
    float u0 = 0, v0 = 0, u1 = 1, v1 = 1;
    SDL_Color color{255, 255, 255, 255};
    SDL_Vertex vert[4];
    uint64_t serial = 0;  // what the texture holds (0: known by its address only)
    SDL_Rect box{};       // the pixels it can touch
    bool text = false;    // a label (drawn at the output's density: RenderTarget::SetFieldScale)
};

}  // namespace engine
