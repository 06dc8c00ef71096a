#pragma once

#include <cstddef>
#include <cstdint>

#include "engine/core/Color.h"
#include "engine/platform/Image.h"

namespace engine::testing {

// Pictures made in memory for sheet and cache tests.

// A w × h picture of one colour.
inline Image solidImage(int w, int h, const Color4B& c) {
    Image img;
    img.width = w;
    img.height = h;
    for (int i = 0; i < w * h; ++i) img.pixels.insert(img.pixels.end(), {c.r, c.g, c.b, c.a});
    return img;
}

// Paints the w × h rectangle at (x0, y0) of `img` (rows from the top) in one colour.
inline void paintRect(Image& img, int x0, int y0, int w, int h, const Color4B& c) {
    for (int y = y0; y < y0 + h; ++y) {
        for (int x = x0; x < x0 + w; ++x) {
            std::uint8_t* p = img.pixels.data() + (static_cast<std::size_t>(y) * img.width + x) * 4;
            p[0] = c.r, p[1] = c.g, p[2] = c.b, p[3] = c.a;
        }
    }
}

}  // namespace engine::testing
