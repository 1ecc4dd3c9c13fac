#pragma once
// Reads a whole text as a float the way std::from_chars does (no blanks, no '+', no hex; "inf" and
// "nan" are numbers), also where the standard library has no floating-point from_chars.
#include <string_view>

namespace engine {

// True and the value in `out` when all of `text` is one decimal number that fits a float.
bool ParseFloat(std::string_view text, float& out);
// The same through strtof, for standard libraries without a floating-point from_chars (ParseFloat
// uses it there; tests hold both to the same cases).
bool ParseFloatWithStrtof(std::string_view text, float& out);

}  // namespace engine
