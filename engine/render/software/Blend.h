#pragma once
// Straight-alpha blending of 32-bit pixels (0xAARRGGBB), as the window draws its copies: every
// channel c = (s * a + d * (255 - a)) / 255, rounded, with the source times a modulation first.
#include <cstdint>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace engine::blend {

// x / 255 rounded, for x up to 255 * 255, on two channels eight bits apart at once (the masks).
inline uint32_t Div255(uint32_t x, uint32_t mask) { return ((x + ((x >> 8) & mask)) >> 8) & mask; }
// `s` (straight alpha `a`) over `d`, every channel (alpha too) as c = (s * a + d * (255 - a)) / 255.
inline uint32_t Over(uint32_t s, uint32_t d, uint32_t a) {
    const uint32_t na = 255 - a;
    const uint32_t rb = Div255((s & 0xff00ffu) * a + (d & 0xff00ffu) * na + 0x800080u, 0xff00ffu);
    const uint32_t ag = Div255(((s >> 8) & 0xff00ffu) * a + ((d >> 8) & 0xff00ffu) * na + 0x800080u, 0xff00ffu);
    return (ag << 8) | rb;
}
// Every channel of `s` times that of `m`.
inline uint32_t Modulate(uint32_t s, uint32_t m) {
    const auto mul = [s, m](int shift) {
        return Div255(((s >> shift) & 0xff) * ((m >> shift) & 0xff) + 0x80u, 0xffu) << shift;
    };
    return mul(24) | mul(16) | mul(8) | mul(0);
}
// `in` over `out` for n pixels, each first times `m` (0xAARRGGBB) unless that is white. Four at a time
// where the processor has SSE2, with the same arithmetic.
inline void BlendRow(uint32_t* out, const uint32_t* in, int n, uint32_t m) {
    const bool modulated = m != 0xffffffffu;
    int x = 0;
#if defined(__SSE2__)
    const __m128i zero = _mm_setzero_si128(), half = _mm_set1_epi16(128), full = _mm_set1_epi16(255);
    const __m128i opaque = _mm_set1_epi32(255), mod = _mm_unpacklo_epi8(_mm_set1_epi32(int(m)), zero);
    // (x + 128) / 255 rounded, in sixteen-bit lanes: (y + (y >> 8)) >> 8 with y = x + 128.
    const auto div255 = [half](__m128i v) {
        v = _mm_add_epi16(v, half);
        return _mm_srli_epi16(_mm_add_epi16(v, _mm_srli_epi16(v, 8)), 8);
    };
    for (; x + 4 <= n; x += 4) {
        const __m128i s = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + x));
        if (!modulated) {
            const __m128i alpha = _mm_srli_epi32(s, 24);
            if (_mm_movemask_epi8(_mm_cmpeq_epi32(alpha, zero)) == 0xffff) continue;  // all clear
            if (_mm_movemask_epi8(_mm_cmpeq_epi32(alpha, opaque)) == 0xffff) {
                _mm_storeu_si128(reinterpret_cast<__m128i*>(out + x), s);
                continue;
            }
        }
        __m128i lo = _mm_unpacklo_epi8(s, zero), hi = _mm_unpackhi_epi8(s, zero);
        if (modulated) {
            lo = div255(_mm_mullo_epi16(lo, mod));
            hi = div255(_mm_mullo_epi16(hi, mod));
        }
        const __m128i alo = _mm_shufflehi_epi16(_mm_shufflelo_epi16(lo, 0xff), 0xff);
        const __m128i ahi = _mm_shufflehi_epi16(_mm_shufflelo_epi16(hi, 0xff), 0xff);
        const __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i*>(out + x));
        const __m128i dlo = _mm_unpacklo_epi8(d, zero), dhi = _mm_unpackhi_epi8(d, zero);
        lo = div255(_mm_add_epi16(_mm_mullo_epi16(lo, alo), _mm_mullo_epi16(dlo, _mm_sub_epi16(full, alo))));
        hi = div255(_mm_add_epi16(_mm_mullo_epi16(hi, ahi), _mm_mullo_epi16(dhi, _mm_sub_epi16(full, ahi))));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + x), _mm_packus_epi16(lo, hi));
    }
#endif
    for (; x < n; ++x) {
        const uint32_t s = modulated ? Modulate(in[x], m) : in[x];
        const uint32_t a = s >> 24;
        if (a == 255) out[x] = s;
        else if (a != 0) out[x] = Over(s, out[x], a);
    }
}

}  // namespace engine::blend
