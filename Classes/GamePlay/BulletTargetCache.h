#pragma once

#include <cmath>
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
// Before any of that, `mayHit` gives a first answer without building a shape: a map of
// small cells, set where a bullet centred in the cell could meet some node's box (the
// boxes widened by the largest reach that bullets asked for, see coverReach). Most
// bullets are far from every target, and this look costs two conversions, one load and
// no branch.
//
// The owner rebuilds it after any change to the registry or to a member's shape.
class BulletTargetCache {
public:
    BulletTargetCache();
    // Reads `registry` (CollisionNode members, borrowed until the next rebuild). Nodes
    // that cannot be hit (not collidable, or neither circle nor box) are left out.
    void rebuild(const engine::Array& registry);
    void invalidate() { m_valid = false; }
    bool isValid() const { return m_valid; }
    std::size_t size() const { return m_nodes.size(); }

    // The first node in registry order that `bullet` hits, or null.
    CollisionNode* firstHit(const tCollisionParticle& bullet) const;
    // False only when firstHit surely finds nothing for a bullet whose box is centred at
    // `centre` and reaches at most `reach` from it along each axis, however it is turned
    // (world units). True when out of date (the owner rebuilds before firstHit) and for
    // bullets that reach further than the map was widened for.
    bool mayHit(const engine::Point& centre, float reach) const;
    // The first look of mayHit as a small value, for loops over many bullets: a copy
    // held in registers is not read again after every store the loop makes.
    class Occupancy {
    public:
        // The map's cell under `centre`, or a cell that is always set where the map cannot
        // answer: loops over many bullets name all cells first, then read them.
        std::uint32_t cellOf(const engine::Point& centre, float reach) const {
            // NaN and infinite positions make `r` NaN; they take the full test.
            const float r = reach + (centre.x - centre.x) + (centre.y - centre.y);
            const std::int32_t x = occupancyCell((centre.x - m_x) * m_invCell, m_lastCol);
            const std::int32_t y = occupancyCell((centre.y - m_y) * m_invCell, m_lastRow);
            const std::uint32_t cell = static_cast<std::uint32_t>(y * m_cols + x);
            // Written without a branch; !(r <= max) is true for NaN.
            const bool unsure = !(r <= m_maxReach) | m_stale;
            return unsure ? m_always : cell;
        }
        bool isSet(std::uint32_t cell) const { return m_cells[cell] != 0; }
        std::uint32_t alwaysSet() const { return m_always; }
        bool mayHit(const engine::Point& centre, float reach) const {
            return isSet(cellOf(centre, reach));
        }

    private:
        friend class BulletTargetCache;
        const std::uint8_t* m_cells;
        float m_x, m_y, m_invCell, m_maxReach, m_lastCol, m_lastRow;
        std::int32_t m_cols;
        std::uint32_t m_always;
        bool m_stale;
    };
    // Valid until the next rebuild or coverReach.
    Occupancy occupancy() const {
        Occupancy o;
        o.m_cells = m_occupied.data();
        o.m_x = m_occX;
        o.m_y = m_occY;
        o.m_invCell = m_occInvCell;
        o.m_maxReach = m_occMaxReach;
        o.m_lastCol = m_occLastCol;
        o.m_lastRow = m_occLastRow;
        o.m_cols = static_cast<std::int32_t>(m_occCols);
        o.m_always = static_cast<std::uint32_t>(m_occupied.size() - 1);
        o.m_stale = !m_valid;
        return o;
    }
    // Widens the map for bullets reaching up to `reach` (the widest asked for stays, up
    // to a limit past which such bullets always take the full test).
    void coverReach(float reach);

private:
    // A cell of the occupancy map from a position in cells; NaN lands on cell 0, so the
    // conversion is always defined.
    static std::int32_t occupancyCell(float v, float last) {
        const float low = v > 0 ? v : 0;
        return static_cast<std::int32_t>(low < last ? low : last);
    }
    static float padOf(float cx, float cy, float hx, float hy) {
        return 0.5f + 1e-4f * (std::fabs(cx) + std::fabs(cy) + std::fabs(hx) + std::fabs(hy));
    }
    struct Bounds {
        float minX, minY, maxX, maxY;
    };
    // Targets of one side a busy battle has at once (about 150 units in all), and the
    // grid entries they make (a target covers a few cells).
    static constexpr std::size_t kTargetsKept = 256;
    static constexpr std::size_t kCellEntriesKept = 8 * kTargetsKept;
    static Bounds boundsOf(const tCollisionParticle& s);
    bool meets(std::size_t i, const Bounds& b) const;
    int cellOf(float offset, int count) const;
    void buildOccupancy();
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
    // The occupancy map: one byte per cell, with an empty border all round so that a
    // bullet clamped into the map from outside lands on nothing, and one set byte after
    // the cells (Occupancy::cellOf's answer when the map cannot tell). The finite boxes are
    // widened by m_occReach; bullets reaching further than m_occMaxReach (the widening
    // less the largest pad boundsOf gives a bullet inside the map), NaN positions and
    // loose nodes (m_occMaxReach is then -1) take the full test.
    float m_occReach = 0;
    float m_occX = 0, m_occY = 0, m_occInvCell = 1, m_occMaxReach = INFINITY;
    float m_occLastCol = 0, m_occLastRow = 0;
    std::uint32_t m_occCols = 1;
    std::vector<std::uint8_t> m_occupied = std::vector<std::uint8_t>{0, 1};
    Bounds m_extent{};
    // Reused by every rebuild: the cache is rebuilt on most frames of a battle.
    std::vector<std::uint8_t> m_scratchLoose;
    std::vector<std::uint32_t>
        m_scratchFill;  // of the finite boxes; empty (min > max) when there are none
    bool m_valid = false;
};

inline bool BulletTargetCache::mayHit(const engine::Point& centre, float reach) const {
    return occupancy().mayHit(centre, reach);
}
