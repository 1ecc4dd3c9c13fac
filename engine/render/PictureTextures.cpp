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
    : texels_(renderer, [this](SDL_Surface* pixels) { FreeLater(pixels); }) {}

PictureTextures::~PictureTextures() {
    rasters_.SetWorkers(0);  // waits for the rasters being drawn
    Clear();
}

void PictureTextures::Clear() {
    // Rasters still being drawn are waited for and thrown away.
    rasters_.Clear();
    texels_.Clear();
    for (auto& [key, e] : textures_)
        if (e.texture) Destroy(e.texture);
    textures_.clear();
    tileStates_.clear();
    held_.clear();
    asked_.clear();
    queue_.clear();
    bytes_ = 0;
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

float PictureTextures::ScaleOf(const Key& key) {
    return key.exact > 0 ? float(key.exact) / key.picture->size.x : BucketScale(key.bucket);
}

const PictureTextures::Held* PictureTextures::BestHeld(const Key& key, float scale) const {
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

const PictureTextures::Held* PictureTextures::NearExact(const Key& exact) const {
    auto v = held_.find(VariantOf(exact));
    if (v == held_.end()) return nullptr;
    const Held* best = nullptr;
    for (const Held& h : v->second)
        if (h.exact > 0 && std::abs(h.exact - exact.exact) * 100 <= exact.exact * RenderTuning::kNearExactPercent &&
            (!best || std::abs(h.exact - exact.exact) < std::abs(best->exact - exact.exact)))
            best = &h;
    return best;
}

SDL_Texture* PictureTextures::UseHeld(const Key& key, const Held& held) {
    Key other = key;
    other.bucket = held.bucket;
    other.exact = held.exact;
    auto o = textures_.find(other);
    if (o == textures_.end() || !o->second.texture) return nullptr;
    Touch(o->second);
    return o->second.texture;
}

uint64_t PictureTextures::ColoursOf(const Tint& tint) {
    return (uint64_t(tint.rgb & 0xffffff) << 32) | (tint.trim ? tint.trimArgb : 0);
}

bool PictureTextures::Holds(const Picture& picture, const Tint* tint, bool mirrored) const {
    const Variant v{&picture, tint ? tint->mask : nullptr, tint ? tint->trim : nullptr, tint ? ColoursOf(*tint) : 0,
                    mirrored};
    return held_.count(v) != 0;
}

bool PictureTextures::HasExact(const Picture& picture, float pixelsPerUnit, bool mirrored) const {
    const Key key{
        &picture,     nullptr, nullptr,  0,
        kExactBucket, -1,      mirrored, RasterSide(picture.size.x, pixelsPerUnit, RenderTuning::kMaxTextureSize)};
    auto it = textures_.find(key);
    return it != textures_.end() && it->second.texture;
}

SDL_Texture* PictureTextures::Resolve(Key key, float pixelsPerUnit) {
    const Picture& picture = *key.picture;
    // Not held at any size, in play, and larger than half the screen: asked for at that size
    // first. A pop-up zooming in from far larger than it comes to rest at would otherwise have a
    // raster of megabytes made for a few frames (and resized texels at every size it passes). It
    // shows resized until its size holds, and is then made at that size.
    if (rasters_.Threads() && !Loading() && pixelsPerUnit > 0) {
        const size_t bytes = BytesAt(picture, pixelsPerUnit), most = FirstRasterBytes();
        if (bytes > most && !held_.count(VariantOf(key))) {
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
    auto it = textures_.find(exact);
    if (it != textures_.end() && !it->second.queued) {
        Touch(it->second);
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
    if (const Held* near = NearExact(exact)) {
        if (SDL_Texture* t = UseHeld(exact, *near)) return t;
    }
    // Shown at one size for a while (not in the middle of a zoom or a pop-up's growth): made at it.
    Asked& asked = asked_[VariantOf(exact)];
    if (asked.width != exact.exact) {
        asked.width = exact.exact;
        asked.since = now_;
    }
    const bool steady = now_ - asked.since >= RenderTuning::kSteadySeconds;
    if (steady) Queue(exact);
    // Until then another size serves, unless the nearest is much too small to look sharp: then a
    // bucket a little larger than needed, which serves the whole of a growth.
    const float scale = ScaleOf(exact);
    const Held* held = BestHeld(exact, scale);
    if (Ahead()) {
        if (!steady && (!held || held->scale * RenderTuning::kTooSmallHeld < scale) &&
            BytesAt(picture, ScaleOf(key)) <= FirstRasterBytes())
            Queue(key);
        return nullptr;
    }
    if (held) {
        if (held->scale * RenderTuning::kTooSmallHeld < scale && BytesAt(picture, ScaleOf(key)) <= FirstRasterBytes())
            Queue(key);
        if (SDL_Texture* t = UseHeld(exact, *held)) return t;
    }
    // Not shown yet and on its way at another size (a pop-up that grows or shrinks as it appears):
    // not asked for at this size too; it shows, resized, once that one is made.
    if (asked.missing > 0 && asked.missing != exact.exact) {
        Key first = exact;
        first.exact = asked.missing;
        if (auto f = textures_.find(first); f != textures_.end() && f->second.queued) return nullptr;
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
    auto it = textures_.find(key);
    if (it != textures_.end() && !it->second.queued) {
        Touch(it->second);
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
    const float scale = ScaleOf(key);
    if (const Held* held = BestHeld(key, scale)) {
        // Not a larger one than a first raster would be (see Resolve) while the one held serves.
        if ((held->scale < scale * RenderTuning::kFitsRatio && BytesAt(*key.picture, scale) <= FirstRasterBytes()) ||
            held->scale > scale * RenderTuning::kTooLargeHeld)
            Queue(key);
        if (SDL_Texture* t = UseHeld(key, *held)) return t;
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
    texels_.Resizes().NextFrame(now, budget_);
    ++frame_;
    now_ = now;
    texels_.NextFrame(frame_, now_);
    FreeLater();
}

}  // namespace engine
