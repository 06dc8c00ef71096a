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
    void operator()(Particle, const Point&) const {}
};

// The plain loops of the common case, over arrays that never overlap (the pool's own):
// saying so lets the compiler vectorise them without checks.
namespace particle_loops {

inline void age(std::size_t n, float dt, float* __restrict ttl, float* __restrict steps,
                float* __restrict rotations, const float* __restrict deltaRotations,
                float* __restrict sizes, const float* __restrict deltaSizes) {
    for (std::size_t i = 0; i < n; ++i) {
        const float t = ttl[i] - dt;
        ttl[i] = t;
        const float step = t > 0 ? dt : 0.0f;
        steps[i] = step;
        rotations[i] += deltaRotations[i] * step;
        const float size = sizes[i] + deltaSizes[i] * step;
        sizes[i] = size > 0 ? size : 0.0f;
    }
}

inline void move(std::size_t n, float gx, float gy, const float* __restrict steps,
                 Point* __restrict velocities, Point* __restrict offsets) {
    for (std::size_t i = 0; i < n; ++i) {
        Point& dir = velocities[i];
        dir.x += gx;
        dir.y += gy;
        offsets[i].x += dir.x * steps[i];
        offsets[i].y += dir.y * steps[i];
    }
}

}  // namespace particle_loops

// Ages and moves every living particle; one that runs out of time stays as it was, for
// its end hook. A loop over the pool's arrays without calls.
template <bool kGravity, bool kRadTan, bool kRotDir>
void ParticleEmitter::moveParticles(float dt) {
    const std::size_t n = m_pool.size();
    float* ttl = m_pool.timesToLive.data();
    Point* offsets = m_pool.offsets.data();
    Point* velocities = m_pool.velocities.data();
    ParticleMotion* motions = m_pool.motions.data();
    float* sizes = m_pool.sizes.data();
    const float* deltaSizes = m_pool.deltaSizes.data();
    float* rotations = m_pool.rotations.data();
    const float* deltaRotations = m_pool.deltaRotations.data();
    const float gx = m_gravity.x * dt, gy = m_gravity.y * dt;
    if constexpr (kGravity && !kRadTan && !kRotDir) {
        // The common case, as two loops without branches that vectorise: the first ages
        // the particles and gives each its step (0 for one that ran out of time, which
        // then stays where it was), the second moves them. Only a particle's velocity
        // changes on the frame it ends.
        s_steps.resize(n);
        particle_loops::age(n, dt, ttl, s_steps.data(), rotations, deltaRotations, sizes,
                            deltaSizes);
        particle_loops::move(n, gx, gy, s_steps.data(), velocities, offsets);
        return;
    }
    for (std::size_t i = 0; i < n; ++i) {
        ttl[i] -= dt;
        if (ttl[i] <= 0) continue;
        Point& offset = offsets[i];
        if constexpr (kGravity) {
            GravityMotion& g = motions[i].gravity;
            Point& dir = velocities[i];
            float vx = dir.x + gx;
            float vy = dir.y + gy;
            if constexpr (kRadTan) {
                const float lenSq = offset.x * offset.x + offset.y * offset.y;
                if (lenSq > 0) {
                    const float inv = 1.0f / std::sqrt(lenSq);
                    const float rx = offset.x * inv, ry = offset.y * inv;
                    const float ra = g.radialAccel * dt;
                    const float ta = g.tangentialAccel * dt;
                    vx += rx * ra - ry * ta;
                    vy += ry * ra + rx * ta;
                }
            }
            dir = {vx, vy};
            offset.x += vx * dt;
            offset.y += vy * dt;
            if constexpr (kRotDir) {
                if (vx != 0 || vy != 0) rotations[i] = 90.0f - radiansToDegrees(std::atan2(vy, vx));
            } else {
                rotations[i] += deltaRotations[i] * dt;
            }
        } else {
            RadiusMotion& r = motions[i].radial;
            r.angle += r.radiansPerSecond * dt;
            r.radius += r.deltaRadius * dt;
            offset = {-std::cos(r.angle) * r.radius, -std::sin(r.angle) * r.radius};
            rotations[i] += deltaRotations[i] * dt;
        }
        sizes[i] = std::max(0.0f, sizes[i] + deltaSizes[i] * dt);
    }
}

template <bool kGravity, bool kRadTan, bool kRotDir, class Hook>
void ParticleEmitter::updateParticles(float dt, Hook& hook) {
    constexpr bool kHooks = !std::is_same_v<std::remove_cvref_t<Hook>, NoParticleHook>;
    constexpr bool kSelects = requires(Hook & h, const ParticlePool& pool, const AffineTransform& t,
                                       std::uint8_t* wanted) {
        h.select(pool, t, wanted);
    };
    moveParticles<kGravity, kRadTan, kRotDir>(dt);

    const AffineTransform toLocal = m_frameToLocal;
    const bool endHooks = m_endHooks;
    std::size_t n = m_pool.size();
    std::uint8_t* wanted = nullptr;
    std::vector<std::uint8_t> ownWanted;
    const bool sharesWanted = kSelects && !s_wantedInUse;
    if constexpr (kSelects) {
        std::vector<std::uint8_t>& store = sharesWanted ? s_wanted : ownWanted;
        s_wantedInUse = true;
        store.resize(n);
        wanted = store.data();
        hook.select(static_cast<const ParticlePool&>(m_pool), toLocal, wanted);
    }
    // Hooks cannot add particles (the total is deferred, emission is over), so the
    // arrays stay put for the whole loop; only ending shrinks them.
    const float* ttl = m_pool.timesToLive.data();
    std::size_t i = 0;
    while (i < n) {
        if (ttl[i] <= 0) {
            m_pool.timesToLive[i] = 0;
            if constexpr (kSelects) wanted[i] = wanted[n - 1];
            endParticle(i, endHooks);
            --n;
            continue;
        }
        if constexpr (kHooks) {
            bool call = true;
            if constexpr (kSelects) call = wanted[i] != 0;
            if (call) {
                hook(m_pool.at(i), toLocal.apply(m_pool.anchors[i]) + m_pool.offsets[i]);
                if (ttl[i] <= 0) {
                    if constexpr (kSelects) wanted[i] = wanted[n - 1];
                    endParticle(i, endHooks);
                    --n;
                    continue;
                }
            }
        }
        ++i;
    }
    if (sharesWanted) s_wantedInUse = false;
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
