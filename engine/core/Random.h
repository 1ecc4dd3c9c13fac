#pragma once
// The one seedable random source of the game. Draws happen in the order callers make them, and the
// same seed always gives the same sequence on every platform (no library distributions are used).
#include <array>
#include <cstdint>

namespace engine {

class Random {
public:
    explicit Random(uint64_t seed = 1) { Seed(seed); }
    void Seed(uint64_t seed);
    uint64_t GetSeed() const { return seed_; }

    // Uniform float in [a, b], both ends possible.
    float Range(float a, float b);
    // Uniform integer in [a, b): a included, b excluded; a when b <= a.
    int Range(int a, int b);
    // Uniform float in [0, 1].
    float Value();
    // Normally distributed float (Box-Muller).
    float Gaussian(float mean, float stddev);

    uint64_t NextU64();

    // The generator's whole state, to carry a sequence on from a known point (a replay starts where
    // its match started).
    using State = std::array<uint64_t, 4>;
    State GetState() const { return {s_[0], s_[1], s_[2], s_[3]}; }
    void SetState(uint64_t seed, const State& state);

private:
    uint64_t seed_ = 1;
    uint64_t s_[4] = {};
};

}  // namespace engine
