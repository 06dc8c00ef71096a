#pragma once

#include <cstddef>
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
// contain everything the exact test could report. A bullet first compares boxes, a few
// nodes at a time and without branches; only the nodes whose box it meets get the exact
// test, in registry order, so the first node hit is the same one a plain walk would find.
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
    static constexpr std::size_t kBlock = 16;

    // Bounding boxes, padded to whole blocks with boxes that nothing meets.
    std::vector<float> m_minX, m_minY, m_maxX, m_maxY;
    std::vector<tCollisionParticle> m_shapes;
    std::vector<CollisionNode*> m_nodes;
    bool m_valid = false;
};
