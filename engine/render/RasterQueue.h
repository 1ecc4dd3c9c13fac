#pragma once
// The raster queue: the rasters given to the worker threads, which of them are urgent (a scene's
// load waits for them, a frame in play a little), and the finished ones, taken back on the drawing
// thread to become textures. Pixels no longer wanted are freed on a worker too (freed here, the
// allocator may give pages back to the system, milliseconds on this thread).
#include <condition_variable>
#include <cstddef>
#include <functional>
#include <memory>
#include <mutex>
#include <unordered_map>
#include <vector>

#include "engine/render/PictureKey.h"
#include "engine/render/PictureRaster.h"

struct SDL_Surface;

namespace engine {

class RasterWorkers;

class RasterQueue {
public:
    RasterQueue();
    ~RasterQueue();
    RasterQueue(const RasterQueue&) = delete;
    RasterQueue& operator=(const RasterQueue&) = delete;

    // Worker threads (0: none, and this queue holds nothing). The old ones finish what they have;
    // what they made is thrown away unless taken before.
    void SetWorkers(int threads);
    int Workers() const;
    RasterWorkers* Threads() const { return workers_.get(); }
    // Waits for the rasters being drawn and forgets every one given and made.
    void Clear();

    // Gives `raster` (of `key`) to the workers; `first`: ahead of what waits.
    void Submit(const PictureKey& key, std::shared_ptr<PictureRaster> raster, bool first);
    // Makes a raster given before urgent: given again at the front (whichever copy starts first
    // draws it). False when it was urgent already.
    bool MakeUrgent(const PictureKey& key, const std::shared_ptr<PictureRaster>& raster, bool given);
    bool AnyUrgent() const { return !urgent_.empty(); }
    size_t InFlight() const { return inFlight_; }
    size_t InFlightBytes() const { return inFlightBytes_; }

    // Hands each finished raster's key to `take`. With `waitUrgent`, first waits until every urgent
    // one is done; `maxMilliseconds` (not negative): waits for the urgent ones that long at most
    // (handing those still not done to `gaveUp`), or without `waitUrgent` spends that long at most.
    void TakeDone(bool waitUrgent, double maxMilliseconds, const std::function<void(const PictureKey&)>& take,
                  const std::function<void(const PictureKey&)>& gaveUp);

    // Frees `pixels` on a worker (here, at once, without workers) with the rest, at FreeLater.
    void FreeOffThread(std::shared_ptr<const void> pixels);
    void FreeOffThread(SDL_Surface* pixels);
    void FreeLater();

private:
    // The workers' task that draws `raster` and reports it done.
    std::function<void()> Task(const PictureKey& key, std::shared_ptr<PictureRaster> raster);
    // Draws on this thread one urgent raster of at most RenderTuning::kSmallRaster bytes that no
    // worker has begun; false when there is none.
    bool DrawSmallUrgent();
    // The bytes of the urgent rasters not made yet.
    size_t UrgentBytes() const;

    std::unique_ptr<RasterWorkers> workers_;
    size_t inFlight_ = 0;       // rasters given, not yet taken
    size_t inFlightBytes_ = 0;  // and their pixels, which the cache's budget makes room for
    std::unordered_map<PictureKey, std::shared_ptr<PictureRaster>, PictureKeyHash> urgent_;
    std::mutex doneMutex_;  // guards done_ (workers add, this thread takes)
    std::condition_variable doneReady_;
    struct Done {
        PictureKey key;
        size_t bytes;
    };
    std::vector<Done> done_;
    std::vector<std::shared_ptr<const void>> freeLater_;
};

}  // namespace engine
