/*
 * Collects a frame's quads and groups them into as few commands as the drawing order allows.
 * addQuad first swaps a picture for its sheet, or flat colour for a sheet's white texel, then
 * addQuadOf tries the last command, an earlier one, and finally a new one. Quads and bounds run in
 * parallel, and each command owns a contiguous range of both, so an insertion has to shift the
 * ranges of the commands after it.
 */
#include "engine/render/DrawList.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/render/Texture2D.h"

namespace engine {

bool BlendFunc::isValid() const {
    // The accepted values are zero, one and GL's consecutive run from 768 to 776; the
    // constant-colour factors lie outside it and are refused.
    auto known = [](std::uint32_t f) { return f == 0 || f == 1 || (f >= 768 && f <= 776); };
    return known(src) && known(dst);
}

namespace {
void markAdditive(Quad& q) {
    q.bl.additive = q.br.additive = q.tl.additive = q.tr.additive = 1;
}
bool mixable(const BlendFunc& b) {
    return b == BlendFunc::alpha() || b == BlendFunc::additive();
}
}  // namespace

// The vectors keep their capacity, so the next frame fills the same memory.
void DrawList::clear() {
    m_quads.clear();
    m_bounds.clear();
    m_commands.clear();
    m_openTargets = 0;
    m_openMasks = 0;
}

void DrawList::addQuad(const Texture2D* texture, const BlendFunc& blend, const Quad& quad) {
    if (texture && texture->getSheet()) {
        Quad onSheet = quad;
        texture->toSheetCoordinates(onSheet);
        addQuadOf(texture->getSheet(), blend, onSheet);
        return;
    }
    if (!texture && !m_commands.empty()) {
        // Flat colour times white is the colour: drawn from the white texel of the sheet
        // just drawn, it is one more quad of that batch.
        const DrawCommand& last = m_commands.back();
        if (last.texture && last.texture->hasWhiteTexel() && accepts(last, last.texture, blend)) {
            Quad onSheet = quad;
            last.texture->toWhiteTexel(onSheet);
            addQuadOf(last.texture, blend, onSheet);
            return;
        }
    }
    addQuadOf(texture, blend, quad);
}

DrawList::Bounds DrawList::boundsOf(const Quad& quad) {
    Bounds b{quad.bl.x, quad.bl.y, quad.bl.x, quad.bl.y};
    for (const QuadVertex* v : {&quad.br, &quad.tl, &quad.tr}) {
        b.x0 = std::min(b.x0, v->x);
        b.y0 = std::min(b.y0, v->y);
        b.x1 = std::max(b.x1, v->x);
        b.y1 = std::max(b.y1, v->y);
    }
    // A corner that is not a number could be anywhere: the quad then meets everything.
    if (!std::isfinite(b.x1 - b.x0) || !std::isfinite(b.y1 - b.y0)) {
        constexpr float kAll = std::numeric_limits<float>::infinity();
        b = Bounds{-kAll, -kAll, kAll, kAll};
    }
    return b;
}

bool DrawList::accepts(const DrawCommand& c, const Texture2D* texture,
                       const BlendFunc& blend) const {
    if (c.type != DrawCommand::Type::Quads || c.texture != texture) return false;
    // A mixed batch carries the alpha blend, so equality alone is not enough: even an alpha quad
    // has to pass the mixing rule below to enter it.
    if (c.blend == blend && !c.mixesAdditive) return true;
    return mayMixBlends() && mixable(c.blend) && mixable(blend);
}

void DrawList::addQuadOf(const Texture2D* texture, const BlendFunc& blend, const Quad& quad) {
    const Bounds bounds = boundsOf(quad);
    if (!m_commands.empty() && accepts(m_commands.back(), texture, blend)) {
        join(m_commands.back(), blend, quad, bounds);
        return;
    }
    if (DrawCommand* earlier = earlierCommandFor(texture, blend, bounds)) {
        join(*earlier, blend, quad, bounds);
        return;
    }
    DrawCommand& c = m_commands.emplace_back();
    c.type = DrawCommand::Type::Quads;
    c.texture = texture;
    c.blend = blend;
    c.firstQuad = static_cast<std::uint32_t>(m_quads.size());
    c.quadCount = 1;
    m_quads.push_back(quad);
    m_bounds.push_back(bounds);
}

DrawCommand* DrawList::earlierCommandFor(const Texture2D* texture, const BlendFunc& blend,
                                         const Bounds& bounds) {
    std::size_t passed = 0;
    for (std::size_t i = m_commands.size(); i-- > 0;) {
        DrawCommand& c = m_commands[i];
        if (c.type != DrawCommand::Type::Quads) return nullptr;
        // The last command is not tried again, since addQuadOf has just refused it. With batches A
        // (10 quads) and B (5), a quad for A first checks B's 5 boxes, then joins A.
        if (i + 1 < m_commands.size() && accepts(c, texture, blend)) return &c;
        passed += c.quadCount;
        // A batch counts whole before its boxes are tested, so one of 300 quads ends the search at
        // once.
        if (passed > kLookBackQuads) return nullptr;
        const auto first = m_bounds.begin() + c.firstQuad;
        if (std::any_of(first, first + c.quadCount,
                        [&](const Bounds& drawn) { return drawn.meets(bounds); })) {
            return nullptr;
        }
    }
    return nullptr;
}

void DrawList::join(DrawCommand& c, const BlendFunc& blend, const Quad& quad,
                    const Bounds& bounds) {
    // With firstQuad 4 and quadCount 3 the quad goes in at 7, and a following command that began
    // at 7 now begins at 8.
    const std::uint32_t at = c.firstQuad + c.quadCount;
    // Room is made at the end of the command; the commands after it move one quad along.
    m_quads.insert(m_quads.begin() + at, quad);
    m_bounds.insert(m_bounds.begin() + at, bounds);
    for (DrawCommand* later = &c + 1; later != m_commands.data() + m_commands.size(); ++later) {
        ++later->firstQuad;
    }
    ++c.quadCount;
    if (c.blend == blend && !c.mixesAdditive) return;
    if (!c.mixesAdditive) {
        if (c.blend == BlendFunc::additive()) {
            // The bound leaves out the quad just inserted, which is marked below by its own blend.
            // When an alpha quad joins three additive ones, those three are marked and the new one
            // is not.
            for (std::uint32_t i = 0; i + 1 < c.quadCount; ++i) {
                markAdditive(m_quads[c.firstQuad + i]);
            }
        }
        c.blend = BlendFunc::alpha();
        c.mixesAdditive = true;
    }
    if (blend == BlendFunc::additive()) markAdditive(m_quads[at]);
}

DrawCommand& DrawList::addCommand(DrawCommand::Type type) {
    if (type == DrawCommand::Type::BeginTarget) ++m_openTargets;
    if (type == DrawCommand::Type::EndTarget && m_openTargets > 0) --m_openTargets;
    if (type == DrawCommand::Type::PushStencil) ++m_openMasks;
    if (type == DrawCommand::Type::StencilDrawn && m_openMasks > 0) --m_openMasks;
    // The reference is good until the next command is added, which may move the vector's storage.
    DrawCommand& c = m_commands.emplace_back();
    c.type = type;
    c.firstQuad = static_cast<std::uint32_t>(m_quads.size());
    return c;
}

std::size_t DrawList::batchCount() const {
    return static_cast<std::size_t>(
        std::count_if(m_commands.begin(), m_commands.end(),
                      [](const DrawCommand& c) { return c.type == DrawCommand::Type::Quads; }));
}

}  // namespace engine
