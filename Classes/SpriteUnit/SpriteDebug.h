#pragma once

#include <cstdint>
#include <string>

#include "Classes/Synthesize.h"
#include "engine/scene/Scale9Sprite.h"

// A nine-patch frame drawn around a bullet's collision box while debugging.
class SpriteDebug : public engine::Scale9Sprite {
public:
    // Autoreleased; null (logged) when the picture is missing.
    static SpriteDebug* create(const char* file);

    // Id of the bullet particle it frames (0: none); the emitter drops the frame when
    // that bullet ends.
    ZX_SYNTHESIZE(std::uint32_t, Particle)
};
