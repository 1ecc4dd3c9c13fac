// What the cache does for a picture it does not hold: makes it at once, or gives it to the raster queue (urgent while
// a scene loads, or for a frame in play) and turns what the workers made into textures after a frame is shown.
#include "engine/render/PictureTextures.h"

#include <SDL.h>
#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include <algorithm>
#include <chrono>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/render/PictureTexturesShared.h"
#include "engine/render/RasterWorkers.h"
#include "engine/render/Sprites.h"

namespace engine {

using namespace picture_textures;

SDL_Texture* PictureTextures::Stall(const Key& key) {
    if (request_.standIn) {
        // Another picture stands in this frame (the frame a flip-book showed last): made off the frame.
        Queue(key);
        standInWanted_ = true;
        return nullptr;
    }
    if (!cache_.All().count(key)) ++stalls_;  // not again while it is still being made
    if (!rasters_.Threads() || !DefersStalls()) {
        Entry& e = MakeNow(key);
        e.stalls = e.stalls || !Loading();
        return e.texture;
    }
    // Made by the workers together with the frame's other missing pictures; the frame waits for
    // them (WaitForStalls) and asks again.
    Queue(key, true);
    if (auto it = cache_.All().find(key); it != cache_.All().end() && !Loading()) it->second.stalls = true;
    return nullptr;
}

bool PictureTextures::WaitForStalls() {
    if (!rasters_.AnyUrgent()) return false;
    // In play a frame waits only so long: what is not made by then shows in a later frame (the
    // workers have it first), rather than hold up the game.
    TakeDone(true, stallWaitMilliseconds);
    return true;
}

void PictureTextures::Queue(const Key& key, bool urgent) {
    auto [it, added] = cache_.All().try_emplace(key);
    if (added) {
        it->second.queued = true;
        if (!rasters_.Threads()) {
            queue_.push_back(key);
        } else if (!Submit(key, it->second, urgent)) {
            cache_.All().erase(it);
            return;
        }
    }
    // Waited for: it goes ahead of what is only asked for ahead of need. A frame in play waits for
    // it once; the scene's first frame always.
    if (urgent && it->second.raster && (!it->second.waited || Loading()))
        rasters_.MakeUrgent(key, it->second.raster, !added);
}

bool PictureTextures::Submit(const Key& key, Entry& e, bool first) {
    e.raster = Plan(key);
    if (!e.raster) {
        e.queued = false;  // cannot be drawn: remembered as nullptr
        return true;
    }
    // Asked for ahead of need in play (a flip-book's next frames), only into room the cache has:
    // made by pushing out what shows now, or the frames made ahead before it, it would only be made
    // again. When its frame comes the one before stands in while it is made.
    if (Ahead() && !Loading() && cache_.Bytes() + rasters_.InFlightBytes() + e.raster->Bytes() > cache_.Budget()) {
        e.raster.reset();
        return false;
    }
    rasters_.Submit(key, e.raster, first);
    return true;
}

void PictureTextures::TakeDone(bool waitUrgent, double maxMilliseconds) {
    rasters_.TakeDone(
        waitUrgent, maxMilliseconds, [this](const Key& key) { Land(key); },
        [this](const Key& key) {
            // Still at the front of the workers' queue; the frames until it is made show without it
            // rather than wait again.
            if (auto it = cache_.All().find(key); it != cache_.All().end()) it->second.waited = true;
        });
}

void PictureTextures::Land(const Key& key) {
    auto it = cache_.All().find(key);
    if (it == cache_.All().end() || !it->second.raster) return;
    Entry& e = it->second;
    std::shared_ptr<Raster> raster = std::move(e.raster);
    // Whatever pixels it keeps go with the rest to be freed on a worker, whichever way this ends.
    struct Spent {
        RasterQueue& to;
        std::shared_ptr<Raster>& raster;
        ~Spent() { to.FreeOffThread(std::move(raster)); }
    } spent{rasters_, raster};
    if (e.texture) {
        cache_.AddFreed(raster->pixels.size() * 4);
        return;  // made meanwhile, in the middle of a frame
    }
    if (raster->cancelled) {
        cache_.All().erase(it);  // no longer wanted: asked for again if it is
        return;
    }
    size_t bytes = 0;
    SDL_Texture* tex = texels_.Upload(key.picture->name, *raster, bytes);
    cache_.AddFreed(raster->pixels.size() * 4);  // unless the texture keeps them
    cache_.Keep(key, e, tex, bytes);
}

PictureCache::Entry& PictureTextures::MakeNow(const Key& key) {
    Entry& e = cache_.All()[key];
    if (e.texture) return e;
    std::shared_ptr<Raster> raster = Plan(key);
    size_t bytes = 0;
    SDL_Texture* tex = nullptr;
    if (raster) {
        raster->Rasterise();
        tex = texels_.Upload(key.picture->name, *raster, bytes);
    }
    return cache_.Keep(key, e, tex, bytes);
}

void PictureTextures::Pump(double milliseconds) {
    if (rasters_.Threads()) {
        TakeDone(false, milliseconds);
        return;
    }
    if (queue_.empty()) return;
    const Uint64 start = SDL_GetPerformanceCounter();
    const double perMs = double(SDL_GetPerformanceFrequency()) / 1000.0;
    size_t done = 0;
    while (done < queue_.size()) {
        const Key key = queue_[done++];
        auto it = cache_.All().find(key);
        if (it == cache_.All().end() || !it->second.queued) continue;  // made meanwhile, or dropped
        MakeNow(key);
        if (double(SDL_GetPerformanceCounter() - start) / perMs >= milliseconds) break;
    }
    queue_.erase(queue_.begin(), queue_.begin() + ptrdiff_t(done));
}

void PictureTextures::StartLoad() {
#if defined(__GLIBC__)
    // Textures dropped and rasters thrown away leave free memory inside the allocator's heaps, which
    // it keeps; it is given back to the system as a scene loads. Never in play: trimming holds each
    // heap's lock for milliseconds, and this thread's allocations wait for it.
    if (cache_.Freed(false) > RenderTuning::kTrimAfterBytes) {
        cache_.Freed(true);
        malloc_trim(0);
    }
#endif
}

void PictureTextures::FinishLoad() {
    // The last scene's pictures that the new one does not show make room for what is on its way,
    // before it comes; what the scene shows, given to the workers together, is waited for (without
    // workers it was made as it was asked for).
    cache_.Trim();
    if (rasters_.Threads()) TakeDone(true);
}

void PictureTextures::Finish() {
    if (RasterWorkers* workers = rasters_.Threads()) {
        workers->WaitIdle();
        TakeDone(false);
    }
    while (!queue_.empty()) Pump(1e9);
}

void PictureTextures::SetWorkers(int threads) {
    if (RasterWorkers* workers = rasters_.Threads()) {
        workers->WaitIdle();
        TakeDone(false);
    }
    // Whatever waits in the queue goes to the new workers, or stays for Pump.
    rasters_.SetWorkers(threads);
    if (rasters_.Threads()) {
        for (const Key& key : queue_) {
            auto it = cache_.All().find(key);
            if (it != cache_.All().end() && it->second.queued && !it->second.raster && !Submit(key, it->second))
                cache_.All().erase(it);
        }
        queue_.clear();
    }
}

int PictureTextures::Workers() const { return rasters_.Workers(); }

}  // namespace engine
