#include "Classes/GamePlay/BulletTargetCache.h"

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>

#include "Classes/GamePlay/CollisionNode.h"
#include "Classes/GamePlay/GameCollisionWorld.h"
#include "engine/core/Array.h"

namespace {

struct Bounds {
    float minX, minY, maxX, maxY;
};

// A box that contains every point the exact tests could count as touching the shape.
// The overlap helpers work in float with intermediate products of the positions, so the
// box is widened by a margin well above their rounding.
Bounds boundsOf(const tCollisionParticle& s) {
    float cx = s.position.x, cy = s.position.y, hx = 0, hy = 0;
    if (s.shapeType == ShapeCircle) {
        hx = hy = s.radius;
    } else {
        const float w = std::fabs(s.rect.size.width) * 0.5f;
        const float h = std::fabs(s.rect.size.height) * 0.5f;
        cx += s.rect.origin.x + s.rect.size.width * 0.5f;
        cy += s.rect.origin.y + s.rect.size.height * 0.5f;
        hx = w;
        hy = h;
        if (s.angle != 0) {
            // Box against box turns the box; circle against box does not: cover both.
            const float c = std::fabs(std::cos(s.angle)), sn = std::fabs(std::sin(s.angle));
            hx = std::fmax(w, w * c + h * sn);
            hy = std::fmax(h, w * sn + h * c);
        }
    }
    const float pad =
        0.5f + 1e-4f * (std::fabs(cx) + std::fabs(cy) + std::fabs(hx) + std::fabs(hy));
    return {cx - hx - pad, cy - hy - pad, cx + hx + pad, cy + hy + pad};
}

}  // namespace

void BulletTargetCache::rebuild(const engine::Array& registry) {
    m_minX.clear();
    m_minY.clear();
    m_maxX.clear();
    m_maxY.clear();
    m_shapes.clear();
    m_nodes.clear();
    for (engine::Ref* ref : registry) {
        auto* node = static_cast<CollisionNode*>(ref);
        if (!node->getCollisonable()) continue;
        tCollisionParticle shape = GameCollisionWorld::bulletTargetShape(node);
        if (shape.shapeType != ShapeCircle && shape.shapeType != ShapeRect) continue;
        const Bounds b = boundsOf(shape);
        m_minX.push_back(b.minX);
        m_minY.push_back(b.minY);
        m_maxX.push_back(b.maxX);
        m_maxY.push_back(b.maxY);
        m_shapes.push_back(shape);
        m_nodes.push_back(node);
    }
    constexpr float inf = std::numeric_limits<float>::infinity();
    while (m_minX.size() % kBlock != 0) {
        m_minX.push_back(inf);
        m_minY.push_back(inf);
        m_maxX.push_back(-inf);
        m_maxY.push_back(-inf);
    }
    m_valid = true;
}

CollisionNode* BulletTargetCache::firstHit(const tCollisionParticle& bullet) const {
    const std::size_t n = m_nodes.size();
    if (n == 0) return nullptr;
    const Bounds b = boundsOf(bullet);
    const float* minX = m_minX.data();
    const float* minY = m_minY.data();
    const float* maxX = m_maxX.data();
    const float* maxY = m_maxY.data();
    for (std::size_t base = 0; base < n; base += kBlock) {
        std::uint32_t mask = 0;
        for (std::size_t k = 0; k < kBlock; ++k) {
            const std::size_t i = base + k;
            // Written as "not separated" so a NaN anywhere leaves the exact test to decide.
            const bool apart =
                (maxX[i] < b.minX) | (minX[i] > b.maxX) | (maxY[i] < b.minY) | (minY[i] > b.maxY);
            mask |= static_cast<std::uint32_t>(!apart) << k;
        }
        while (mask != 0) {
            const std::size_t i = base + static_cast<std::size_t>(std::countr_zero(mask));
            if (i >= n) break;
            if (GameCollisionWorld::collisionPraticleCheck(bullet, m_shapes[i])) return m_nodes[i];
            mask &= mask - 1;
        }
    }
    return nullptr;
}
