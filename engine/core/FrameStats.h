#pragma once
// Frame times of a run: count, median, 99th percentile and worst, and how long after start the first
// frame was presented. Frames that load a scene (building it and rasterising what it can show) are
// counted apart, as loads. Frame times go into a fixed histogram of 10 microsecond bins, so recording a
// frame costs no allocation however long the run is.
#include <cstdint>
#include <vector>

namespace engine {

class FrameStats {
public:
    static constexpr double kBinMs = 0.01;
    static constexpr int kBins = 100000;  // up to one second; slower frames land in the last bin

    FrameStats();
    // A frame that took `ms` milliseconds.
    void Add(double ms);
    // A frame that loaded a scene.
    void AddLoad(double ms);
    // The first frame was presented `ms` milliseconds after start (only the first call counts).
    void FirstFrame(double ms);
    uint64_t Loads() const { return loads_; }
    double WorstLoadMs() const { return worstLoad_; }

    uint64_t Frames() const { return frames_; }
    // The q-quantile (0..1) of the frame times, to the bin; 0 without frames.
    double Quantile(double q) const;
    double MedianMs() const { return Quantile(0.5); }
    double P99Ms() const { return Quantile(0.99); }
    double WorstMs() const { return worst_; }
    // Frames that took longer than `ms`.
    uint64_t Over(double ms) const;
    // Negative until a first frame was reported.
    double FirstFrameMs() const { return firstFrame_; }

private:
    std::vector<uint32_t> bins_;
    uint64_t frames_ = 0;
    double worst_ = 0;
    uint64_t loads_ = 0;
    double worstLoad_ = 0;
    double firstFrame_ = -1;
};

}  // namespace engine
