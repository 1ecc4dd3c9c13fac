#pragma once
// UTF-8 checks for text that comes from outside (files, older saves): every byte that does not start
// or continue a well-formed sequence becomes U+FFFD, so the text can be written as JSON and drawn.
#include <string>
#include <string_view>

namespace engine {

// True when `text` is well-formed UTF-8 (no overlong forms, surrogates or code points past U+10FFFF).
bool IsValidUtf8(std::string_view text);
// `text` with each ill-formed byte replaced by U+FFFD; unchanged when it is valid already.
std::string ValidUtf8(std::string_view text);
// `text` cut to at most `maxBytes` bytes without splitting a character.
std::string_view TruncateUtf8(std::string_view text, size_t maxBytes);

}  // namespace engine
