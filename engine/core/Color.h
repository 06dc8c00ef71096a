/*
 * Plain colour values in bytes or floats that default to white, opaque where they carry alpha,
 * with a few named byte colours.
 */
#pragma once

#include <cstdint>

namespace engine {

struct Color3B {
    std::uint8_t r = 255, g = 255, b = 255;
    constexpr bool operator==(const Color3B& o) const { return r == o.r && g == o.g && b == o.b; }
};

struct Color4B {
    std::uint8_t r = 255, g = 255, b = 255, a = 255;
    constexpr bool operator==(const Color4B& o) const {
        return r == o.r && g == o.g && b == o.b && a == o.a;
    }
};

// Components in 0..1.
struct Color4F {
    float r = 1, g = 1, b = 1, a = 1;
    // Compares floats exactly, so colours that differ by one rounding step are unequal, and a NaN
    // component makes a colour unequal even to itself.
    constexpr bool operator==(const Color4F& o) const {
        return r == o.r && g == o.g && b == o.b && a == o.a;
    }
};

namespace colors {
inline constexpr Color3B white{255, 255, 255};
inline constexpr Color3B black{0, 0, 0};
inline constexpr Color3B red{255, 0, 0};
inline constexpr Color3B green{0, 255, 0};
inline constexpr Color3B blue{0, 0, 255};
inline constexpr Color3B yellow{255, 255, 0};
}  // namespace colors

}  // namespace engine
