/*
 * Runs one table of texts through ParseFloat and ParseFloatWithStrtof, so that the two stay
 * interchangeable, and checks infinity and NaN apart.
 */
#include "engine/core/ParseFloat.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace {

struct Case {
    const char* text;
    bool ok;
    float value;
};

// Both readers agree with from_chars on every case: whole texts only, no blanks, no '+', no hex.
TEST(ParseFloat, BothReadersTakeTheSameTexts) {
    // strtof itself would take " 1", "+1" and "0x10", so these must be refused separately. 1e40 is
    // beyond the largest float, about 3.4e38, and is refused too.
    const Case cases[] = {
        {"0", true, 0},      {"1.5", true, 1.5f},     {"-2.25", true, -2.25f}, {".5", true, 0.5f}, {"3.", true, 3},
        {"1e3", true, 1000}, {"-1E-2", true, -0.01f}, {"007", true, 7},        {"", false, 0},     {" 1", false, 0},
        {"1 ", false, 0},    {"+1", false, 0},        {"1.5x", false, 0},      {"0x10", false, 0}, {"abc", false, 0},
        {"-", false, 0},     {"1e", false, 0},        {"1e40", false, 0},      {"1,5", false, 0},
    };
    for (const Case& c : cases) {
        for (auto* parse : {&engine::ParseFloat, &engine::ParseFloatWithStrtof}) {
            // No accepted case gives -99, so a changed output is noticed.
            float v = -99;
            bool ok = parse(c.text, v);
            EXPECT_EQ(ok, c.ok) << '"' << c.text << '"';
            if (c.ok) EXPECT_FLOAT_EQ(v, c.value) << '"' << c.text << '"';
            else EXPECT_EQ(v, -99) << "a refused text leaves the output alone: \"" << c.text << '"';
        }
    }
}

TEST(ParseFloat, InfinityAndNanAreNumbers) {
    for (auto* parse : {&engine::ParseFloat, &engine::ParseFloatWithStrtof}) {
        float v = 0;
        ASSERT_TRUE(parse("inf", v));
        EXPECT_TRUE(std::isinf(v));
        ASSERT_TRUE(parse("nan", v));
        // NaN never equals itself, so it needs isnan.
        EXPECT_TRUE(std::isnan(v));
    }
}

}  // namespace
