#pragma once

#include <cstdint>

// Collision shape of a unit or bullet. Any other value takes part in no collision.
enum CollisionShapeType : std::int32_t {
    ShapeCircle = 0,  // a circle of CollisionRadius around the position
    ShapeRect = 1,    // the box CollisionRect, origin relative to the position
};
