#pragma once
// A few threads that share out the rows of a frame with the thread that draws it: Run(n, band)
// calls band(i) for every i in 0..n-1, each once, on whichever of them is free first, the calling
// thread included, and returns when all are done. A thread slow to wake simply takes fewer bands.
// Waking a sleeping thread can take a millisecond. Threads that `stayAwake` (frames drawn back to
// back, unpaced) keep yielding for a moment after a band, and Wake() rouses them ahead of a Run that
// is coming; otherwise (frames paced to the display) they sleep as soon as a run has no bands left,
// so that they cost nothing between frames.
#include <atomic>
#include <cstdint>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

#include "engine/render/Doorbell.h"

namespace engine {

class BandThreads {
public:
    explicit BandThreads(int threads, bool stayAwake = true);
    ~BandThreads();
    BandThreads(const BandThreads&) = delete;
    BandThreads& operator=(const BandThreads&) = delete;

    int Threads() const { return int(threads_.size()); }
    // The threads start waking, and stay awake for two milliseconds (only threads that stay awake).
    void Wake();
    void Run(int bands, const std::function<void(int)>& band);

private:
    void Loop();
    // Claims the next band of run `generation` (false when that run has none left or is over).
    bool Claim(uint64_t generation, int& index);
    std::vector<std::thread> threads_;
    std::mutex mutex_;
    Doorbell wake_;
    std::atomic<uint64_t> ticket_{0};  // see Claim
    std::atomic<int> done_{0};
    std::atomic<uint64_t> generation_{0};
    std::atomic<uint64_t> wakes_{0};
    std::atomic<bool> stopping_{false};
    const bool stayAwake_;
    const std::function<void(int)>* band_ = nullptr;
};

}  // namespace engine
