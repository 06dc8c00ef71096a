#pragma once

#include <string>

#include "engine/platform/Image.h"

namespace engine {

// Decodes the picture that an emitter file can carry inline: base64 text (whitespace
// anywhere is ignored) of a PNG, compressed as gzip (what the originating editor writes)
// or as a bare zlib stream (what some other editors write), or not at all. Other picture
// types (the TIFF some editors embed, JPEG) are refused.
class EmbeddedImage {
public:
    // On failure returns false, leaves `out` empty and sets `error` to the reason.
    static bool decode(const std::string& base64Text, Image& out, std::string& error);

    // Plain base64 (standard alphabet, '=' padding optional, whitespace skipped).
    static bool base64Decode(const std::string& text, std::string& out);
    // Inflates gzip or zlib data (told apart by their headers). Refuses output larger
    // than `limit` bytes, so a small hostile file cannot exhaust memory.
    static bool decompress(const std::string& data, std::string& out, std::size_t limit);
};

}  // namespace engine
