/*
 * Reads a whole string as one float, succeeding only when every character is used and leaving out
 * untouched on failure. ParseFloat calls from_chars where the library's feature macro announces it
 * and otherwise hands over to ParseFloatWithStrtof.
 */
#include "engine/core/ParseFloat.h"

#include <cctype>
#include <cerrno>
#include <charconv>
#include <cstdlib>
#include <string>

namespace engine {

bool ParseFloatWithStrtof(std::string_view text, float& out) {
    // strtof reads what from_chars reads, and also leading blanks, a '+' and hex: refuse those first.
    if (text.empty() || std::isspace(static_cast<unsigned char>(text[0])) || text[0] == '+') return false;
    if (text.find_first_of("xX") != std::string_view::npos) return false;
    // strtof needs a terminating NUL, which a string_view does not promise.
    const std::string copy(text);
    char* end = nullptr;
    // strtof does not clear errno on success, so a stale ERANGE would reject a good number.
    errno = 0;
    float v = std::strtof(copy.c_str(), &end);
    if (errno == ERANGE || end != copy.c_str() + copy.size()) return false;
    out = v;
    return true;
}

bool ParseFloat(std::string_view text, float& out) {
#if defined(__cpp_lib_to_chars) && __cpp_lib_to_chars >= 201611L
    float v = 0;
    auto [p, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
    if (ec != std::errc() || p != text.data() + text.size()) return false;
    out = v;
    return true;
#else
    return ParseFloatWithStrtof(text, out);
#endif
}

}  // namespace engine
