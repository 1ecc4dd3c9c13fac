// The game's own trigonometry: within an ulp of a float of the C library's, exact where the answer
// is, and built from operations every platform rounds alike.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>

#include "engine/core/Math.h"
#include "engine/core/Trig.h"

namespace {

// Distance in floats between a and the correctly rounded value of the double b.
int64_t Ulps(float a, double b) {
    const float fb = float(b);
    int32_t ia, ib;
    std::memcpy(&ia, &a, 4);
    std::memcpy(&ib, &fb, 4);
    if ((ia < 0) != (ib < 0)) return a == fb ? 0 : INT64_MAX;
    return std::llabs(int64_t(ia) - int64_t(ib));
}

TEST(TrigTest, SineAndCosineAreWithinAnUlpOverTheAnglesTheGameUses) {
    // Every direction in whole and fractional degrees, and radians well beyond a turn.
    for (int i = -200000; i <= 200000; ++i) {
        const float x = float(i) * 0.0001f * 7.3f;  // -146 to 146 radians
        ASSERT_LE(Ulps(engine::Sin(x), std::sin(double(x))), 1) << x;
        ASSERT_LE(Ulps(engine::Cos(x), std::cos(double(x))), 1) << x;
    }
    for (int deg = 0; deg <= 360; ++deg) {
        const float rad = float(deg) * 0.017453292f;
        EXPECT_LE(Ulps(engine::Sin(rad), std::sin(double(rad))), 1) << deg;
        EXPECT_LE(Ulps(engine::Cos(rad), std::cos(double(rad))), 1) << deg;
    }
    EXPECT_EQ(engine::Sin(0.0f), 0.0f);
    EXPECT_EQ(engine::Cos(0.0f), 1.0f);
    EXPECT_TRUE(std::isnan(engine::Sin(INFINITY)));
    EXPECT_TRUE(std::isnan(engine::Cos(NAN)));
}

TEST(TrigTest, ArcTangentIsWithinAnUlpInEveryQuadrantAndExactOnTheAxes) {
    for (int i = -300; i <= 300; ++i)
        for (int j = -300; j <= 300; ++j) {
            if (i == 0 && j == 0) continue;
            const float y = float(i) * 3.7f, x = float(j) * 2.9f;
            ASSERT_LE(Ulps(engine::Atan2(y, x), std::atan2(double(y), double(x))), 1) << y << ", " << x;
        }
    const struct {
        float y, x, want;
    } cases[] = {
        {0, 0, 0},
        {0, 5, 0},
        {5, 0, engine::kPi / 2},
        {-5, 0, -engine::kPi / 2},
        {0, -5, engine::kPi},
        {1, 1, engine::kPi / 4},
        {INFINITY, 1, engine::kPi / 2},
        {1e-30f, 1e30f, 1e-60f},
    };
    for (const auto& c : cases) EXPECT_EQ(engine::Atan2(c.y, c.x), c.want) << c.y << ", " << c.x;
    EXPECT_TRUE(std::isnan(engine::Atan2(NAN, 1)));
}

}  // namespace
