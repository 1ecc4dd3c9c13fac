// The picture cache's textures, their bytes and budget, and its eviction: what was seen least recently goes first,
// weighed by how often it came back.
#include "engine/render/PictureCache.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>

#include "engine/render/PictureTexels.h"
#include "engine/render/PictureTexturesShared.h"
#include "engine/render/RasterQueue.h"
#include "engine/render/Sprites.h"

namespace engine {

using namespace picture_textures;

float PictureCache::ScaleOf(const Key& key) {
    return key.exact > 0 ? float(key.exact) / key.picture->size.x : std::exp(float(key.bucket) * kLogStep);
}

const PictureCache::Held* PictureCache::BestHeld(const Key& key, float scale) const {
    auto v = held_.find(VariantOf(key));
    if (v == held_.end()) return nullptr;
    // The smallest that only has to shrink, or else the largest.
    const Held* best = nullptr;
    for (const Held& h : v->second) {
        const bool fits = h.scale >= scale * RenderTuning::kFitsRatio;
        if (!best) best = &h;
        else if (fits && (best->scale < scale * RenderTuning::kFitsRatio || h.scale < best->scale)) best = &h;
        else if (!fits && best->scale < scale * RenderTuning::kFitsRatio && h.scale > best->scale) best = &h;
    }
    return best;
}

const PictureCache::Held* PictureCache::NearExact(const Key& exact) const {
    auto v = held_.find(VariantOf(exact));
    if (v == held_.end()) return nullptr;
    const Held* best = nullptr;
    for (const Held& h : v->second)
        if (h.exact > 0 && std::abs(h.exact - exact.exact) * 100 <= exact.exact * RenderTuning::kNearExactPercent &&
            (!best || std::abs(h.exact - exact.exact) < std::abs(best->exact - exact.exact)))
            best = &h;
    return best;
}

SDL_Texture* PictureCache::UseHeld(const Key& key, const Held& held) {
    Key other = key;
    other.bucket = held.bucket;
    other.exact = held.exact;
    auto o = textures_.find(other);
    if (o == textures_.end() || !o->second.texture) return nullptr;
    Touch(o->second);
    return o->second.texture;
}

void PictureCache::Drop(Entries::iterator it) {
    const Key& key = it->first;
    Entry& e = it->second;
    if (e.texture) {
        // Resized texels of this texture must never be taken for those of a later one.
        texels_.Resizes().ForgetSource(e.texture);
        Destroy(e.texture);
        if (key.tile < 0) {
            auto v = held_.find(VariantOf(key));
            if (v != held_.end()) {
                std::erase_if(v->second, [&](const Held& h) { return h.bucket == key.bucket && h.exact == key.exact; });
                if (v->second.empty()) held_.erase(v);
            }
        }
    }
    bytes_ -= std::min(bytes_, e.bytes);
    if (key.tile >= 0) tileBytes_ -= std::min(tileBytes_, e.bytes);
    freedSinceTrim_ += e.bytes;
    if (e.texture) {
        if (gone_.size() >= RenderTuning::kGoneRemembered) gone_.clear();
        gone_[key] = e.spells;
    }
    textures_.erase(it);
}

void PictureCache::Touch(Entry& e) {
    if (now_ - e.seen > RenderTuning::kReturnGap) ++e.spells;  // shown again after a while
    e.used = frame_;
    e.seen = now_;
}

void PictureCache::Trim() {
    if (bytes_ + rasters_.InFlightBytes() <= budget_) return;
    // Tiles keep at most RenderTuning::kTileShare of the budget when whole pictures want more: a
    // camera panning over a large picture makes new tiles all the time, and must not push out the
    // pictures shown again and again, whose loss stalls the frame that shows them next. A tile is made
    // again off the frame while the stand-in shows. Within each, what was least recently seen goes
    // first, but what keeps coming back counts as seen more recently the more often it has come back,
    // and a size of a picture that has another size held (which stands in while it is made again) as
    // less so. A picture that stalled a frame in play each time it came back goes last of all.
    const auto unseen = [this](const Key& key, const Entry& e) {
        const double t = (now_ - e.seen) / double(1 + 2 * std::min(e.spells, RenderTuning::kMostReturnsWeighed));
        auto v = key.tile < 0 ? held_.find(VariantOf(key)) : held_.end();
        return v != held_.end() && v->second.size() > 1 ? t * RenderTuning::kOtherSizeHeldWeight : t;
    };
    // Weighed once, then dropped in order until what is held and what the workers are making fit
    // the budget: whole pictures and tiles, then tiles just made (the ring ahead of the camera,
    // about to show: dropping them would only have them made again, with a stand-in meanwhile),
    // then the pictures that stall.
    enum { kPictures, kTiles, kRing, kStalling };
    for (auto& pool : evictable_) pool.clear();
    for (auto it = textures_.begin(); it != textures_.end(); ++it) {
        const Entry& e = it->second;
        if (!e.texture || e.raster || e.used >= frame_) continue;
        const bool tile = it->first.tile >= 0;
        const int pool = tile && now_ - e.seen < RenderTuning::kReturnGap ? kRing
                         : tile                                           ? kTiles
                         : e.stalls && e.spells > 0                       ? kStalling
                                                                          : kPictures;
        evictable_[pool].push_back(Evictable{unseen(it->first, it->second), it->second.used, it});
    }
    // The pictures that stall are not dropped at all while they fit a small share of the budget and
    // have shown lately: each would cost a frame its wait every time it came back.
    auto& stalling = evictable_[kStalling];
    size_t stallingBytes = 0;
    for (const Evictable& v : stalling) stallingBytes += v.it->second.bytes;
    if (stallingBytes <= size_t(double(budget_) * RenderTuning::kStallingShare))
        std::erase_if(stalling, [this](const Evictable& v) {
            return now_ - v.it->second.seen < RenderTuning::kStallingKeptSeconds;
        });
    for (auto& pool : evictable_)
        std::sort(pool.begin(), pool.end(), [](const Evictable& a, const Evictable& b) {
            return a.unseen != b.unseen ? a.unseen > b.unseen : a.used < b.used;
        });
    size_t next[4] = {0, 0, 0, 0};
    while (bytes_ + rasters_.InFlightBytes() > budget_) {
        // Of pictures and tiles, the one over its share first.
        const bool tiles = tileBytes_ > size_t(double(budget_) * RenderTuning::kTileShare);
        const int order[4] = {tiles ? kTiles : kPictures, tiles ? kPictures : kTiles, kRing, kStalling};
        const Evictable* victim = nullptr;
        for (int pool : order)
            if (next[pool] < evictable_[pool].size()) {
                victim = &evictable_[pool][next[pool]++];
                break;
            }
        if (!victim) break;  // all of it is on the screen
        Drop(victim->it);
    }
    rasters_.FreeLater();
}

PictureCache::Entry& PictureCache::Keep(const Key& key, Entry& e, SDL_Texture* texture, size_t bytes) {
    e.texture = texture;
    e.bytes = bytes;
    e.queued = false;
    e.used = frame_;
    e.seen = now_;
    // Made before and dropped: it came back, and is kept longer from now on.
    if (auto g = gone_.find(key); g != gone_.end()) {
        e.spells = g->second + 1;
        gone_.erase(g);
    }
    bytes_ += bytes;
    if (key.tile >= 0) tileBytes_ += bytes;
    if (e.texture && key.tile < 0) held_[VariantOf(key)].push_back(Held{key.bucket, key.exact, ScaleOf(key)});
    Trim();
    return e;
}

void PictureCache::Destroy(SDL_Texture* texture) {
    // A worker's rasters go back to its allocator on a worker: freed here, the allocator may give
    // pages back to the system meanwhile, milliseconds on this thread.
    std::shared_ptr<const void> pixels = texels_.Destroy(texture);
    if (rasters_.Threads()) rasters_.FreeOffThread(std::move(pixels));
}

void PictureCache::Clear() {
    for (auto& [key, e] : textures_)
        if (e.texture) Destroy(e.texture);
    textures_.clear();
    held_.clear();
    gone_.clear();
    bytes_ = 0;
    tileBytes_ = 0;
}

void PictureCache::SetBudget(size_t bytes, bool fixed) {
    budget_ = bytes;
    budgetFixed_ = budgetFixed_ || fixed;
    Trim();
}

size_t PictureCache::Freed(bool taken) {
    const size_t freed = freedSinceTrim_;
    if (taken) freedSinceTrim_ = 0;
    return freed;
}

void PictureCache::NextFrame(double now) {
    ++frame_;
    now_ = now;
}

}  // namespace engine
