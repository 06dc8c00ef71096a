/*
 * Overwrites the quad and batch totals each frame, while the frame count accumulates.
 */
#include "engine/render/DrawList.h"
#include "engine/render/Renderer.h"

namespace engine {

void NullRenderer::render(const DrawList& list) {
    m_quads = list.quadCount();
    m_drawCalls = list.batchCount();
    ++m_frames;
}

}  // namespace engine
