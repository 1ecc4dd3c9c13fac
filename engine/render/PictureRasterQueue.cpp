// The raster queue: what is asked for goes to the worker threads (urgent while a scene loads), and what they have made
// becomes textures after a frame is shown.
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
    if (!textures_.count(key)) ++stalls_;  // not again while it is still being made
    if (!workers_ || !DefersStalls()) {
        return MakeNow(key).texture;
    }
    // Made by the workers together with the frame's other missing pictures; the frame waits for
    // them (WaitForStalls) and asks again.
    Queue(key, true);
    return nullptr;
}

bool PictureTextures::WaitForStalls() {
    if (urgent_.empty()) return false;
    // In play a frame waits only so long: what is not made by then shows in a later frame (the
    // workers have it first), rather than hold up the game.
    TakeDone(true, stallWaitMilliseconds);
    return true;
}

void PictureTextures::Queue(const Key& key, bool urgent) {
    auto [it, added] = textures_.try_emplace(key);
    it->second.pinned = it->second.pinned || Loading();
    if (added) {
        it->second.queued = true;
        if (!workers_) {
            queue_.push_back(key);
        } else if (!Submit(key, it->second, urgent)) {
            textures_.erase(it);
            return;
        }
    }
    // Waited for: it goes ahead of what is only asked for ahead of need. A frame in play waits for
    // it once; the scene's first frame always.
    if (urgent && it->second.raster && (!it->second.waited || Loading()) && urgent_.insert(key).second && !added)
        workers_->Submit(Task(key, it->second.raster), true);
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
    if (Ahead() && !Loading() && bytes_ + inFlightBytes_ + e.raster->Bytes() > budget_) {
        e.raster.reset();
        return false;
    }
    ++inFlight_;
    inFlightBytes_ += e.raster->Bytes();
    workers_->Submit(Task(key, e.raster), first);
    return true;
}

std::function<void()> PictureTextures::Task(const Key& key, std::shared_ptr<Raster> raster) {
    // Given to the workers twice when it becomes urgent: whichever starts first draws it.
    return [this, key, raster = std::move(raster)] {
        if (raster->started.exchange(true)) return;
        if (!raster->cancelled) raster->Rasterise();
        {
            std::lock_guard<std::mutex> lock(doneMutex_);
            done_.push_back(key);
        }
        doneReady_.notify_all();
    };
}

void PictureTextures::TakeDone(bool waitUrgent, double maxMilliseconds) {
    // What the rasters taken still hold (one made twice, or no longer wanted) is freed on a worker.
    struct FreeAfter {
        PictureTextures* self;
        ~FreeAfter() { self->FreeLater(); }
    } freeAfter{this};
    std::vector<Key> done;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double, std::milli>(maxMilliseconds);
    // A frame waiting in play for the pictures it shows makes only those; the rest wait for Pump.
    const bool onlyUrgent = waitUrgent && maxMilliseconds >= 0;
    std::vector<Key> later;
    // Leaves for a later call what this one does not make: done[from..] and those passed over.
    const auto putBack = [&](size_t from) {
        std::lock_guard<std::mutex> lock(doneMutex_);
        done_.insert(done_.begin(), done.begin() + ptrdiff_t(from), done.end());
        done_.insert(done_.begin(), later.begin(), later.end());
    };
    for (;;) {
        {
            std::unique_lock<std::mutex> lock(doneMutex_);
            if (onlyUrgent && !urgent_.empty() && done_.empty()) {
                // Only the workers draw them, a raster begun here could outlast the wait; but one
                // small enough to take a fraction of it (the ball) is drawn here rather than wait
                // for a worker to be free.
                lock.unlock();
                const bool drew = DrawSmallUrgent();
                lock.lock();
                if (drew) continue;
                // Rasters larger than a wait's worth are not waited for at all: they come a few
                // frames on either way.
                if (UrgentBytes() > RenderTuning::kWaitedBytes ||
                    !doneReady_.wait_until(lock, deadline, [this] { return !done_.empty(); })) {
                    // Still at the front of the workers' queue; the frames until it is made show
                    // without it rather than wait again.
                    for (const Key& key : urgent_)
                        if (auto it = textures_.find(key); it != textures_.end()) it->second.waited = true;
                    urgent_.clear();
                    lock.unlock();
                    putBack(done.size());
                    return;
                }
            } else if (waitUrgent && !urgent_.empty() && done_.empty()) {
                // Waited for: this thread draws the urgent ones too, rather than wait for a worker.
                lock.unlock();
                const bool ran = workers_->RunFirst();
                lock.lock();
                if (!ran) doneReady_.wait(lock, [this] { return !done_.empty(); });
            }
            done.clear();
            done.swap(done_);
        }
        for (size_t i = 0; i < done.size(); ++i) {
            // After a frame, only so much time goes on making textures: the rest wait for the next.
            if (!waitUrgent && maxMilliseconds >= 0 && i > 0 && std::chrono::steady_clock::now() > deadline) {
                putBack(i);
                return;
            }
            const Key& key = done[i];
            if (onlyUrgent && !urgent_.count(key)) {
                later.push_back(key);
                continue;
            }
            --inFlight_;
            urgent_.erase(key);
            auto it = textures_.find(key);
            if (it == textures_.end() || !it->second.raster) continue;
            Entry& e = it->second;
            std::shared_ptr<Raster> raster = std::move(e.raster);
            // Whatever pixels it keeps go with the rest to be freed on a worker, at the end of this
            // pass whichever way it ends.
            struct Spent {
                std::vector<std::shared_ptr<const void>>& to;
                std::shared_ptr<Raster>& raster;
                ~Spent() { to.push_back(std::move(raster)); }
            } spent{freeLater_, raster};
            inFlightBytes_ -= std::min(inFlightBytes_, raster->Bytes());
            if (e.texture) {
                freedSinceTrim_ += raster->pixels.size() * 4;
                continue;  // made meanwhile, in the middle of a frame
            }
            if (raster->cancelled) {
                textures_.erase(it);  // no longer wanted: asked for again if it is
                continue;
            }
            size_t bytes = 0;
            SDL_Texture* tex = texels_.Upload(key.picture->name, *raster, bytes);
            freedSinceTrim_ += raster->pixels.size() * 4;  // unless the texture keeps them
            Keep(key, e, tex, bytes);
        }
        if (!waitUrgent || urgent_.empty()) {
            putBack(done.size());
            return;
        }
    }
}

size_t PictureTextures::UrgentBytes() const {
    size_t bytes = 0;
    for (const Key& key : urgent_)
        if (auto it = textures_.find(key); it != textures_.end() && it->second.raster)
            bytes += it->second.raster->Bytes();
    return bytes;
}

bool PictureTextures::DrawSmallUrgent() {
    for (const Key& key : urgent_) {
        auto it = textures_.find(key);
        if (it == textures_.end() || !it->second.raster) continue;
        const std::shared_ptr<Raster> raster = it->second.raster;
        // Claimed as a worker claims it: whoever starts first draws it.
        if (raster->Bytes() > RenderTuning::kSmallRaster || raster->started.exchange(true)) continue;
        if (!raster->cancelled) raster->Rasterise();
        std::lock_guard<std::mutex> lock(doneMutex_);
        done_.push_back(key);
        return true;
    }
    return false;
}

PictureTextures::Entry& PictureTextures::MakeNow(const Key& key) {
    Entry& e = textures_[key];
    e.pinned = e.pinned || Loading();
    if (e.texture) return e;
    std::shared_ptr<Raster> raster = Plan(key);
    size_t bytes = 0;
    SDL_Texture* tex = nullptr;
    if (raster) {
        raster->Rasterise();
        tex = texels_.Upload(key.picture->name, *raster, bytes);
    }
    return Keep(key, e, tex, bytes);
}

PictureTextures::Entry& PictureTextures::Keep(const Key& key, Entry& e, SDL_Texture* texture, size_t bytes) {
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

void PictureTextures::Pump(double milliseconds) {
    if (workers_) {
        TakeDone(false, milliseconds);
        return;
    }
    if (queue_.empty()) return;
    const Uint64 start = SDL_GetPerformanceCounter();
    const double perMs = double(SDL_GetPerformanceFrequency()) / 1000.0;
    size_t done = 0;
    while (done < queue_.size()) {
        const Key key = queue_[done++];
        auto it = textures_.find(key);
        if (it == textures_.end() || !it->second.queued) continue;  // made meanwhile, or dropped
        MakeNow(key);
        if (double(SDL_GetPerformanceCounter() - start) / perMs >= milliseconds) break;
    }
    queue_.erase(queue_.begin(), queue_.begin() + ptrdiff_t(done));
}

void PictureTextures::StartLoad() {
    // The last scene's pins are let go: what the new one shows is pinned as it is asked for.
    for (auto& [key, e] : textures_) e.pinned = false;
#if defined(__GLIBC__)
    // Textures dropped and rasters thrown away leave free memory inside the allocator's heaps, which
    // it keeps; it is given back to the system as a scene loads. Never in play: trimming holds each
    // heap's lock for milliseconds, and this thread's allocations wait for it.
    if (freedSinceTrim_ > RenderTuning::kTrimAfterBytes) {
        freedSinceTrim_ = 0;
        malloc_trim(0);
    }
#endif
}

void PictureTextures::FinishLoad() {
    // The last scene's pictures that the new one does not show make room for what is on its way,
    // before it comes; what the scene shows, given to the workers together, is waited for (without
    // workers it was made as it was asked for).
    Trim();
    if (workers_) TakeDone(true);
}

void PictureTextures::Finish() {
    if (workers_) {
        workers_->WaitIdle();
        TakeDone(false);
    }
    while (!queue_.empty()) Pump(1e9);
}

void PictureTextures::SetWorkers(int threads) {
    if (workers_) {
        workers_->WaitIdle();
        TakeDone(false);
    }
    // Whatever waits in the queue goes to the new workers, or stays for Pump.
    workers_.reset(threads > 0 ? new RasterWorkers(threads) : nullptr);
    if (workers_) {
        for (const Key& key : queue_) {
            auto it = textures_.find(key);
            if (it != textures_.end() && it->second.queued && !it->second.raster && !Submit(key, it->second))
                textures_.erase(it);
        }
        queue_.clear();
    }
}

int PictureTextures::Workers() const { return workers_ ? workers_->Threads() : 0; }

}  // namespace engine
