#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "Classes/GamePlay/tCollisionParticle.h"

namespace engine {
class Array;
}
class CollisionNode;

// The shapes of one registry of the collision world, laid out for the bullet test.
//
// Every bullet is tested against the other side on every frame, so the nodes' shapes are
// read once (through their getters) and kept with a bounding box that is sure to
// contain everything the exact test could report. The boxes are sorted into a grid of
// cells; a bullet looks only at the nodes listed in the cells its own box covers, and
// gives the exact test only to those whose box it meets, lowest registry index first.
// The first node hit is therefore the one a plain walk of the registry would find.
//
// The owner rebuilds it after any change to the registry or to a member's shape.
class BulletTargetCache {
public:
    // Reads `registry` (CollisionNode members, borrowed until the next rebuild). Nodes
    // that cannot be hit (not collidable, or neither circle nor box) are left out.
    void rebuild(const engine::Array& registry);
    void invalidate() { m_valid = false; }
    bool isValid() const { return m_valid; }
    std::size_t size() const { return m_nodes.size(); }

    // The first node in registry order that `bullet` hits, or null.
    CollisionNode* firstHit(const tCollisionParticle& bullet) const;

private:
    struct Bounds {
        float minX, minY, maxX, maxY;
    };
    static Bounds boundsOf(const tCollisionParticle& s);
    bool meets(std::size_t i, const Bounds& b) const;
    int cellOf(float offset, int count) const;
    // The exact test for node `i` if its box meets `b`; keeps the lowest hit in `best`.
    void consider(std::uint32_t i, const tCollisionParticle& bullet, const Bounds& b,
                  std::uint32_t& best) const;

    std::vector<Bounds> m_bounds;
    std::vector<tCollisionParticle> m_shapes;
    std::vector<CollisionNode*> m_nodes;
    // The grid: cell (cx, cy) lists its nodes in m_cellNodes[m_cellStart[c] ..
    // m_cellStart[c + 1]), c = cy * m_cols + cx, in registry order. Nodes whose box is
    // not finite are in m_loose and looked at by every bullet.
    float m_gridX = 0, m_gridY = 0, m_cell = 1, m_invCell = 1;
    float m_gridX1 = 0, m_gridY1 = 0;  // far corner: no finite box reaches past it
    int m_cols = 0, m_rows = 0;
    std::vector<std::uint32_t> m_cellStart;
    std::vector<std::uint32_t> m_cellNodes;
    std::vector<std::uint32_t> m_loose;
    bool m_valid = false;
};
