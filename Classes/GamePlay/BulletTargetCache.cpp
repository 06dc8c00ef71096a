#include "Classes/GamePlay/BulletTargetCache.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "Classes/GamePlay/CollisionNode.h"
#include "Classes/GamePlay/GameCollisionWorld.h"
#include "engine/core/Array.h"

namespace {

constexpr std::uint32_t kNone = std::numeric_limits<std::uint32_t>::max();
// Cells about the size of a unit; the grid never grows past this many cells a side.
constexpr float kCellSize = 32;
constexpr int kMaxCells = 128;
// The occupancy map's cells, and how far it may widen the boxes: beyond that a map would
// say "maybe" for most of the screen.
constexpr float kOccupancyCell = 8;
constexpr int kMaxOccupancyCells = 256;
constexpr float kMaxOccupancyReach = 64;

bool finite(float v) {
    return std::isfinite(v);
}

}  // namespace

// A box that contains every point the exact tests could count as touching the shape.
// The overlap helpers work in float with intermediate products of the positions, so the
// box is widened by a margin well above their rounding.
inline BulletTargetCache::Bounds BulletTargetCache::boundsOf(const tCollisionParticle& s) {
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
    const float pad = padOf(cx, cy, hx, hy);
    return {cx - hx - pad, cy - hy - pad, cx + hx + pad, cy + hy + pad};
}

BulletTargetCache::BulletTargetCache() {
    // The grids' largest sizes at once, with the battle: as the targets spread out over
    // a battle, growing them to the size each rebuild needs would allocate again and
    // again, and a side's first rebuild may come in the middle of a fight.
    constexpr std::size_t kGridCells = static_cast<std::size_t>(kMaxCells) * kMaxCells;
    constexpr std::size_t kSide = kMaxOccupancyCells + 3;
    m_cellStart.reserve(kGridCells + 1);
    m_scratchFill.reserve(kGridCells);
    m_occupied.reserve(kSide * kSide + 1);
    // And the lists of a busy side's targets, which would grow to each new high.
    m_bounds.reserve(kTargetsKept);
    m_shapes.reserve(kTargetsKept);
    m_nodes.reserve(kTargetsKept);
    m_loose.reserve(kTargetsKept);
    m_scratchLoose.reserve(kTargetsKept);
    m_cellNodes.reserve(kCellEntriesKept);
}

void BulletTargetCache::rebuild(const engine::Array& registry) {
    m_bounds.clear();
    m_shapes.clear();
    m_nodes.clear();
    m_loose.clear();
    m_cellStart.clear();
    m_cellNodes.clear();
    for (engine::Ref* ref : registry) {
        auto* node = static_cast<CollisionNode*>(ref);
        if (!node->getCollisonable()) continue;
        tCollisionParticle shape = GameCollisionWorld::bulletTargetShape(node);
        if (shape.shapeType != ShapeCircle && shape.shapeType != ShapeRect) continue;
        m_bounds.push_back(boundsOf(shape));
        m_shapes.push_back(shape);
        m_nodes.push_back(node);
    }
    m_valid = true;

    // The grid spans the finite boxes.
    float minX = INFINITY, minY = INFINITY, maxX = -INFINITY, maxY = -INFINITY;
    for (std::uint32_t i = 0; i < m_bounds.size(); ++i) {
        const Bounds& b = m_bounds[i];
        if (!(finite(b.minX) && finite(b.minY) && finite(b.maxX) && finite(b.maxY)) ||
            b.minX > b.maxX || b.minY > b.maxY) {
            m_loose.push_back(i);
            continue;
        }
        minX = std::min(minX, b.minX);
        minY = std::min(minY, b.minY);
        maxX = std::max(maxX, b.maxX);
        maxY = std::max(maxY, b.maxY);
    }
    m_cols = m_rows = 0;
    m_gridX = m_gridY = INFINITY;
    m_gridX1 = m_gridY1 = -INFINITY;
    m_extent = {minX, minY, maxX, maxY};
    buildOccupancy();
    if (minX > maxX) return;
    m_gridX = minX;
    m_gridY = minY;
    const float extent = std::max(maxX - minX, maxY - minY);
    m_cell = std::max(kCellSize, extent / static_cast<float>(kMaxCells - 1));
    m_invCell = 1.0f / m_cell;
    m_cols = std::min(kMaxCells, static_cast<int>((maxX - minX) / m_cell) + 1);
    m_rows = std::min(kMaxCells, static_cast<int>((maxY - minY) / m_cell) + 1);
    m_gridX1 = std::max(maxX, m_gridX + m_cell * static_cast<float>(m_cols));
    m_gridY1 = std::max(maxY, m_gridY + m_cell * static_cast<float>(m_rows));

    auto cellRange = [this](const Bounds& b, int& x0, int& y0, int& x1, int& y1) {
        x0 = cellOf(b.minX - m_gridX, m_cols);
        x1 = cellOf(b.maxX - m_gridX, m_cols);
        y0 = cellOf(b.minY - m_gridY, m_rows);
        y1 = cellOf(b.maxY - m_gridY, m_rows);
    };
    const std::size_t cells = static_cast<std::size_t>(m_cols) * static_cast<std::size_t>(m_rows);
    m_cellStart.assign(cells + 1, 0);
    std::vector<std::uint8_t>& loose = m_scratchLoose;
    loose.assign(m_bounds.size(), 0);
    for (std::uint32_t i : m_loose) loose[i] = 1;
    std::vector<std::uint32_t>& fill = m_scratchFill;
    for (int pass = 0; pass < 2; ++pass) {
        if (pass == 1) {
            for (std::size_t c = 0; c < cells; ++c) m_cellStart[c + 1] += m_cellStart[c];
            m_cellNodes.resize(m_cellStart[cells]);
            fill.assign(m_cellStart.begin(), m_cellStart.end() - 1);
        }
        for (std::uint32_t i = 0; i < m_bounds.size(); ++i) {
            if (loose[i] != 0) continue;
            int x0, y0, x1, y1;
            cellRange(m_bounds[i], x0, y0, x1, y1);
            for (int y = y0; y <= y1; ++y) {
                for (int x = x0; x <= x1; ++x) {
                    const std::size_t c = static_cast<std::size_t>(y) * m_cols + x;
                    if (pass == 0) {
                        ++m_cellStart[c + 1];
                    } else {
                        m_cellNodes[fill[c]++] = i;
                    }
                }
            }
        }
    }
}

void BulletTargetCache::coverReach(float reach) {
    if (!(reach > m_occReach)) return;
    m_occReach = std::min(reach, kMaxOccupancyReach);
    if (m_valid) buildOccupancy();
}

void BulletTargetCache::buildOccupancy() {
    m_occupied.assign({0, 1});
    m_occCols = 1;
    m_occX = m_occY = 0;
    m_occLastCol = m_occLastRow = 0;
    m_occInvCell = 1;
    // With loose nodes every bullet needs the full test; without nodes none does.
    m_occMaxReach = m_loose.empty() ? INFINITY : -1;
    if (m_extent.minX > m_extent.maxX) return;
    // Widened a little more than asked, so that rounding cannot narrow a box.
    const float widen = m_occReach * 1.001f + 0.01f;
    const float minX = m_extent.minX - widen, minY = m_extent.minY - widen;
    const float maxX = m_extent.maxX + widen, maxY = m_extent.maxY + widen;
    const float cell = std::max(kOccupancyCell, std::max(maxX - minX, maxY - minY) /
                                                    static_cast<float>(kMaxOccupancyCells));
    m_occInvCell = 1.0f / cell;
    m_occX = minX - cell;
    m_occY = minY - cell;
    // Cells 1 .. count - 2 hold the boxes; 0 and count - 1 are the empty border.
    const int cols = std::min(kMaxOccupancyCells, static_cast<int>((maxX - minX) / cell)) + 3;
    const int rows = std::min(kMaxOccupancyCells, static_cast<int>((maxY - minY) / cell)) + 3;
    m_occCols = static_cast<std::uint32_t>(cols);
    m_occLastCol = static_cast<float>(cols - 1);
    m_occLastRow = static_cast<float>(rows - 1);
    m_occupied.assign(static_cast<std::size_t>(cols) * static_cast<std::size_t>(rows) + 1, 0);
    m_occupied.back() = 1;
    // A bullet centred outside the map is further from every box than its pad can make up.
    const float far = std::max(std::fabs(m_occX), std::fabs(m_occX + cell * (m_occLastCol + 1))) +
                      std::max(std::fabs(m_occY), std::fabs(m_occY + cell * (m_occLastRow + 1)));
    if (m_loose.empty()) m_occMaxReach = m_occReach - padOf(far, 0, m_occReach, m_occReach);
    std::size_t nextLoose = 0;
    for (std::uint32_t i = 0; i < m_bounds.size(); ++i) {
        if (nextLoose < m_loose.size() && m_loose[nextLoose] == i) {
            ++nextLoose;
            continue;
        }
        const Bounds& b = m_bounds[i];
        // The same arithmetic as mayHit: cells are monotonic in the position.
        const auto x0 = static_cast<std::size_t>(
            occupancyCell((b.minX - widen - m_occX) * m_occInvCell, m_occLastCol));
        const auto x1 = static_cast<std::size_t>(
            occupancyCell((b.maxX + widen - m_occX) * m_occInvCell, m_occLastCol));
        const auto y0 = static_cast<std::size_t>(
            occupancyCell((b.minY - widen - m_occY) * m_occInvCell, m_occLastRow));
        const auto y1 = static_cast<std::size_t>(
            occupancyCell((b.maxY + widen - m_occY) * m_occInvCell, m_occLastRow));
        for (std::size_t y = y0; y <= y1; ++y) {
            for (std::size_t x = x0; x <= x1; ++x) m_occupied[y * m_occCols + x] = 1;
        }
    }
}

// Nodes and bullets name their cells the same monotonic way, so two boxes that share a
// point share that point's cell.
inline int BulletTargetCache::cellOf(float offset, int count) const {
    const int c = static_cast<int>(offset * m_invCell);
    return c < 0 ? 0 : (c >= count ? count - 1 : c);
}

bool BulletTargetCache::meets(std::size_t i, const Bounds& b) const {
    const Bounds& n = m_bounds[i];
    // Written as "not apart" so that a NaN leaves the decision to the exact test.
    return !(n.maxX < b.minX || n.minX > b.maxX || n.maxY < b.minY || n.minY > b.maxY);
}

void BulletTargetCache::consider(std::uint32_t i, const tCollisionParticle& bullet, const Bounds& b,
                                 std::uint32_t& best) const {
    if (i < best && meets(i, b) && GameCollisionWorld::collisionPraticleCheck(bullet, m_shapes[i]))
        best = i;
}

CollisionNode* BulletTargetCache::firstHit(const tCollisionParticle& bullet) const {
    if (m_nodes.empty()) return nullptr;
    const Bounds b = boundsOf(bullet);
    std::uint32_t best = kNone;
    for (std::uint32_t i : m_loose) {
        if (i >= best) break;
        consider(i, bullet, b, best);
    }
    // Most bullets are nowhere near the targets. The grid holds every finite box, so a
    // bullet outside it meets none of them; NaN compares false and lands below.
    const bool inside =
        b.maxX >= m_gridX && b.minX <= m_gridX1 && b.maxY >= m_gridY && b.minY <= m_gridY1;
    const float sum = b.minX + b.minY + b.maxX + b.maxY;
    if (inside && std::isfinite(sum)) {
        const int x0 = cellOf(b.minX - m_gridX, m_cols);
        const int x1 = cellOf(b.maxX - m_gridX, m_cols);
        const int y0 = cellOf(b.minY - m_gridY, m_rows);
        const int y1 = cellOf(b.maxY - m_gridY, m_rows);
        for (int y = y0; y <= y1; ++y) {
            for (int x = x0; x <= x1; ++x) {
                const std::size_t c = static_cast<std::size_t>(y) * m_cols + x;
                for (std::uint32_t k = m_cellStart[c]; k < m_cellStart[c + 1]; ++k) {
                    const std::uint32_t i = m_cellNodes[k];
                    if (i >= best) break;
                    consider(i, bullet, b, best);
                }
            }
        }
    } else if (inside || std::isnan(sum)) {
        // No cell can be named for such a bullet: the exact test sees every node.
        for (std::uint32_t i = 0; i < m_nodes.size() && best == kNone; ++i) {
            consider(i, bullet, b, best);
        }
    }
    return best == kNone ? nullptr : m_nodes[best];
}
