#pragma once

#include <string>

#include "Classes/Synthesize.h"

// One segment of a wave's flight path.
class Movement {
public:
    Movement();
    virtual ~Movement();

    ZX_SYNTHESIZE(float, DelayTime)
    ZX_SYNTHESIZE(float, StartSpeed)
    ZX_SYNTHESIZE(float, StartAngle)
    // The path file, loaded as this name + ".plist".
    ZX_SYNTHESIZE_PASS_BY_REF(std::string, PlistName)
};
