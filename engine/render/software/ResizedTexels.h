#pragma once
// Resized texels for a window on SDL's software renderer: the texels of part of a picture texture
// resized to the size it is drawn at, so that they are copied pixel for pixel (SDL's own scaled copy
// makes temporary surfaces on every draw). They are kept while they are drawn frame after frame, in
// at most RenderTuning::kMaxResized slots; those not drawn for RenderTuning::kKeepFrames frames or
// RenderTuning::kKeepSeconds are freed, and the longest undrawn go while they hold more than
// RenderTuning::kResizedShare of the picture budget. With raster workers the resizing is theirs.
#include <SDL_rect.h>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <utility>
#include <vector>

struct SDL_Renderer;
struct SDL_Surface;
struct SDL_Texture;

namespace engine {

class RasterWorkers;

class ResizedTexels {
public:
    // `freeLater` frees pixels off this thread (a large block going back to the system takes time).
    ResizedTexels(SDL_Renderer* renderer, std::function<void(SDL_Surface*)> freeLater);
    ~ResizedTexels();
    ResizedTexels(const ResizedTexels&) = delete;
    ResizedTexels& operator=(const ResizedTexels&) = delete;

    // The texels of `from` in `texture` (whose user data holds its pixels) resized to w x h, in the
    // top left corner of the returned texture; `modulation` (0xAARRGGBB) is multiplied in. nullptr
    // when this cannot be done (then the caller draws the picture texture itself). A picture resized
    // to another size in the last frame is growing or shrinking: resized to the nearest texel while
    // it moves, smoothly once it stops.
    SDL_Texture* Resized(SDL_Texture* texture, const SDL_Rect& from, int w, int h, uint32_t modulation = 0xffffffffu);
    // The same resized on `workers` from `pixels` (the texture's texels): nullptr with `pending` set
    // until they are done. Resizes on their way hold at most RenderTuning::kResizingShare of `budget`
    // at once (one alone may be more); the rest wait.
    SDL_Texture* Later(SDL_Texture* texture, const SDL_Rect& from, int w, int h, bool& pending,
                       std::shared_ptr<const std::vector<uint32_t>> pixels, RasterWorkers& workers, size_t budget);
    // Whether the workers are resizing texels of `texture`.
    bool Resizing(SDL_Texture* texture) const;
    // Starts a frame shown at game time `now`: takes what the workers resized, and frees what has
    // gone undrawn (see above) within the picture budget `budget`.
    void NextFrame(double now, size_t budget);
    // `texture` is going: texels resized from it are never taken for those of a later one.
    void ForgetSource(SDL_Texture* texture);
    // The kept texels are made again when next drawn (their textures stay for reuse).
    void Forget() {
        for (Slot& r : resized_) r.source = nullptr;
    }
    void Clear();
    size_t Count() const { return resized_.size(); }
    size_t Bytes() const;
    // Bytes the resizes on their way to the workers will hold.
    size_t ResizingBytes() const;

private:
    // A texture for resized texels, with its pixels seen as a surface.
    struct Slot {
        SDL_Texture* source = nullptr;
        int fromX = 0, fromY = 0, fromW = 0, fromH = 0, w = 0, h = 0;
        SDL_Texture* texture = nullptr;
        SDL_Surface* pixels = nullptr;
        int capacityW = 0, capacityH = 0;
        uint64_t drawn = 0;    // frame it was last drawn in
        double drawnAt = 0;    // and the game time of that frame
        bool nearest = false;  // resized to the nearest pixel (while its size changes)
        bool handle = false;   // made by a worker: its texels are only in `pixels`
        uint32_t modulation = 0xffffffffu;
    };
    static size_t BytesOf(const Slot& r) { return size_t(r.capacityW) * size_t(r.capacityH) * 4; }
    // A resizing given to the workers.
    struct Job {
        uint64_t id = 0;
        SDL_Texture* source = nullptr;  // nullptr once the source is dropped: the result is thrown away
        int fromX = 0, fromY = 0, fromW = 0, fromH = 0, w = 0, h = 0;
    };
    void TakeResized();
    void Free(Slot& r);

    SDL_Renderer* renderer_;
    std::function<void(SDL_Surface*)> freeLater_;
    bool software_ = false;
    uint64_t frame_ = 1;
    double now_ = 0;
    std::vector<Slot> resized_;
    std::vector<Job> resizing_;  // given and not yet taken (this thread)
    uint64_t resizings_ = 0;
    std::mutex doneMutex_;  // guards resizedDone_ (workers add, this thread takes)
    std::vector<std::pair<uint64_t, SDL_Surface*>> resizedDone_;
};

}  // namespace engine
