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

PictureTextures::PictureTextures(SDL_Renderer* renderer)
    : texels_(renderer, [this](SDL_Surface* pixels) { FreeLater(pixels); }),
      cache_(texels_, rasters_),
      tiling_(cache_) {}

PictureTextures::~PictureTextures() {
    rasters_.SetWorkers(0);  // waits for the rasters being drawn
    Clear();
}

void PictureTextures::Clear() {
    // Rasters still being drawn are waited for and thrown away.
    rasters_.Clear();
    cache_.Clear();
    texels_.Clear();
    tiling_.Clear();
    asked_.clear();
    queue_.clear();
    FreeLater();
}

void PictureTextures::Sync(uint64_t registryReplacements) {
    if (registryReplacements == version_) return;
    Clear();
    version_ = registryReplacements;
}

int PictureTextures::Bucket(float pixelsPerUnit, float largestSide, int maxSide) {
    int k = pixelsPerUnit > 0 ? int(std::ceil(std::log(pixelsPerUnit) / kLogStep - 1e-4f)) : kMinBucket;
    if (largestSide > 0) {
        int cap = int(std::floor(std::log(float(maxSide) / largestSide) / kLogStep + 1e-4f));
        k = std::min(k, cap);
    }
    return std::clamp(k, kMinBucket, kMaxBucket);
}

float PictureTextures::BucketScale(int bucket) { return std::exp(float(bucket) * kLogStep); }

uint64_t PictureTextures::ColoursOf(const Tint& tint) {
    return (uint64_t(tint.rgb & 0xffffff) << 32) | (tint.trim ? tint.trimArgb : 0);
}

bool PictureTextures::Holds(const Picture& picture, const Tint* tint, bool mirrored) const {
    const Variant v{&picture, tint ? tint->mask : nullptr, tint ? tint->trim : nullptr, tint ? ColoursOf(*tint) : 0,
                    mirrored};
    return cache_.Holds(v);
}

bool PictureTextures::HasExact(const Picture& picture, float pixelsPerUnit, bool mirrored) const {
    const Key key{
        &picture,     nullptr, nullptr,  0,
        kExactBucket, -1,      mirrored, RasterSide(picture.size.x, pixelsPerUnit, RenderTuning::kMaxTextureSize)};
    auto it = cache_.All().find(key);
    return it != cache_.All().end() && it->second.texture;
}

SDL_Texture* PictureTextures::Resolve(Key key, float pixelsPerUnit) {
    const Picture& picture = *key.picture;
    // Not held at any size, in play, and larger than half the screen: asked for at that size
    // first. A pop-up zooming in from far larger than it comes to rest at would otherwise have a
    // raster of megabytes made for a few frames (and resized texels at every size it passes). It
    // shows resized until its size holds, and is then made at that size.
    if (rasters_.Threads() && !Loading() && pixelsPerUnit > 0) {
        const size_t bytes = BytesAt(picture, pixelsPerUnit), most = FirstRasterBytes();
        if (bytes > most && !cache_.Holds(PictureCache::VariantOf(key))) {
            pixelsPerUnit *= std::sqrt(float(double(most) / double(bytes)));
            while (BytesAt(picture, pixelsPerUnit) > most) pixelsPerUnit *= 0.99f;  // whole pixels round up
        }
    }
    const float largest = std::max(picture.size.x, picture.size.y);
    key.bucket = Bucket(pixelsPerUnit, largest);
    // A raster the size it is shown at is copied pixel for pixel; one too large for a texture is
    // kept at the largest bucket that fits.
    if (pixelsPerUnit <= 0 || largest * pixelsPerUnit > float(RenderTuning::kMaxTextureSize)) return Find(key);
    Key exact = key;
    exact.bucket = kExactBucket;
    exact.exact = RasterSide(picture.size.x, pixelsPerUnit, RenderTuning::kMaxTextureSize);
    auto it = cache_.All().find(exact);
    if (it != cache_.All().end() && !it->second.queued) {
        cache_.Touch(it->second);
        return it->second.texture;
    }
    if (Loading()) {
        if (!rasters_.Threads()) return MakeNow(exact).texture;
        // What shows next is not waited for: the workers have it ready a few frames on.
        Queue(exact, !Ahead());
        return nullptr;
    }
    // A raster within a few percent of the size shown serves as well, resized once while that size
    // holds: the camera's small sways would otherwise make one at every size it rests at.
    if (const Held* near = cache_.NearExact(exact)) {
        if (SDL_Texture* t = cache_.UseHeld(exact, *near)) return t;
    }
    // Shown at one size for a while (not in the middle of a zoom or a pop-up's growth): made at it.
    Asked& asked = asked_[PictureCache::VariantOf(exact)];
    if (asked.width != exact.exact) {
        asked.width = exact.exact;
        asked.since = cache_.Now();
    }
    const bool steady = cache_.Now() - asked.since >= RenderTuning::kSteadySeconds;
    if (steady) Queue(exact);
    // Until then another size serves, unless the nearest is much too small to look sharp: then a
    // bucket a little larger than needed, which serves the whole of a growth.
    const float scale = PictureCache::ScaleOf(exact);
    const Held* held = cache_.BestHeld(exact, scale);
    if (Ahead()) {
        if (!steady && (!held || held->scale * RenderTuning::kTooSmallHeld < scale) &&
            BytesAt(picture, PictureCache::ScaleOf(key)) <= FirstRasterBytes())
            Queue(key);
        return nullptr;
    }
    if (held) {
        if (held->scale * RenderTuning::kTooSmallHeld < scale &&
            BytesAt(picture, PictureCache::ScaleOf(key)) <= FirstRasterBytes())
            Queue(key);
        if (SDL_Texture* t = cache_.UseHeld(exact, *held)) return t;
    }
    // Not shown yet and on its way at another size (a pop-up that grows or shrinks as it appears):
    // not asked for at this size too; it shows, resized, once that one is made.
    if (asked.missing > 0 && asked.missing != exact.exact) {
        Key first = exact;
        first.exact = asked.missing;
        if (auto f = cache_.All().find(first); f != cache_.All().end() && f->second.queued) return nullptr;
    }
    if (rasters_.Threads()) asked.missing = exact.exact;
    return Stall(exact);
}

size_t PictureTextures::BytesAt(const Picture& picture, float scale) {
    return size_t(RasterSide(picture.size.x, scale, RenderTuning::kMaxTextureSize)) *
           size_t(RasterSide(picture.size.y, scale, RenderTuning::kMaxTextureSize)) * 4;
}

size_t PictureTextures::FirstRasterBytes() const {
    return std::max(RenderTuning::kWaitedBytes, outputPixels_ * 4 / RenderTuning::kFirstRasterScreenDivisor);
}

SDL_Texture* PictureTextures::Find(const Key& key) {
    auto it = cache_.All().find(key);
    if (it != cache_.All().end() && !it->second.queued) {
        cache_.Touch(it->second);
        return it->second.texture;  // a failed picture is remembered as nullptr
    }
    if (Loading()) {
        if (!rasters_.Threads()) return MakeNow(key).texture;
        Queue(key, !Ahead());
        return nullptr;
    }
    if (Ahead()) {
        Queue(key);
        return nullptr;
    }
    // Another density of the same picture serves until this one is made: one that only has to shrink
    // as it is, any other while the right one waits in the queue.
    const float scale = PictureCache::ScaleOf(key);
    if (const Held* held = cache_.BestHeld(key, scale)) {
        // Not a larger one than a first raster would be (see Resolve) while the one held serves.
        if ((held->scale < scale * RenderTuning::kFitsRatio && BytesAt(*key.picture, scale) <= FirstRasterBytes()) ||
            held->scale > scale * RenderTuning::kTooLargeHeld)
            Queue(key);
        if (SDL_Texture* t = cache_.UseHeld(key, *held)) return t;
    }
    return Stall(key);
}

SDL_Texture* PictureTextures::Get(const Picture& picture, float pixelsPerUnit, bool mirrored, const Request& request) {
    Answering answering(*this, request);
    return Resolve(Key{&picture, nullptr, nullptr, 0, 0, -1, mirrored}, pixelsPerUnit);
}

bool PictureTextures::CanFlatten(const Picture& base, const Tint& tint) {
    return tint.mask && tint.mask->size == base.size && (!tint.trim || tint.trim->size == base.size);
}

SDL_Texture* PictureTextures::GetTinted(const Picture& base, const Tint& tint, float pixelsPerUnit, bool mirrored,
                                        const Request& request) {
    Answering answering(*this, request);
    if (!CanFlatten(base, tint)) return nullptr;
    return Resolve(Key{&base, tint.mask, tint.trim, ColoursOf(tint), 0, -1, mirrored}, pixelsPerUnit);
}

void PictureTextures::NextFrame(double now) {
    texels_.Resizes().NextFrame(now, cache_.Budget());
    cache_.NextFrame(now);
    texels_.NextFrame(cache_.Frame(), now);
    FreeLater();
}

void PictureTextures::SetOwnPixels(bool own) {
    texels_.SetOwnPixels(own);
    if (!cache_.BudgetFixed())
        cache_.SetBudget(texels_.OwnPixels() ? RenderTuning::kOwnPixelsBudget : RenderTuning::kPictureBudget, false);
}

void PictureTextures::SetBudget(size_t bytes) { cache_.SetBudget(bytes, true); }

void PictureTextures::SetOutputPixels(size_t pixels) {
    outputPixels_ = pixels;
    // About eight screens' worth of pixels at the output's density, and never less than the default.
    const size_t budget = std::max(texels_.OwnPixels() ? RenderTuning::kOwnPixelsBudget : RenderTuning::kPictureBudget,
                                   pixels * 4 * RenderTuning::kBudgetScreens);
    if (!cache_.BudgetFixed() && budget != cache_.Budget()) cache_.SetBudget(budget, false);
}

}  // namespace engine
