#pragma once
// Where a frame differs from the last one, for a window that keeps its last frame (SDL's software
// renderer): each queued copy is known by a hash of what it draws and where, chained to the copy
// before it, so that a copy that appears, goes, changes or moves in the order marks its box in both
// frames. Close or overlapping areas are joined (each area is drawn from the bottom up, so an overlap
// would be blended twice), and a frame that changes most of the canvas is drawn whole.
//
// A picture drawn resized to the nearest texel (while it grows or shrinks) is drawn again, smoothly,
// once it can be: NoteRough says where and until when.
#include <SDL_rect.h>

#include <cstdint>
#include <vector>

#include "engine/render/DrawCommand.h"

struct SDL_Texture;

namespace engine {

class PictureTextures;

class DirtyAreas {
public:
    // What the frame is drawn into: a change of any of it draws the frame whole.
    struct Output {
        SDL_Rect clip{};  // the canvas, pixels
        int width = 0, height = 0;
        uint32_t clearRgb = 0;
        double now = 0;  // game time of the frame
    };
    // Compares commands[first..] with the last frame's and gathers where they differ (Areas); true
    // when only those need drawing, false (Areas is the canvas) when the whole frame must be: `whole`
    // asks so, the output changed, most of it changed, or the renderer keeps no frame of its own.
    // Sets each command's box.
    bool Find(std::vector<DrawCommand>& commands, size_t first, const Output& output, bool whole,
              const PictureTextures& pictures);
    // The whole canvas, with no comparison (a frame drawn elsewhere, which leaves the window as it was).
    void Whole(const SDL_Rect& clip);
    const std::vector<SDL_Rect>& Areas() const { return areas_; }
    // Nothing changed since the last frame.
    bool Still() const { return still_; }
    // The picture of `texture` was drawn over `box` resized to the nearest texel: drawn again once
    // game time passes `until`, or (until < 0) once the workers have resized it.
    void NoteRough(SDL_Texture* texture, const SDL_Rect& box, double until);

private:
    struct Drawn {
        uint64_t hash;
        SDL_Rect box;
    };
    struct Rough {
        SDL_Texture* texture;
        SDL_Rect box;
        double until;
    };
    void Join();
    std::vector<Drawn> drawn_, lastDrawn_;
    std::vector<SDL_Rect> areas_;
    std::vector<Rough> rough_;
    bool still_ = false;
    bool lastValid_ = false;
    Output last_;
};

}  // namespace engine
