#pragma once

#include <cmath>

#include "engine/core/Geometry.h"

namespace engine {

// Translation, skew and scale of a bone (or of a display on its bone), y-up.
//
// `x`, `y` in design units; `kX`, `kY` in radians; `sX`, `sY` plain factors. The bone's
// x axis points at angle kY and its y axis at angle π/2 − kX, so a clockwise rotation θ
// is kX = θ, kY = −θ.
struct BoneTransform {
    float x = 0, y = 0;
    float kX = 0, kY = 0;
    float sX = 1, sY = 1;

    // Maps a point in bone space to parent space.
    AffineTransform toMatrix() const {
        const float sinX = std::sin(kX), cosX = std::cos(kX);
        if (kY == -kX) return {sX * cosX, -sX * sinX, sY * sinX, sY * cosX, x, y};  // no skew
        return {sX * std::cos(kY), sX * std::sin(kY), sY * sinX, sY * cosX, x, y};
    }
};

}  // namespace engine
