// Frame statistics: quantiles to the bin, the worst frame exact, loads apart.
#include <gtest/gtest.h>

#include "engine/core/FrameStats.h"

namespace {

TEST(FrameStats, MedianP99AndWorstOfTheFramesInPlay) {
    engine::FrameStats s;
    EXPECT_EQ(s.Frames(), 0u);
    EXPECT_EQ(s.MedianMs(), 0);
    for (int i = 1; i <= 100; ++i) s.Add(i * 0.1);  // 0.1 .. 10 ms
    s.Add(2500);                                    // past the histogram: the last bin, worst exact
    s.AddLoad(900);
    s.FirstFrame(120);
    s.FirstFrame(500);  // only the first counts
    EXPECT_EQ(s.Frames(), 101u);
    EXPECT_NEAR(s.MedianMs(), 5.1, 0.011);
    EXPECT_NEAR(s.P99Ms(), 10.0, 0.011);
    EXPECT_DOUBLE_EQ(s.WorstMs(), 2500);
    EXPECT_EQ(s.Over(8), 22u);  // 8.0 .. 10.0 and the slow one
    EXPECT_EQ(s.Over(16.7), 1u);
    EXPECT_EQ(s.Loads(), 1u);
    EXPECT_DOUBLE_EQ(s.WorstLoadMs(), 900);
    EXPECT_DOUBLE_EQ(s.FirstFrameMs(), 120);
}

}  // namespace
