#include "engine/render/RasterQueue.h"

#include <SDL.h>

#include <algorithm>
#include <chrono>

#include "engine/render/RasterWorkers.h"
#include "engine/render/RenderTuning.h"

namespace engine {

RasterQueue::RasterQueue() = default;

RasterQueue::~RasterQueue() { workers_.reset(); }  // waits for the rasters being drawn

void RasterQueue::SetWorkers(int threads) {
    if (workers_) workers_->WaitIdle();
    workers_.reset(threads > 0 ? new RasterWorkers(threads) : nullptr);
}

int RasterQueue::Workers() const { return workers_ ? workers_->Threads() : 0; }

void RasterQueue::Clear() {
    // Rasters still being drawn are waited for and thrown away.
    if (workers_) workers_->WaitIdle();
    {
        std::lock_guard<std::mutex> lock(doneMutex_);
        done_.clear();
    }
    inFlight_ = 0;
    inFlightBytes_ = 0;
    urgent_.clear();
}

void RasterQueue::Submit(const PictureKey& key, std::shared_ptr<PictureRaster> raster, bool first) {
    ++inFlight_;
    inFlightBytes_ += raster->Bytes();
    workers_->Submit(Task(key, std::move(raster)), first);
}

bool RasterQueue::MakeUrgent(const PictureKey& key, const std::shared_ptr<PictureRaster>& raster, bool given) {
    if (!urgent_.emplace(key, raster).second) return false;
    if (given) workers_->Submit(Task(key, raster), true);
    return true;
}

std::function<void()> RasterQueue::Task(const PictureKey& key, std::shared_ptr<PictureRaster> raster) {
    // Given to the workers twice when it becomes urgent: whichever starts first draws it.
    return [this, key, raster = std::move(raster)] {
        if (raster->started.exchange(true)) return;
        if (!raster->cancelled) raster->Rasterise();
        {
            std::lock_guard<std::mutex> lock(doneMutex_);
            done_.push_back(Done{key, raster->Bytes()});
        }
        doneReady_.notify_all();
    };
}

void RasterQueue::TakeDone(bool waitUrgent, double maxMilliseconds, const std::function<void(const PictureKey&)>& take,
                           const std::function<void(const PictureKey&)>& gaveUp) {
    // What the rasters taken still hold (one made twice, or no longer wanted) is freed on a worker.
    struct FreeAfter {
        RasterQueue* self;
        ~FreeAfter() { self->FreeLater(); }
    } freeAfter{this};
    std::vector<Done> done;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double, std::milli>(maxMilliseconds);
    // A frame waiting in play for the pictures it shows makes only those; the rest wait for Pump.
    const bool onlyUrgent = waitUrgent && maxMilliseconds >= 0;
    std::vector<Done> later;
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
                    for (const auto& [key, raster] : urgent_) gaveUp(key);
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
            const Done& d = done[i];
            if (onlyUrgent && !urgent_.count(d.key)) {
                later.push_back(d);
                continue;
            }
            --inFlight_;
            inFlightBytes_ -= std::min(inFlightBytes_, d.bytes);
            urgent_.erase(d.key);
            take(d.key);
        }
        if (!waitUrgent || urgent_.empty()) {
            putBack(done.size());
            return;
        }
    }
}

size_t RasterQueue::UrgentBytes() const {
    size_t bytes = 0;
    for (const auto& [key, raster] : urgent_) bytes += raster->Bytes();
    return bytes;
}

bool RasterQueue::DrawSmallUrgent() {
    for (const auto& [key, raster] : urgent_) {
        // Claimed as a worker claims it: whoever starts first draws it.
        if (raster->Bytes() > RenderTuning::kSmallRaster || raster->started.exchange(true)) continue;
        if (!raster->cancelled) raster->Rasterise();
        std::lock_guard<std::mutex> lock(doneMutex_);
        done_.push_back(Done{key, raster->Bytes()});
        return true;
    }
    return false;
}

void RasterQueue::FreeOffThread(std::shared_ptr<const void> pixels) {
    if (pixels) freeLater_.push_back(std::move(pixels));
}

void RasterQueue::FreeOffThread(SDL_Surface* pixels) {
    if (workers_) freeLater_.push_back(std::shared_ptr<SDL_Surface>(pixels, SDL_FreeSurface));
    else SDL_FreeSurface(pixels);
}

void RasterQueue::FreeLater() {
    if (freeLater_.empty()) return;
    if (!workers_) {
        freeLater_.clear();
        return;
    }
    workers_->Submit([held = std::move(freeLater_)] {}, true);
    freeLater_.clear();
}

}  // namespace engine
