#pragma once

#include <string>

#include "engine/platform/Image.h"

namespace engine {

// Decodes the picture that an emitter file can carry inline: base64 text (whitespace
// anywhere is ignored) of an optionally gzip-compressed PNG. Other picture types (the
// TIFF some editors embed, JPEG) are refused.
class EmbeddedImage {
public:
    // On failure returns false, leaves `out` empty and sets `error` to the reason.
    static bool decode(const std::string& base64Text, Image& out, std::string& error);

    // Plain base64 (standard alphabet, '=' padding optional, whitespace skipped).
    static bool base64Decode(const std::string& text, std::string& out);
    // Inflates gzip data. Refuses output larger than `limit` bytes.
    static bool gunzip(const std::string& data, std::string& out, std::size_t limit);
};

}  // namespace engine
