#pragma once
// Tiling: a picture too large to keep whole at the density it is shown at is kept in tiles of
// RenderTuning::kTileSize pixels, made at that density once it has held for
// RenderTuning::kSteadyTileSeconds; until then (a zoom) the tiles of the density it had before show,
// and the new ones replace them once all those on the screen are made.
#include <unordered_map>

struct SDL_Texture;

namespace engine {

struct Picture;
class PictureCache;

class PictureTiling {
public:
    // How a picture shown at a density is split into tiles; `tiled` is false for one kept whole.
    struct Tiling {
        bool tiled = false;
        int exact = 0;              // the raster's width: tiles are made at the density shown
        int width = 0, height = 0;  // the whole raster, pixels
        int columns = 0, rows = 0;
    };
    // Tiles waiting for a density that did not last are cancelled in `cache`.
    explicit PictureTiling(PictureCache& cache) : cache_(cache) {}

    // The tiling `picture` is shown in at `pixelsPerUnit`; `loading`: a scene's load, which takes
    // the density at once.
    Tiling Of(const Picture& picture, float pixelsPerUnit, bool loading);
    // The tiling at the new density while its tiles are made (tiled is false when there is none);
    // ShowPending makes it the one shown, once those on the screen are ready.
    Tiling Pending(const Picture& picture) const;
    void ShowPending(const Picture& picture);
    void Clear() { states_.clear(); }

private:
    Tiling At(const Picture& picture, int width) const;

    PictureCache& cache_;
    // The widths a tiled picture is shown at, waits for and was last asked at.
    struct State {
        int shown = 0, pending = 0, asked = 0;
        double since = 0;
    };
    std::unordered_map<const Picture*, State> states_;
};

}  // namespace engine
