#pragma once
// Textures of registered pictures, rasterised at a density bucket (a power of the square root of two
// pixels per canvas unit) no smaller than the density they are shown at, so a picture stays sharp
// however large it is drawn.
//
// Memory is bounded: the textures live in a cache with a byte budget, and when it is passed the
// textures drawn longest ago go first (never one drawn in the current frame). A picture too large to
// keep whole at its density (the ground) is kept in tiles, with one whole copy at a low density that
// stands in for a tile not made yet.
//
// Rasterising is kept off the frames in play where it can be: what a scene shows, and what its shown
// flip-books show next, is rasterised when it loads (Preparing); in play, the next pictures of what
// is shown are asked for ahead of need (SetAhead), and a picture that needs another density (a
// figure that grows, the camera zooming) is drawn from the density it already has while the right
// one waits. Queued pictures are made after the frame is shown (Pump), a little at a time. A picture
// never seen before is still rasterised in the middle of a frame; StallCount() counts those.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <unordered_map>
#include <vector>

struct SDL_Renderer;
struct SDL_Texture;
struct SDL_Surface;
struct SDL_Rect;

namespace engine {

struct Picture;

class PictureTextures {
public:
    static constexpr int kMaxTextureSize = 4096;  // pixels along either side
    // A picture whose raster is larger than this along a side is kept in tiles of kTileSize pixels.
    static constexpr int kTiledAbove = 2048;
    static constexpr int kTileSize = 256;
    static constexpr size_t kDefaultBudget = size_t(96) << 20;

    explicit PictureTextures(SDL_Renderer* renderer);
    ~PictureTextures();
    PictureTextures(const PictureTextures&) = delete;
    PictureTextures& operator=(const PictureTextures&) = delete;

    // Drops every texture when the registry's version differs from the one the textures were made for.
    void Sync(uint64_t registryVersion);
    // The texture of `picture` for drawing at `pixelsPerUnit`, or nullptr if it cannot be made.
    // `mirrored` gives the picture flipped left to right. It may be one of another density while
    // the right one waits in the queue.
    SDL_Texture* Get(const Picture& picture, float pixelsPerUnit, bool mirrored = false);

    // How a kit-coloured picture looks: its kit mask tinted `rgb` (0xRRGGBB) over the base as
    // authored, and the mask's trim (when not nullptr) tinted `trimArgb` (0xAARRGGBB) over that.
    struct Kit {
        const Picture* mask = nullptr;
        const Picture* trim = nullptr;
        uint32_t rgb = 0xffffff;
        uint32_t trimArgb = 0xffffffff;
    };
    // True when the mask and trim are the base's size, so the three can be flattened into one texture.
    static bool CanFlatten(const Picture& base, const Kit& kit);
    // The base with its kit flattened into one texture (one quad a figure instead of three), cached
    // per picture, bucket, colours and mirroring. nullptr if it cannot be made.
    SDL_Texture* GetKit(const Picture& base, const Kit& kit, float pixelsPerUnit, bool mirrored = false);

    // How a picture shown at a density is split into tiles; `tiled` is false for one kept whole.
    struct Tiling {
        bool tiled = false;
        int bucket = 0;
        int width = 0, height = 0;  // the whole raster, pixels
        int columns = 0, rows = 0;
    };
    // A tiled picture keeps the density of its tiles while it is shown up to two buckets smaller (the
    // camera zooming out a little), so a zoom does not make the tiles again at every step.
    Tiling TilingOf(const Picture& picture, float pixelsPerUnit);
    // Tile (column, row) of `tiling`, or nullptr when it is not made yet (it is queued then, and
    // made at once while preparing). `queueOnly`: ask for it ahead of need (queued, also while
    // preparing), nothing is returned.
    SDL_Texture* GetTile(const Picture& picture, const Tiling& tiling, int column, int row, bool queueOnly = false);
    // The whole picture at the low density that stands in for its missing tiles.
    SDL_Texture* GetStandIn(const Picture& picture);

    // While preparing (a scene loads), what is missing is made at once and not counted as a stall.
    void SetPreparing(bool preparing) { preparing_ = preparing; }
    bool Preparing() const { return preparing_; }
    // While asking ahead of need (pictures a shown flip-book shows next), what is missing is queued
    // (made at once while preparing) and nothing is returned for it.
    void SetAhead(bool ahead) { ahead_ = ahead; }
    // Makes queued textures until `milliseconds` have passed (at least one when any wait).
    void Pump(double milliseconds);
    size_t Queued() const { return queue_.size(); }

    void Clear();
    size_t Count() const { return textures_.size(); }
    // Bytes of pixels held by the cache, and its budget.
    size_t Bytes() const { return bytes_; }
    size_t Budget() const { return budget_; }
    // A budget of its own (tests, benchmarks); otherwise the renderer sizes it to its output.
    void SetBudget(size_t bytes);
    void SetOutputPixels(size_t pixels);
    // Pictures rasterised in the middle of a frame since the start.
    uint64_t StallCount() const { return stalls_; }
    // True when textures keep cairo's premultiplied pixels and blend as such (GPU renderers); then
    // the colour they are drawn with must be premultiplied too. SDL's software renderer only blends
    // straight alpha, so there the pixels are converted.
    bool Premultiplied() const { return mode_ == Mode::Premultiplied; }
    // True when every pixel of `texture` (a texture of this cache) is opaque: drawn without blending
    // unless it is faded.
    bool Opaque(SDL_Texture* texture) const {
        auto it = info_.find(texture);
        return it != info_.end() && it->second.opaque;
    }
    // A picture's texture keeps only the box round its visible pixels (figures fill a fraction of
    // theirs): the part of the whole raster it holds, as fractions (u across from the left, v down
    // from the top). The whole of it for a texture not of this cache.
    struct Crop {
        float u0 = 0, v0 = 0, u1 = 1, v1 = 1;
    };
    Crop CropOf(SDL_Texture* texture) const {
        auto it = info_.find(texture);
        return it != info_.end() ? it->second.crop : Crop{};
    }
    // Sets the blend mode `texture` (of this cache; `resized`: from Resized) needs for a copy of a
    // picture that is `opaque` or not with alpha `alpha` (0..255), when it is not set yet.
    void PrepareBlend(SDL_Texture* texture, bool opaque, uint8_t alpha, bool resized = false) const;

    // On SDL's software renderer only: the texels of `from` in `texture` (a picture texture) resized
    // to w x h pixels, in the top left corner of the returned texture, so that the renderer copies
    // them pixel for pixel (its own scaled copy makes temporary surfaces on every draw). The resized
    // texels are kept while they are drawn frame after frame. nullptr when this cannot be done;
    // then the caller draws the picture texture itself.
    SDL_Texture* Resized(SDL_Texture* texture, const SDL_Rect& from, int w, int h);
    bool Software() const { return software_; }
    // Starts a frame: resized texels not drawn in the previous frame may be reused for others, and
    // those not drawn for kKeepFrames frames are freed.
    void NextFrame();
    static constexpr uint64_t kKeepFrames = 600;
    size_t ResizedCount() const { return resized_.size(); }
    // Bytes held by the resized texels (not in the budget: at most kMaxResized textures).
    size_t ResizedBytes() const {
        size_t n = 0;
        for (const ResizedPixels& r : resized_) n += size_t(r.capacityW) * size_t(r.capacityH) * 4;
        return n;
    }
    // The kept resized texels are made again when next drawn (their textures stay for reuse).
    void ForgetResized() {
        for (ResizedPixels& r : resized_) r.source = nullptr;
    }

    // The bucket index for a density: the smallest k with sqrt(2)^k >= pixelsPerUnit, lowered so that
    // the picture's larger side stays within `maxSide` pixels.
    static int Bucket(float pixelsPerUnit, float largestSide, int maxSide = kMaxTextureSize);
    static float BucketScale(int bucket);

private:
    struct Key {
        const Picture* picture;
        const Picture* mask;  // nullptr: the picture alone
        const Picture* trim;
        uint64_t colours;     // kit rgb << 32 | trim argb
        int bucket;
        int tile;             // -1: the whole picture, else row * columns + column
        bool mirrored;
        bool operator==(const Key&) const = default;
    };
    struct KeyHash {
        size_t operator()(const Key& k) const {
            size_t h = std::hash<const void*>()(k.picture);
            h ^= std::hash<const void*>()(k.mask) + 0x9e3779b97f4a7c15ull + (h << 6) + (h >> 2);
            h ^= std::hash<const void*>()(k.trim) + 0x9e3779b97f4a7c15ull + (h << 6) + (h >> 2);
            h ^= std::hash<uint64_t>()(k.colours) + 0x9e3779b97f4a7c15ull + (h << 6) + (h >> 2);
            h ^= size_t((k.bucket + 64) * 2 + int(k.mirrored) + (k.tile + 1) * 256) * 0x9e3779b97f4a7c15ull;
            return h;
        }
    };
    struct Entry {
        SDL_Texture* texture = nullptr;  // nullptr: failed, or still queued
        size_t bytes = 0;
        uint64_t used = 0;   // frame it was last drawn in
        bool queued = false;
    };
    // One picture as one variant (kit colours, mirroring) across buckets: which buckets it has whole.
    struct Variant {
        const Picture* picture;
        const Picture* mask;
        const Picture* trim;
        uint64_t colours;
        bool mirrored;
        bool operator==(const Variant&) const = default;
    };
    struct VariantHash {
        size_t operator()(const Variant& v) const {
            return KeyHash()(Key{v.picture, v.mask, v.trim, v.colours, 0, -1, v.mirrored});
        }
    };
    static Variant VariantOf(const Key& k) { return {k.picture, k.mask, k.trim, k.colours, k.mirrored}; }

    // The whole-picture texture for `key`, or the nearest bucket it has while that one is queued.
    SDL_Texture* Find(const Key& key);
    // Makes the texture of `key` now and keeps it.
    Entry& MakeNow(const Key& key);
    SDL_Texture* Make(const Key& key, size_t& bytes);
    void Queue(const Key& key);
    void Drop(std::unordered_map<Key, Entry, KeyHash>::iterator it);
    // Frees the textures drawn longest ago until the cache is within its budget.
    void Trim();

    // A texture for resized texels, with its pixels seen as a surface.
    struct ResizedPixels {
        SDL_Texture* source = nullptr;
        int fromX = 0, fromY = 0, fromW = 0, fromH = 0, w = 0, h = 0;
        SDL_Texture* texture = nullptr;
        SDL_Surface* pixels = nullptr;
        int capacityW = 0, capacityH = 0;
        uint64_t drawn = 0;  // frame it was last drawn in
    };
    static constexpr size_t kMaxResized = 96;
    void Free(ResizedPixels& r);

    SDL_Renderer* renderer_;
    bool software_ = false;
    bool preparing_ = false;
    bool ahead_ = false;
    uint64_t frame_ = 1;
    std::vector<ResizedPixels> resized_;
    std::unordered_map<Key, Entry, KeyHash> textures_;
    std::unordered_map<Variant, uint64_t, VariantHash> buckets_;  // bit b - kMinBucket: bucket b is made
    std::vector<Key> queue_;
    std::unordered_map<const Picture*, int> tileBuckets_;  // the bucket a tiled picture is kept at
    struct TextureInfo {
        bool opaque = false;
        Crop crop;
    };
    std::unordered_map<SDL_Texture*, TextureInfo> info_;
    size_t bytes_ = 0;
    size_t budget_ = kDefaultBudget;
    bool budgetFixed_ = false;
    uint64_t stalls_ = 0;
    std::vector<uint32_t> scratch_, layer_;
    uint64_t version_ = ~uint64_t(0);
    enum class Mode { Unknown, Premultiplied, Straight } mode_ = Mode::Unknown;
};

}  // namespace engine
