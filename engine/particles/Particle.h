#pragma once

#include <cstddef>
#include <cstdint>

#include "engine/core/Geometry.h"

namespace engine {

// How a particle moves, by emitter mode, besides its velocity (gravity mode): gravity
// mode's accelerations or radius mode's orbit. One record per particle, in the pool's
// motion array.
struct GravityMotion {
    float radialAccel = 0;
    float tangentialAccel = 0;  // positive is counter-clockwise
};
struct RadiusMotion {
    float angle;             // radians, counter-clockwise from +x
    float radiansPerSecond;  // counter-clockwise
    float radius;
    float deltaRadius;  // units/s
};
union ParticleMotion {
    GravityMotion gravity{};  // gravity mode
    RadiusMotion radial;      // radius mode
};

// One living particle, as the per-particle hooks see it: a handle whose members refer to
// the particle's fields in its emitter's pool (ParticlePool). The pool keeps each field
// in its own packed array, so that the per-frame loops stream through only what they read.
//
// Units: design units, seconds, degrees. Positions and motion are in the emitter's own
// axes (y up). A handle is valid until the emitter's next update; `index` is its slot.
struct Particle {
    using GravityMotion = engine::GravityMotion;
    using RadiusMotion = engine::RadiusMotion;

    // Offset from the anchor, in the emitter's axes. Gravity mode moves it; radius mode
    // rewrites it from angle and radius on every update. The particle's position in
    // emitter space is the anchor brought into that space plus this offset: the hooks
    // receive it, and ParticleEmitter::particlePosition computes it at other times.
    Point& offset;
    // Birth origin in the frame that the emitter's position type names: world space
    // (free), the parent's space (relative) or the emitter's own space (grouped).
    Point& anchor;
    float& size;  // edge of the square, units
    float& deltaSize;
    float& rotation;  // spin in degrees, positive clockwise
    float& deltaRotation;
    // Seconds left. A hook that sets it to 0 or less ends the particle right after the
    // hook; anyone may set it to 0 between updates to end it at the next one.
    float& timeToLive;
    Point& velocity;  // gravity mode, units/s
    // Unique within the emitter for its whole life: pool slots are reused as particles
    // end, so keep this, not a handle, to recognise a particle later.
    std::uint32_t& id;
    // True from emission until someone clears it (used to orient a bullet once).
    bool& fresh;
    GravityMotion& gravity;  // gravity mode
    RadiusMotion& radial;    // radius mode
    std::size_t index;       // slot in the pool
};

}  // namespace engine
