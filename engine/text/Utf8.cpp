/*
 * Decodes UTF-8 one sequence at a time, always consuming at least one byte, so the loop ends on
 * any input.
 */
#include "engine/text/Utf8.h"

namespace engine {

namespace {

constexpr char32_t kReplacement = 0xFFFD;

// Decodes the sequence at `i`, advancing it past what was consumed. Returns
// kReplacement for a malformed sequence.
char32_t decodeOne(const std::string& s, std::size_t& i) {
    const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(s[k]); };
    const unsigned char b0 = byte(i);
    if (b0 < 0x80) {
        ++i;
        return b0;
    }
    // `min` is the smallest value that needs this length. E2 82 AC starts with cp = 2 and ends as
    // 0x20AC, above 0x800; C0 AF gives 0x2F, below 0x80, and is rejected as overlong.
    int extra = 0;
    char32_t cp = 0, min = 0;
    if ((b0 & 0xE0) == 0xC0) {
        extra = 1, cp = b0 & 0x1F, min = 0x80;
    } else if ((b0 & 0xF0) == 0xE0) {
        extra = 2, cp = b0 & 0x0F, min = 0x800;
    } else if ((b0 & 0xF8) == 0xF0) {
        extra = 3, cp = b0 & 0x07, min = 0x10000;
    } else {
        ++i;
        return kReplacement;
    }
    std::size_t k = i + 1;
    for (int n = 0; n < extra; ++n, ++k) {
        if (k >= s.size() || (byte(k) & 0xC0) != 0x80) {
            // Resume at the byte that broke the sequence.
            i = k;
            return kReplacement;
        }
        cp = (cp << 6) | (byte(k) & 0x3F);
    }
    // Moved on before the range check, so a complete but invalid sequence yields a single
    // replacement.
    i = k;
    if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return kReplacement;
    return cp;
}

}  // namespace

std::u32string decodeUtf8(const std::string& text) {
    std::u32string out;
    decodeUtf8(text, out);
    return out;
}

void decodeUtf8(const std::string& text, std::u32string& out) {
    out.clear();
    // The byte count is an upper bound on the code points, so the loop does not reallocate.
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) out.push_back(decodeOne(text, i));
}

}  // namespace engine
