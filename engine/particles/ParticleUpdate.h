#pragma once

// The particle loop of ParticleEmitter, as a template over the per-particle hook, so that
// an emitter subclass can have its hook compiled into the loop (ParticleEmitter::updateWith)
// instead of paying a virtual call per particle.

#include <algorithm>
#include <cmath>
#include <type_traits>

#include "engine/core/Ref.h"
#include "engine/particles/ParticleEmitter.h"

namespace engine {

// The hook of an emitter that has none: the loop leaves the call out.
struct NoParticleHook {
    void operator()(Particle&, const Point&) const {}
};

template <bool kGravity, bool kRadTan, bool kRotDir, class Hook>
void ParticleEmitter::updateParticles(float dt, Hook& hook) {
    constexpr bool kHooks = !std::is_same_v<std::remove_cvref_t<Hook>, NoParticleHook>;
    const AffineTransform toLocal = m_frameToLocal;
    const float gx = m_gravity.x * dt, gy = m_gravity.y * dt;
    const bool endHooks = m_endHooks;
    // Hooks cannot add or drop particles (the total is deferred, emission is over), so
    // the pool's storage stays put for the whole loop; only ending shrinks it.
    Particle* ps = m_particles.data();
    std::size_t n = m_particles.size();
    std::size_t i = 0;
    while (i < n) {
        Particle& p = ps[i];
        p.timeToLive -= dt;
        if (p.timeToLive <= 0) {
            p.timeToLive = 0;
            endParticle(i, endHooks);
            --n;
            continue;
        }
        if constexpr (kGravity) {
            float vx = p.gravity.dir.x + gx;
            float vy = p.gravity.dir.y + gy;
            if constexpr (kRadTan) {
                const float lenSq = p.offset.x * p.offset.x + p.offset.y * p.offset.y;
                if (lenSq > 0) {
                    const float inv = 1.0f / std::sqrt(lenSq);
                    const float rx = p.offset.x * inv, ry = p.offset.y * inv;
                    const float ra = p.gravity.radialAccel * dt;
                    const float ta = p.gravity.tangentialAccel * dt;
                    vx += rx * ra - ry * ta;
                    vy += ry * ra + rx * ta;
                }
            }
            p.gravity.dir = {vx, vy};
            p.offset.x += vx * dt;
            p.offset.y += vy * dt;
            if constexpr (kRotDir) {
                if (vx != 0 || vy != 0) p.rotation = 90.0f - radiansToDegrees(std::atan2(vy, vx));
            } else {
                p.rotation += p.deltaRotation * dt;
            }
        } else {
            p.radial.angle += p.radial.radiansPerSecond * dt;
            p.radial.radius += p.radial.deltaRadius * dt;
            p.offset = {-std::cos(p.radial.angle) * p.radial.radius,
                        -std::sin(p.radial.angle) * p.radial.radius};
            p.rotation += p.deltaRotation * dt;
        }
        p.size = std::max(0.0f, p.size + p.deltaSize * dt);

        if constexpr (kHooks) {
            hook(p, toLocal.apply(p.anchor) + p.offset);
            if (p.timeToLive <= 0) {
                endParticle(i, endHooks);
                --n;
                continue;
            }
        }
        ++i;
    }
}

template <class Hook>
void ParticleEmitter::updateWith(float dt, Hook&& hook) {
    RefPtr<ParticleEmitter> keep(this);  // a hook may remove us from our parent
    beginUpdate(dt);
    if (m_mode == EmitterMode::Gravity) {
        switch ((m_anyRadTan ? 1 : 0) | (m_rotationIsDir ? 2 : 0)) {
            case 0:
                updateParticles<true, false, false>(dt, hook);
                break;
            case 1:
                updateParticles<true, true, false>(dt, hook);
                break;
            case 2:
                updateParticles<true, false, true>(dt, hook);
                break;
            default:
                updateParticles<true, true, true>(dt, hook);
                break;
        }
    } else {
        updateParticles<false, false, false>(dt, hook);
    }
    endUpdate();
}

}  // namespace engine
