#include "engine/render/DrawList.h"

#include <algorithm>

#include "engine/render/Texture2D.h"

namespace engine {

bool BlendFunc::isValid() const {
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

void DrawList::clear() {
    m_quads.clear();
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
    addQuadOf(texture, blend, quad);
}

void DrawList::addQuadOf(const Texture2D* texture, const BlendFunc& blend, const Quad& quad) {
    if (!m_commands.empty()) {
        DrawCommand& last = m_commands.back();
        if (last.type == DrawCommand::Type::Quads && last.texture == texture &&
            last.blend == blend && !last.mixesAdditive) {
            m_quads.push_back(quad);
            ++last.quadCount;
            return;
        }
        if (last.type == DrawCommand::Type::Quads && last.texture == texture && mayMixBlends() &&
            mixable(last.blend) && mixable(blend)) {
            if (!last.mixesAdditive) {
                if (last.blend == BlendFunc::additive()) {
                    for (std::uint32_t i = 0; i < last.quadCount; ++i) {
                        markAdditive(m_quads[last.firstQuad + i]);
                    }
                }
                last.blend = BlendFunc::alpha();
                last.mixesAdditive = true;
            }
            m_quads.push_back(quad);
            if (blend == BlendFunc::additive()) markAdditive(m_quads.back());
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

DrawCommand& DrawList::addCommand(DrawCommand::Type type) {
    if (type == DrawCommand::Type::BeginTarget) ++m_openTargets;
    if (type == DrawCommand::Type::EndTarget && m_openTargets > 0) --m_openTargets;
    if (type == DrawCommand::Type::PushStencil) ++m_openMasks;
    if (type == DrawCommand::Type::StencilDrawn && m_openMasks > 0) --m_openMasks;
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
