#include "engine/core/FrameStats.h"

#include <algorithm>
#include <cmath>

namespace engine {

FrameStats::FrameStats() : bins_(kBins, 0u) {}

void FrameStats::Add(double ms) {
    if (!(ms >= 0)) ms = 0;
    const int bin = std::min(int(ms / kBinMs), kBins - 1);
    ++bins_[size_t(bin)];
    ++frames_;
    worst_ = std::max(worst_, ms);
}

void FrameStats::AddLoad(double ms) {
    ++loads_;
    worstLoad_ = std::max(worstLoad_, ms);
}

void FrameStats::FirstFrame(double ms) {
    if (firstFrame_ < 0) firstFrame_ = ms;
}

double FrameStats::Quantile(double q) const {
    if (frames_ == 0) return 0;
    // The smallest time that at least q of the frames did not exceed.
    const uint64_t rank = std::max<uint64_t>(1, uint64_t(std::ceil(std::clamp(q, 0.0, 1.0) * double(frames_))));
    uint64_t seen = 0;
    for (int i = 0; i < kBins; ++i) {
        seen += bins_[size_t(i)];
        if (seen >= rank) return std::min((i + 1) * kBinMs, worst_);
    }
    return worst_;
}

uint64_t FrameStats::Over(double ms) const {
    uint64_t n = 0;
    // To the bin: a frame counts when its bin starts at `ms` or later.
    for (int i = std::max(0, int(std::ceil(ms / kBinMs - 1e-9))); i < kBins; ++i) n += bins_[size_t(i)];
    return n;
}

}  // namespace engine
