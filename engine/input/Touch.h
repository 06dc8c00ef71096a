#pragma once

#include "engine/core/Geometry.h"

namespace engine {

// One finger on the screen. Positions are in design units (origin bottom left, y up).
struct Touch {
    int id = 0;
    Point location;
    Point previousLocation;
    Point startLocation;

    int getID() const { return id; }
    const Point& getLocation() const { return location; }
    const Point& getPreviousLocation() const { return previousLocation; }
    const Point& getStartLocation() const { return startLocation; }
    Point getDelta() const { return location - previousLocation; }
};

}  // namespace engine
