#pragma once
// An RGBA colour with components in [0, 1], readable from "#RRGGBB" or "#RRGGBBAA".
#include <optional>
#include <string>
#include <string_view>

namespace engine {

struct Color {
    float r = 1, g = 1, b = 1, a = 1;
    constexpr Color() = default;
    constexpr Color(float r_, float g_, float b_, float a_ = 1) : r(r_), g(g_), b(b_), a(a_) {}
    constexpr bool operator==(const Color&) const = default;

    // Parses "#RRGGBB" or "#RRGGBBAA" (the '#' is optional); nothing for anything else.
    static std::optional<Color> Parse(std::string_view text);
    // "#RRGGBB", or "#RRGGBBAA" when alpha is below 1.
    std::string ToHex() const;
    static constexpr Color White() { return {1, 1, 1, 1}; }
    static constexpr Color Black() { return {0, 0, 0, 1}; }
    static constexpr Color Clear() { return {0, 0, 0, 0}; }
};

}  // namespace engine
