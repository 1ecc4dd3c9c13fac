/*
 * Converts colours between hex text and float components, two digits to a component, with 255
 * standing for 1.
 */
#include "engine/core/Color.h"

#include <cmath>
#include <cstdio>

namespace engine {

namespace {
int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}
}  // namespace

std::optional<Color> Color::Parse(std::string_view text) {
    if (!text.empty() && text.front() == '#') text.remove_prefix(1);
    if (text.size() != 6 && text.size() != 8) return std::nullopt;
    // Alpha stays 1 when only six digits are given.
    float parts[4] = {1, 1, 1, 1};
    for (size_t i = 0; i < text.size() / 2; ++i) {
        int hi = HexDigit(text[2 * i]), lo = HexDigit(text[2 * i + 1]);
        if (hi < 0 || lo < 0) return std::nullopt;
        // "80" gives 8 * 16 + 0 = 128, stored as about 0.502; ToHex rounds it back to 128.
        parts[i] = float(hi * 16 + lo) / 255.0f;
    }
    return Color(parts[0], parts[1], parts[2], parts[3]);
}

std::string Color::ToHex() const {
    // Values outside 0 to 1 are clamped first, so each component fits two digits.
    auto byte = [](float v) { return int(std::lround((v < 0 ? 0 : v > 1 ? 1 : v) * 255)); };
    char buf[16];
    if (a < 1) std::snprintf(buf, sizeof buf, "#%02X%02X%02X%02X", byte(r), byte(g), byte(b), byte(a));
    else std::snprintf(buf, sizeof buf, "#%02X%02X%02X", byte(r), byte(g), byte(b));
    return buf;
}

}  // namespace engine
