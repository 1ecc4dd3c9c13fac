#include "engine/render/software/Blend.h"

#include <gtest/gtest.h>

#include <random>
#include <vector>

namespace {

// The exact arithmetic, one channel at a time.
uint32_t Reference(uint32_t s, uint32_t d, uint32_t m) {
    const auto channel = [](uint32_t v, int shift) { return (v >> shift) & 0xff; };
    const auto div = [](uint32_t x) { return (x + 127) / 255; };  // rounded: x / 255 is never a half
    uint32_t t = 0;
    for (int shift : {0, 8, 16, 24}) t |= div(channel(s, shift) * channel(m, shift)) << shift;
    const uint32_t a = t >> 24;
    uint32_t out = 0;
    for (int shift : {0, 8, 16, 24}) out |= div(channel(t, shift) * a + channel(d, shift) * (255 - a)) << shift;
    return out;
}

// Row lengths that leave a tail after the groups of four; clear, opaque and partial pixels mixed
// (runs of each, so that whole groups of one kind occur too), with and without a modulation.
TEST(Blend, ARowBlendsEveryPixelExactlyAsTheArithmeticSays) {
    std::mt19937 random(7);
    for (uint32_t m : {0xffffffffu, 0x80ffffffu, 0xff4080c0u, 0x01020304u, 0x00ffffffu}) {
        for (int n : {0, 1, 3, 4, 7, 64, 1001}) {
            std::vector<uint32_t> in(size_t(n) + 1), out(size_t(n) + 1), expected(size_t(n) + 1);
            for (int i = 0; i < n; ++i) {
                const uint32_t kind = (uint32_t(i) / 5) % 3;
                const uint32_t rgb = random() & 0xffffff;
                const uint32_t alpha = kind == 0 ? 0 : kind == 1 ? 255 : random() & 0xff;
                in[size_t(i)] = (alpha << 24) | rgb;
                out[size_t(i)] = expected[size_t(i)] = random();
                if (m != 0xffffffffu || (alpha != 0 && alpha != 255))
                    expected[size_t(i)] = Reference(in[size_t(i)], out[size_t(i)], m);
                else if (alpha == 255) expected[size_t(i)] = in[size_t(i)];
            }
            out[size_t(n)] = expected[size_t(n)] = 0x12345678u;  // past the row: untouched
            engine::blend::BlendRow(out.data(), in.data(), n, m);
            for (int i = 0; i <= n; ++i)
                ASSERT_EQ(out[size_t(i)], expected[size_t(i)])
                    << std::hex << "m " << m << " n " << std::dec << n << " at " << i;
        }
    }
}

}  // namespace
