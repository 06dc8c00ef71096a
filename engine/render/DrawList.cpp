/*
 * Records a frame as one flat quad array plus an ordered command list whose Quads entries refer to
 * that array by index, so both vectors have to grow and be cleared together.
 */
#include "engine/render/DrawList.h"

#include <algorithm>

namespace engine {

bool BlendFunc::isValid() const {
    auto known = [](std::uint32_t f) { return f == 0 || f == 1 || (f >= 768 && f <= 776); };
    return known(src) && known(dst);
}

void DrawList::clear() {
    m_quads.clear();
    m_commands.clear();
}

void DrawList::addQuad(const Texture2D* texture, const BlendFunc& blend, const Quad& quad) {
    if (!m_commands.empty()) {
        DrawCommand& last = m_commands.back();
        // Only the newest command may grow: its quads end the array, so the added one stays
        // contiguous and the drawing order holds.
        if (last.type == DrawCommand::Type::Quads && last.texture == texture &&
            last.blend == blend) {
            m_quads.push_back(quad);
            ++last.quadCount;
            return;
        }
    }
    DrawCommand& c = m_commands.emplace_back();
    c.type = DrawCommand::Type::Quads;
    c.texture = texture;
    c.blend = blend;
    c.firstQuad = static_cast<std::uint32_t>(m_quads.size());
    c.quadCount = 1;
    m_quads.push_back(quad);
}

// The returned reference lasts only until the next command is added, since the vector may
// reallocate.
DrawCommand& DrawList::addCommand(DrawCommand::Type type) {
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
