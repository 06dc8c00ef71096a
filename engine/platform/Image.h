#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace engine {

// A decoded picture in memory: 8-bit RGBA, rows top to bottom, straight (not
// premultiplied) alpha. Decoding runs on the CPU and needs no GL, so it works headless
// and on the texture-loading thread.
struct Image {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> pixels;  // width * height * 4 bytes

    bool empty() const { return width <= 0 || height <= 0; }

    // Decodes PNG or JPEG data (recognised by its signature). On failure returns false,
    // leaves the image empty and sets `error` to a reason.
    bool decode(const std::string& data, std::string* error = nullptr);
    // Reads and decodes a file through the search paths (streamed: the file's bytes are
    // not held beside the pixels).
    bool loadFile(const std::string& name, std::string* error = nullptr);
    // Encodes as PNG (screenshots, generated content).
    bool savePng(const std::string& path) const;
};

}  // namespace engine
