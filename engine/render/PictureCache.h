#pragma once
// The picture cache: the textures of pictures by PictureKey, the bytes they hold and the budget, and
// the one eviction rule: when the textures held pass the budget, the one seen longest ago goes first,
// never one drawn in the current frame, with a picture that keeps coming back counted as seen more
// recently the more often it has come back.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/render/PictureKey.h"
#include "engine/render/PictureRaster.h"
#include "engine/render/RenderTuning.h"

struct SDL_Texture;

namespace engine {

class PictureTexels;
class RasterQueue;

class PictureCache {
public:
    using Key = PictureKey;
    struct Entry {
        SDL_Texture* texture = nullptr;  // nullptr: failed, or still queued
        size_t bytes = 0;
        uint64_t used = 0;  // frame it was last drawn in
        double seen = 0;    // and the game time then
        int spells = 0;     // times it was shown again after RenderTuning::kReturnGap unseen, or made again
        bool queued = false;
        bool waited = false;                    // a frame in play waited for it in vain: later frames do not
        bool stalls = false;                    // a frame in play waited for it: nothing stands in while it is made
        std::shared_ptr<PictureRaster> raster;  // being rasterised by a worker
    };
    using Entries = std::unordered_map<Key, Entry, PictureKeyHash>;
    // One picture as one variant (tint colours, mirroring) across sizes.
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
            return PictureKeyHash()(Key{v.picture, v.mask, v.trim, v.colours, 0, -1, v.mirrored});
        }
    };
    static Variant VariantOf(const Key& k) { return {k.picture, k.mask, k.trim, k.colours, k.mirrored}; }
    // A size a variant is held at, whole.
    struct Held {
        int bucket;
        int exact;
        float scale;
    };
    // The pixels per picture unit a key is made at.
    static float ScaleOf(const Key& key);

    // Textures go through `texels` and free their pixels through `rasters`.
    PictureCache(PictureTexels& texels, RasterQueue& rasters) : texels_(texels), rasters_(rasters) {}

    Entries& All() { return textures_; }
    const Entries& All() const { return textures_; }
    size_t Count() const { return textures_.size(); }
    bool Holds(const Variant& variant) const { return held_.count(variant) != 0; }
    // The smallest size held that only has to shrink to `scale`, or else the largest (nullptr: none).
    const Held* BestHeld(const Key& key, float scale) const;
    // The size held nearest to that of `exact`, when it is within RenderTuning::kNearExactPercent.
    const Held* NearExact(const Key& exact) const;
    // The texture of `key` at the size `held` (drawn in this frame), or nullptr.
    SDL_Texture* UseHeld(const Key& key, const Held& held);
    // Marks an entry drawn in this frame.
    void Touch(Entry& e);
    // Keeps a made texture (of a queued raster, or made at once) for `key`.
    Entry& Keep(const Key& key, Entry& e, SDL_Texture* texture, size_t bytes);
    // Frees the textures seen longest ago (see Trim in PictureCache.cpp) until the cache is within its
    // budget.
    void Trim();
    void Clear();

    size_t Bytes() const { return bytes_; }
    size_t Budget() const { return budget_; }
    bool BudgetFixed() const { return budgetFixed_; }
    // `fixed`: set by the caller (tests, benchmarks), not sized to the output again.
    void SetBudget(size_t bytes, bool fixed);
    // Bytes of pixels freed since memory was last given back (and `taken`: from now on counted again).
    size_t Freed(bool taken);
    void AddFreed(size_t bytes) { freedSinceTrim_ += bytes; }
    void NextFrame(double now);
    uint64_t Frame() const { return frame_; }
    double Now() const { return now_; }

private:
    void Drop(Entries::iterator it);
    // Destroys a texture of the cache, its pixels freed off this thread.
    void Destroy(SDL_Texture* texture);

    PictureTexels& texels_;
    RasterQueue& rasters_;
    Entries textures_;
    std::unordered_map<Variant, std::vector<Held>, VariantHash> held_;
    struct Evictable {
        double unseen;
        uint64_t used;
        Entries::iterator it;
    };
    std::vector<Evictable> evictable_[4];  // Trim's, kept for their capacity
    // Dropped entries and how often they had come back, so that one made again is known as such.
    std::unordered_map<Key, int, PictureKeyHash> gone_;
    size_t bytes_ = 0;
    size_t tileBytes_ = 0;  // of them, the tiles'

    size_t freedSinceTrim_ = 0;
    size_t budget_ = RenderTuning::kPictureBudget;
    bool budgetFixed_ = false;
    uint64_t frame_ = 1;
    double now_ = 0;
};

}  // namespace engine
