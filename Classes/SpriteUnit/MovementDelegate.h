#pragma once

#include "engine/core/Geometry.h"

// Receives the position of the particle that drives a unit along its path.
class MovementDelegate {
public:
    virtual ~MovementDelegate() = default;
    // The driving particle is now at `p` (world space, design units).
    virtual void onUpdatePosition(engine::Point p) = 0;
    // The driving particle ended: the path is over.
    virtual void onEndMovement() = 0;
};
