#include "engine/render/software/BandThreads.h"

#include "engine/render/RenderTuning.h"

#include <algorithm>
#include <chrono>

namespace engine {

namespace {
using Clock = std::chrono::steady_clock;
constexpr auto kAwakeAfterBand = std::chrono::milliseconds(RenderTuning::kAwakeAfterBandMs);
constexpr auto kAwakeAfterWake = std::chrono::milliseconds(RenderTuning::kAwakeAfterWakeMs);
}  // namespace

BandThreads::BandThreads(int threads, bool stayAwake) : stayAwake_(stayAwake) {
    for (int i = 0; i < threads; ++i) threads_.emplace_back([this] { Loop(); });
}

BandThreads::~BandThreads() {
    stopping_ = true;
    wake_.RingAll();
    for (std::thread& t : threads_) t.join();
}

void BandThreads::Wake() {
    if (threads_.empty() || !stayAwake_) return;
    ++wakes_;
    wake_.RingAll();
}

namespace {
// A run's ticket: its number (the low 24 bits of it), how many bands it has and the next to claim.
constexpr uint64_t kGenerationShift = 40, kBandsShift = 20, kField = (uint64_t(1) << 20) - 1;
uint64_t Ticket(uint64_t generation, int bands) {
    return ((generation & 0xffffff) << kGenerationShift) | (uint64_t(bands) << kBandsShift);
}
}  // namespace

bool BandThreads::Claim(uint64_t generation, int& index) {
    uint64_t t = ticket_.load();
    for (;;) {
        // Only from the ticket itself: a run that is over (or a later one) is not this thread's to
        // take from, and its ticket is replaced whole when the next run starts.
        if ((t >> kGenerationShift) != (generation & 0xffffff) || (t & kField) >= ((t >> kBandsShift) & kField))
            return false;
        if (ticket_.compare_exchange_weak(t, t + 1)) {
            index = int(t & kField);
            return true;
        }
    }
}

void BandThreads::Run(int bands, const std::function<void(int)>& band) {
    if (bands <= 0) return;
    bands = std::min(bands, int(kField));
    uint64_t generation;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        band_ = &band;
        done_ = 0;
        generation = ++generation_;
        ticket_ = Ticket(generation, bands);
    }
    if (!threads_.empty()) wake_.RingAll();
    for (int i; Claim(generation, i);) {
        band(i);
        ++done_;
    }
    // The bands other threads took are finished by them.
    while (done_.load() < bands) std::this_thread::yield();
}

void BandThreads::Loop() {
    uint64_t seen = 0, woken = 0;
    auto awakeUntil = Clock::now();
    for (;;) {
        uint64_t generation = generation_.load();
        if (generation == seen) {
            if (Clock::now() < awakeUntil && wakes_.load() == woken) {
                std::this_thread::yield();
                continue;
            }
            wake_.Sleep([&] { return stopping_ || generation_ != seen || wakes_ != woken; });
            if (stopping_) return;
            if (wakes_ != woken) {
                woken = wakes_;
                awakeUntil = Clock::now() + kAwakeAfterWake;
            }
            continue;
        }
        seen = generation;
        const std::function<void(int)>* band;
        {
            std::lock_guard<std::mutex> lock(mutex_);
            if (generation_ != seen) continue;  // already another run: look again
            band = band_;
        }
        for (int i; Claim(seen, i);) {
            (*band)(i);
            ++done_;
        }
        if (stayAwake_) awakeUntil = Clock::now() + kAwakeAfterBand;
    }
}

}  // namespace engine
