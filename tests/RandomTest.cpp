// The game's random source and colour parsing.
#include <gtest/gtest.h>

#include <optional>
#include <set>
#include <string>
#include <vector>

#include "engine/core/Color.h"
#include "engine/core/Random.h"

using namespace engine;

namespace {

// Checks that the random source repeats for a given seed and keeps its integer and float draws
// within their ranges, and that colours convert to and from hex text. The generators are seeded
// with fixed numbers, so the checks on which values turn up give the same outcome on every run.
TEST(Random, TheSameSeedGivesTheSameSequence) {
    Random a(42), b(42), c(43);
    std::vector<float> da, db, dc;
    for (int i = 0; i < 100; ++i) {
        da.push_back(a.Range(0.0f, 1.0f));
        db.push_back(b.Range(0.0f, 1.0f));
        dc.push_back(c.Range(0.0f, 1.0f));
        // Integer draws between the float ones show that the two generators stay in step when the
        // kinds are mixed.
        EXPECT_EQ(a.Range(0, 1000), b.Range(0, 1000));
    }
    EXPECT_EQ(da, db);
    EXPECT_NE(da, dc);
    a.Seed(7);
    b.Seed(7);
    EXPECT_EQ(a.GetSeed(), 7u);
    EXPECT_EQ(a.NextU64(), b.NextU64());
}

TEST(Random, IntegerRangeExcludesTheUpperEndAndCoversTheRest) {
    struct Case {
        int a, b;
    };
    // The lowest int is written as -2147483647 - 1 because 2147483648 does not fit an int before
    // the minus is applied. That last case holds three values.
    for (Case c : {Case{0, 2}, Case{0, 6}, Case{-3, 4}, Case{10, 11}, Case{-2147483647 - 1, -2147483647 + 2}}) {
        Random r(9);
        std::set<int> seen;
        for (int i = 0; i < 2000; ++i) {
            int v = r.Range(c.a, c.b);
            ASSERT_GE(v, c.a);
            ASSERT_LT(v, c.b);
            seen.insert(v);
        }
        // With at most seven values in a range, 2000 draws are plenty to meet each one; {10, 11}
        // can only give 10.
        EXPECT_EQ(seen.size(), size_t(c.b - c.a)) << "[" << c.a << ", " << c.b << ")";
    }
    Random r(1);
    EXPECT_EQ(r.Range(5, 5), 5) << "an empty range gives its start";
    EXPECT_EQ(r.Range(5, 2), 5);
    // The full span of int works without overflow.
    for (int i = 0; i < 100; ++i) {
        // The width of this range is 4294967295, more than an int can hold.
        int v = r.Range(-2147483647 - 1, 2147483647);
        EXPECT_LT(v, 2147483647);
    }
}

TEST(Random, FloatRangeStaysWithinBothEnds) {
    struct Case {
        float a, b;
    };
    // The last case has its ends reversed, and draws must still lie between the smaller and the
    // larger.
    for (Case c : {Case{0, 1}, Case{-5, 5}, Case{2.5f, 2.5f}, Case{10, -10}}) {
        Random r(3);
        float lo = std::min(c.a, c.b), hi = std::max(c.a, c.b);
        float seenLo = hi, seenHi = lo;
        for (int i = 0; i < 5000; ++i) {
            float v = r.Range(c.a, c.b);
            ASSERT_GE(v, lo);
            ASSERT_LE(v, hi);
            seenLo = std::min(seenLo, v);
            seenHi = std::max(seenHi, v);
        }
        // Draws must come within a hundredth of the width of each end: below -4.9 and above 4.9
        // for -5 to 5. The added 1e-6 lets the range of zero width pass the strict comparison.
        EXPECT_LT(seenLo, lo + (hi - lo) * 0.01f + 1e-6f);
        EXPECT_GT(seenHi, hi - (hi - lo) * 0.01f - 1e-6f);
    }
    // Ends whose difference rounds: with this seed a draw near 1 used to land one step past b.
    {
        Random r(1);
        const float a = -82.9911575f, b = 65.9206696f;
        for (int i = 0; i < 400000; ++i) {
            float v = r.Range(a, b);
            ASSERT_GE(v, a) << "draw " << i;
            ASSERT_LE(v, b) << "draw " << i;
        }
    }
    Random r(5);
    for (int i = 0; i < 5000; ++i) {
        float v = r.Value();
        ASSERT_GE(v, 0.0f);
        ASSERT_LE(v, 1.0f);
    }
}

TEST(ColorParse, Table) {
    struct Case {
        std::string text;
        std::optional<Color> want;
    };
    // Six or eight hex digits in either case are accepted, with or without one leading #. Without
    // the last pair alpha is 1; with 80 it is 128 / 255.
    const std::vector<Case> cases = {
        {"#FF0000", Color(1, 0, 0, 1)},
        {"#00ff00", Color(0, 1, 0, 1)},
        {"0000FF", Color(0, 0, 1, 1)},
        {"#FFFFFF80", Color(1, 1, 1, 128 / 255.0f)},
        {"#000000", Color(0, 0, 0, 1)},
        {"#1a2B3c", Color(0x1a / 255.0f, 0x2b / 255.0f, 0x3c / 255.0f, 1)},
        {"", std::nullopt},
        {"#", std::nullopt},
        {"#FFF", std::nullopt},
        {"#FFFFFFF", std::nullopt},
        {"#GG0000", std::nullopt},
        {"#FF 000", std::nullopt},
        {"##FF0000", std::nullopt},
        {"#FF0000FF00", std::nullopt},
    };
    for (const Case& c : cases) {
        std::optional<Color> got = Color::Parse(c.text);
        ASSERT_EQ(got.has_value(), c.want.has_value()) << '"' << c.text << '"';
        // Rejected text has no colour to compare, and reading an empty optional is undefined.
        if (!got) continue;
        EXPECT_FLOAT_EQ(got->r, c.want->r) << c.text;
        EXPECT_FLOAT_EQ(got->g, c.want->g) << c.text;
        EXPECT_FLOAT_EQ(got->b, c.want->b) << c.text;
        EXPECT_FLOAT_EQ(got->a, c.want->a) << c.text;
    }
    // Half of 255 is 127.5, which becomes 128, or 80 in hex; full alpha is left out of the text.
    EXPECT_EQ(Color(1, 0.5f, 0).ToHex(), "#FF8000");
    EXPECT_EQ(Color::Parse(Color(0.2f, 0.4f, 0.6f, 0.5f).ToHex())->ToHex(), "#33669980");
}

}  // namespace
