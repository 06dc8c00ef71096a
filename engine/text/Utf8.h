#pragma once

#include <string>

namespace engine {

// Decodes UTF-8 into code points. Malformed sequences (stray continuation bytes, overlong
// forms, surrogates, truncated sequences) each become U+FFFD, so any byte string decodes.
std::u32string decodeUtf8(const std::string& text);
// The same into `out` (replacing what it held, keeping its storage).
void decodeUtf8(const std::string& text, std::u32string& out);

}  // namespace engine
