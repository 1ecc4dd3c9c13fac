// The picture cache's textures, their bytes and budget, and its eviction: what was drawn least recently goes first,
// except what the scene pinned at its load.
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

SDL_Texture* PictureCache::UseHeld(const Key& key, const Held& held, bool pin) {
    Key other = key;
    other.bucket = held.bucket;
    other.exact = held.exact;
    auto o = textures_.find(other);
    if (o == textures_.end() || !o->second.texture) return nullptr;
    Touch(o->second, pin);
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
    freedSinceTrim_ += e.bytes;
    textures_.erase(it);
}

void PictureCache::Touch(Entry& e, bool pin) {
    e.used = frame_;
    e.seen = now_;
    e.pinned = e.pinned || pin;
}

void PictureCache::Trim() {
    if (bytes_ + rasters_.InFlightBytes() <= budget_) return;
    // The one eviction rule: the texture drawn longest ago goes first, never one drawn in the
    // current frame nor one the scene pinned at its load.
    evictable_.clear();
    for (auto it = textures_.begin(); it != textures_.end(); ++it) {
        const Entry& e = it->second;
        if (!e.texture || e.raster || e.used >= frame_ || e.pinned) continue;
        evictable_.push_back(it);
    }
    std::sort(evictable_.begin(), evictable_.end(), [](const auto& a, const auto& b) {
        return a->second.used != b->second.used ? a->second.used < b->second.used : a->second.seen < b->second.seen;
    });
    for (size_t next = 0; bytes_ + rasters_.InFlightBytes() > budget_ && next < evictable_.size(); ++next)
        Drop(evictable_[next]);
    rasters_.FreeLater();
}

PictureCache::Entry& PictureCache::Keep(const Key& key, Entry& e, SDL_Texture* texture, size_t bytes) {
    e.texture = texture;
    e.bytes = bytes;
    e.queued = false;
    e.used = frame_;
    e.seen = now_;
    bytes_ += bytes;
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

void PictureCache::Unpin() {
    for (auto& [key, e] : textures_) e.pinned = false;
}

void PictureCache::Clear() {
    for (auto& [key, e] : textures_)
        if (e.texture) Destroy(e.texture);
    textures_.clear();
    held_.clear();
    bytes_ = 0;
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
