#pragma once

#include <cstdint>

#include "engine/core/Geometry.h"

namespace engine {

// One living particle, as the per-particle hooks see it: a tight, plain record (64
// bytes) so that a pool of a hundred thousand stays in cache. Its colour lives beside it
// in the emitter (ParticleEmitter::colorOf) because only drawing reads it.
//
// Units: design units, seconds, degrees. Positions and motion are in the emitter's own
// axes (y up). A record handed to a hook is valid for that call only; pointers into the
// pool stay valid until the emitter's next update.
struct alignas(16) Particle {
    struct GravityMotion {
        Point dir;  // velocity, units/s
        float radialAccel = 0;
        float tangentialAccel = 0;  // positive is counter-clockwise
    };
    struct RadiusMotion {
        float angle;             // radians, counter-clockwise from +x
        float radiansPerSecond;  // counter-clockwise
        float radius;
        float deltaRadius;  // units/s
    };

    // Offset from the anchor, in the emitter's axes. Gravity mode moves it; radius mode
    // rewrites it from angle and radius on every update. The particle's position in
    // emitter space is the anchor brought into that space plus this offset: the hooks
    // receive it, and ParticleEmitter::particlePosition computes it at other times.
    Point offset;
    // Birth origin in the frame that the emitter's position type names: world space
    // (free), the parent's space (relative) or the emitter's own space (grouped).
    Point anchor;
    float size = 0;  // edge of the square, units
    float deltaSize = 0;
    float rotation = 0;  // spin in degrees, positive clockwise
    float deltaRotation = 0;
    // Seconds left. A hook that sets it to 0 or less ends the particle right after the
    // hook; anyone may set it to 0 between updates to end it at the next one.
    float timeToLive = 0;
    // Unique within the emitter for its whole life: pool slots are reused as particles
    // end, so keep this, not a pointer, to recognise a particle later.
    std::uint32_t id = 0;
    // True from emission until someone clears it (used to orient a bullet once).
    bool fresh = false;
    union {
        GravityMotion gravity{};  // gravity mode
        RadiusMotion radial;      // radius mode
    };
};

}  // namespace engine
