/*
 * Turns one 64-bit seed into a repeatable stream: Seed expands it through SplitMix into four state
 * words, NextU64 advances them, and Value, both Ranges and Gaussian shape what it returns.
 * Gaussian takes two draws and an integer Range with b <= a takes none, so adding, removing or
 * reordering calls shifts all later results for the same seed.
 */
#include "engine/core/Random.h"

#include <cmath>

namespace engine {

namespace {
uint64_t SplitMix(uint64_t& x) {
    uint64_t z = (x += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}
uint64_t Rotl(uint64_t x, int k) { return (x << k) | (x >> (64 - k)); }
}  // namespace

void Random::Seed(uint64_t seed) {
    seed_ = seed;
    uint64_t x = seed;
    for (auto& s : s_) s = SplitMix(x);
}

void Random::SetState(uint64_t seed, const State& state) {
    seed_ = seed;
    for (size_t i = 0; i < 4; ++i) s_[i] = state[i];
}

uint64_t Random::NextU64() {
    // xoshiro256**
    uint64_t result = Rotl(s_[1] * 5, 7) * 9;
    uint64_t t = s_[1] << 17;
    s_[2] ^= s_[0];
    s_[3] ^= s_[1];
    s_[1] ^= s_[2];
    s_[0] ^= s_[3];
    s_[2] ^= t;
    s_[3] = Rotl(s_[3], 45);
    return result;
}

float Random::Value() {
    // 24 random bits over 2^24 - 1, so both 0 and 1 can come out.
    uint32_t bits = uint32_t(NextU64() >> 40);
    return float(double(bits) / double((1u << 24) - 1));
}

float Random::Range(float a, float b) {
    // a + (b - a) * v can round past b by a hair; the result is held to the range.
    float v = a + (b - a) * Value();
    float lo = a < b ? a : b, hi = a < b ? b : a;
    return v < lo ? lo : (v > hi ? hi : v);
}

int Random::Range(int a, int b) {
    if (b <= a) return a;
    // Widened before subtracting, since b - a can overflow an int: from -2147483648 to 2147483647
    // the span is 4294967295.
    uint64_t span = uint64_t(int64_t(b) - int64_t(a));
    return int(int64_t(a) + int64_t(NextU64() % span));
}

float Random::Gaussian(float mean, float stddev) {
    // The added 1 keeps u1 above zero, where log would be infinite.
    double u1 = (double(NextU64() >> 11) + 1.0) / 9007199254740993.0;
    double u2 = double(NextU64() >> 11) / 9007199254740992.0;
    double z = std::sqrt(-2.0 * std::log(u1)) * std::cos(2.0 * 3.14159265358979323846 * u2);
    return float(mean + stddev * z);
}

}  // namespace engine
