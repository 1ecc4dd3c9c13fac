// The picture cache's budget and its eviction: what was drawn least recently goes first, except what the scene
// pinned at its load.
#include "engine/render/PictureTextures.h"

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/render/PictureTexturesShared.h"
#include "engine/render/RasterWorkers.h"
#include "engine/render/Sprites.h"

namespace engine {

using namespace picture_textures;

void PictureTextures::SetOwnPixels(bool own) {
    texels_.SetOwnPixels(own);
    if (!budgetFixed_) budget_ = texels_.OwnPixels() ? RenderTuning::kOwnPixelsBudget : RenderTuning::kPictureBudget;
}

void PictureTextures::SetBudget(size_t bytes) {
    budget_ = bytes;
    budgetFixed_ = true;
    Trim();
}

void PictureTextures::SetOutputPixels(size_t pixels) {
    outputPixels_ = pixels;
    // About eight screens' worth of pixels at the output's density, and never less than the default.
    const size_t budget = std::max(texels_.OwnPixels() ? RenderTuning::kOwnPixelsBudget : RenderTuning::kPictureBudget,
                                   pixels * 4 * RenderTuning::kBudgetScreens);
    if (budgetFixed_ || budget == budget_) return;
    budget_ = budget;
    Trim();
}

void PictureTextures::Drop(std::unordered_map<Key, Entry, KeyHash>::iterator it) {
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

void PictureTextures::Touch(Entry& e) {
    e.used = frame_;
    e.seen = now_;
    e.pinned = e.pinned || Loading();
}

void PictureTextures::Trim() {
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
    FreeLater();
}

}  // namespace engine
