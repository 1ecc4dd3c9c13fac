#pragma once
// Textures of registered pictures, rasterised at the size they are shown at once it holds, else at a
// density bucket (a power of the square root of two pixels per canvas unit) no smaller than the
// density they are shown at, so a picture stays sharp however large it is drawn.
//
// Memory is bounded by one eviction rule (PictureCache): when the textures held pass the byte budget,
// the one seen longest ago goes first, never one drawn in the current frame, with a picture that
// keeps coming back counted as seen more recently the more often it has come back. A picture too
// large to keep whole at its density is kept in tiles (PictureTiling), with one whole copy at a low
// density that stands in for a tile not made yet.
//
// Rasterising is kept off the frames in play where it can be: what a scene shows, and what its shown
// nodes show next, is rasterised when it loads (Purpose::Load), on every worker thread at once, and
// the first frame of each flip-book not playing after it (LoadSoon); in play, the next pictures of
// what is shown are asked for ahead of need (Purpose::Soon), and a picture that
// needs another density (a figure that grows, the camera zooming) is drawn from the density it
// already has while the right one waits. Queued pictures are rasterised by worker threads
// (RasterWorkers) and become textures after a frame is shown (Pump); without workers they are made
// there, a little at a time. A picture never seen before is asked for in the middle of a frame,
// which waits a little for it (without workers, rasterises it); StallCount() counts those.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/render/PictureCache.h"
#include "engine/render/PictureKey.h"
#include "engine/render/PictureRaster.h"
#include "engine/render/PictureTexels.h"
#include "engine/render/PictureTiling.h"
#include "engine/render/RasterQueue.h"
#include "engine/render/RenderTuning.h"
#include "engine/render/Sprites.h"
#include "engine/render/software/ResizedTexels.h"

struct SDL_Renderer;
struct SDL_Texture;
struct SDL_Surface;
struct SDL_Rect;

namespace engine {

class RasterWorkers;

// Why a picture is asked for, which decides what happens when it is not held at the size asked:
// A draw asks for a picture with a request: what it is for, and whether it has a stand-in.
//   Now       made at once on this thread (tests, tools; and outside a frame);
//   Frame     drawn in a frame: with workers it is given to them with the frame's other missing
//             pictures and nullptr returned; the frame waits for all of them at once, for
//             stallWaitMilliseconds at most (WaitForStalls), and is gathered again: what is not
//             made by then is missing from that frame and shows once it is (a stall);
//   Soon      shown soon (the next frames of a shown flip-book): queued, into room the cache has,
//             and nothing returned;
//   Load      shown by a scene that is loading: gathered and made on every worker at once when
//             the load ends (FinishLoad), before the scene's first frame; never a stall;
//   LoadSoon  shown soon by a loading scene: queued behind what it shows.
enum class PicturePurpose { Now, Frame, Soon, Load, LoadSoon };
struct PictureRequest {
    PicturePurpose purpose = PicturePurpose::Now;
    // The caller has another picture to draw in its place (the frame a flip-book showed last): one
    // not held at any size is queued and nullptr returned, and StandInWanted() says so.
    bool standIn = false;
};

class PictureTextures {
public:
    explicit PictureTextures(SDL_Renderer* renderer);
    ~PictureTextures();
    PictureTextures(const PictureTextures&) = delete;
    PictureTextures& operator=(const PictureTextures&) = delete;

    using Purpose = PicturePurpose;
    using Request = PictureRequest;
    // True when the last request asked for a stand-in and got nullptr for that reason.
    bool StandInWanted() const { return standInWanted_; }

    // Drops every texture when the registry's count of replaced pictures differs from the one the
    // textures were made for.
    void Sync(uint64_t registryReplacements);
    // The texture of `picture` for drawing at `pixelsPerUnit`, or nullptr if it cannot be made.
    // `mirrored` gives the picture flipped left to right. It may be one of another density while
    // the right one waits in the queue.
    SDL_Texture* Get(const Picture& picture, float pixelsPerUnit, bool mirrored = false, const Request& request = {});

    // How a picture with a tint mask looks: the mask tinted `rgb` (0xRRGGBB) over the base as
    // authored, and the mask's trim (when not nullptr) tinted `trimArgb` (0xAARRGGBB) over that.
    struct Tint {
        const Picture* mask = nullptr;
        const Picture* trim = nullptr;
        uint32_t rgb = 0xffffff;
        uint32_t trimArgb = 0xffffffff;
    };
    // True when the mask and trim are the base's size, so the three can be flattened into one texture.
    static bool CanFlatten(const Picture& base, const Tint& tint);
    // The base with its tint flattened into one texture (one quad a figure instead of three), cached
    // per picture, bucket, colours and mirroring. nullptr if it cannot be made.
    SDL_Texture* GetTinted(const Picture& base, const Tint& tint, float pixelsPerUnit, bool mirrored = false,
                           const Request& request = {});

    // Large pictures in tiles (see PictureTiling): the tiling a picture is shown in, and the one at
    // a new density while its tiles are made.
    using Tiling = PictureTiling::Tiling;
    Tiling TilingOf(const Picture& picture, float pixelsPerUnit, const Request& request = {});
    PictureTiling& Tilings() { return tiling_; }
    // Tile (column, row) of `tiling`, or nullptr when it is not made yet (it is queued then, and
    // made with the scene while it loads). `queueOnly`: ask for it ahead of need (queued, also while
    // loading), nothing is returned.
    SDL_Texture* GetTile(const Picture& picture, const Tiling& tiling, int column, int row, bool queueOnly = false,
                         const Request& request = {});
    // The whole picture at the low density that stands in for its missing tiles.
    SDL_Texture* GetStandIn(const Picture& picture, const Request& request = {});

    // A scene starts loading: memory freed since the last load goes back to the system (never in
    // play: it holds the allocator's locks for milliseconds).
    void StartLoad();
    // The scene's pictures asked for with Purpose::Load are made, on the workers at once, and waited for.
    void FinishLoad();
    bool WaitForStalls();
    double stallWaitMilliseconds = RenderTuning::kStallWaitMilliseconds;
    // Turns the pictures the workers have rasterised into textures, or without workers makes queued
    // ones, until `milliseconds` have passed (at least one when any wait).
    void Pump(double milliseconds);
    // Pictures asked for and not yet textures (queued or being rasterised).
    size_t Queued() const { return queue_.size() + rasters_.InFlight(); }
    // Waits for every picture asked for and makes them all textures (tests, benchmarks).
    void Finish();
    // Worker threads for rasterising (0: everything is made on the calling thread). The window's
    // cache has ThreadsForThisMachine(); an offscreen one none, so that what a frame shows does not
    // depend on timing.
    void SetWorkers(int threads);
    int Workers() const;

    void Clear();
    size_t Count() const { return cache_.Count(); }
    // True when `picture` (with `tint` when not nullptr) is held at any size.
    bool Holds(const Picture& picture, const Tint* tint, bool mirrored) const;
    // True when `picture` is held made at the size it shows at `pixelsPerUnit` (copied pixel for
    // pixel, not resized).
    bool HasExact(const Picture& picture, float pixelsPerUnit, bool mirrored = false) const;
    // Bytes of pixels held by the cache, and its budget.
    size_t Bytes() const { return cache_.Bytes(); }
    size_t Budget() const { return cache_.Budget(); }
    // The largest raster a picture not held at any size is first made at in play (half the
    // output's pixels), and the largest made for it while it grows; see Resolve.
    size_t FirstRasterBytes() const;
    // A budget of its own (tests, benchmarks); otherwise the renderer sizes it to its output.
    void SetBudget(size_t bytes);
    void SetOutputPixels(size_t pixels);
    // Pictures rasterised in the middle of a frame since the start.
    uint64_t StallCount() const { return stalls_; }
    // What is known of each texture this cache makes (see PictureTexels): whether it keeps cairo's
    // premultiplied pixels (GPU renderers; then the colour it is drawn with must be premultiplied
    // too), is opaque or of one colour, the box of the raster it keeps, how it blends, and on SDL's
    // software renderer its texels resized to the size they are drawn at.
    using Crop = PictureTexels::Crop;
    bool Premultiplied() const { return texels_.Premultiplied(); }
    bool Opaque(SDL_Texture* texture) const { return texels_.Opaque(texture); }
    uint64_t Serial(SDL_Texture* texture) const { return texels_.Serial(texture); }
    bool Solid(SDL_Texture* texture, uint32_t& rgb) const { return texels_.Solid(texture, rgb); }
    Crop CropOf(SDL_Texture* texture) const { return texels_.CropOf(texture); }
    void PrepareBlend(SDL_Texture* texture, bool opaque, uint8_t alpha, bool resized = false) const {
        texels_.PrepareBlend(texture, opaque, alpha, resized);
    }
    ResizedTexels& Resizes() { return texels_.Resizes(); }
    const ResizedTexels& Resizes() const { return texels_.Resizes(); }
    SDL_Texture* ResizedLater(SDL_Texture* texture, const SDL_Rect& from, int w, int h, bool& pending) {
        return texels_.ResizedLater(texture, from, w, h, pending, rasters_.Threads(), cache_.Budget());
    }
    bool Software() const { return texels_.Software(); }
    double ResizingUntil(SDL_Texture* texture) const { return texels_.ResizingUntil(texture); }
    void SetOwnPixels(bool own);
    SDL_Texture* Texels(SDL_Texture* texture) { return texels_.Texels(texture); }
    bool DrawnAt(SDL_Texture* texture, int w, int h) { return texels_.DrawnAt(texture, w, h); }
    static SDL_Surface* SoftwarePixels(SDL_Texture* texture, int w, int h) {
        return PictureTexels::SoftwarePixels(texture, w, h);
    }
    static void FreeSoftwarePixels(SDL_Texture* texture) { PictureTexels::FreeSoftwarePixels(texture); }
    // Starts a frame shown at game time `now` (seconds), and one for the resized texels.
    void NextFrame(double now = 0);

    // The bucket index for a density: the smallest k with sqrt(2)^k >= pixelsPerUnit, lowered so that
    // the picture's larger side stays within `maxSide` pixels.
    static int Bucket(float pixelsPerUnit, float largestSide, int maxSide = RenderTuning::kMaxTextureSize);
    static float BucketScale(int bucket);

private:
    using Key = PictureKey;
    using KeyHash = PictureKeyHash;
    using Raster = PictureRaster;
    using Entry = PictureCache::Entry;
    using Variant = PictureCache::Variant;
    using Held = PictureCache::Held;
    // The raster `key` needs, or nullptr when the picture cannot be drawn.
    std::shared_ptr<Raster> Plan(const Key& key) const;
    void Destroy(SDL_Texture* texture);  // with its pixels, its info and its copy
    // Frees pixels on a worker (see RasterQueue), the rest with them.
    void FreeLater(SDL_Surface* pixels) { rasters_.FreeOffThread(pixels); }
    void FreeLater() { rasters_.FreeLater(); }

    // The whole-picture texture for `key`, or the nearest size it has while that one is queued.
    SDL_Texture* Find(const Key& key);
    // The texture of a picture (key without its size) shown at `pixelsPerUnit`: made at that size
    // once it has held, until then the nearest it has.
    SDL_Texture* Resolve(Key key, float pixelsPerUnit);
    // A tint's colours as a key holds them: rgb << 32 | trim argb.
    static uint64_t ColoursOf(const Tint& tint);
    // Makes the texture of `key` now and keeps it.
    Entry& MakeNow(const Key& key);
    // `urgent`: asked for while a scene loads (or a frame waits for it), so the scene's first frame waits for it.
    void Queue(const Key& key, bool urgent = false);
    SDL_Texture* Stall(const Key& key);
    static size_t BytesAt(const Picture& picture, float scale);
    size_t outputPixels_ = 0;
    // Gives a queued key's raster to the workers; false when it is not to be made now (see there).
    bool Submit(const Key& key, Entry& e, bool first = false);
    // Turns the rasters the workers have finished into textures (see RasterQueue::TakeDone).
    void TakeDone(bool waitUrgent, double maxMilliseconds = -1);
    // Turns one finished raster into its texture.
    void Land(const Key& key);

    // The request being answered (Purpose::Now outside one), and what its answer was.
    Request request_;
    bool standInWanted_ = false;
    bool Loading() const { return request_.purpose == Purpose::Load || request_.purpose == Purpose::LoadSoon; }
    bool Ahead() const { return request_.purpose == Purpose::Soon || request_.purpose == Purpose::LoadSoon; }
    bool DefersStalls() const { return request_.purpose == Purpose::Frame || request_.purpose == Purpose::Soon; }
    // Answers `request` for the span of one public call.
    struct Answering {
        Answering(PictureTextures& cache, const Request& request) : cache(cache), saved(cache.request_) {
            cache.request_ = request;
            cache.standInWanted_ = false;
        }
        ~Answering() { cache.request_ = saved; }
        PictureTextures& cache;
        Request saved;
    };
    // Before the textures: they free pixels through it as they go.
    RasterQueue rasters_;
    PictureTexels texels_;
    PictureCache cache_;
    PictureTiling tiling_;
    // The width a variant was last asked at, and since when (game time).
    struct Asked {
        int width = 0;
        double since = 0;
        int missing = 0;  // the width last asked for when none was held
    };
    std::unordered_map<Variant, Asked, PictureCache::VariantHash> asked_;
    std::vector<Key> queue_;
    uint64_t stalls_ = 0;
    uint64_t version_ = ~uint64_t(0);
};

}  // namespace engine
