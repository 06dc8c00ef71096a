/*
 * Maps between surface pixels and design units. The setters store their input and call
 * `recompute`, which derives the scales and viewport that `windowToDesign` then inverts, so a new
 * setter that affects the mapping must call it too.
 */
#include "engine/director/GLView.h"

#include <algorithm>

namespace engine {

GLView& GLView::shared() {
    static GLView view;
    return view;
}

void GLView::setFrameSize(float width, float height) {
    // A minimised window reports nothing; keep the last usable mapping.
    if (width <= 0 || height <= 0) return;
    m_frameSize = {width, height};
    recompute();
}

void GLView::setFramePlacement(const Point& origin, const Size& surfaceSize) {
    m_frameOrigin = origin;
    m_surfaceSize = surfaceSize;
    recompute();
}

void GLView::setDesignResolutionSize(float width, float height, ResolutionPolicy policy) {
    if (width <= 0 || height <= 0) return;
    m_designSize = {width, height};
    m_policy = policy;
    recompute();
}

void GLView::recompute() {
    m_scaleX = m_frameSize.width / m_designSize.width;
    m_scaleY = m_frameSize.height / m_designSize.height;
    if (m_policy == ResolutionPolicy::ShowAll) m_scaleX = m_scaleY = std::min(m_scaleX, m_scaleY);
    // Exact fit covers the frame exactly; recomputing it from the scales would be off by
    // float rounding.
    float w =
        m_policy == ResolutionPolicy::ExactFit ? m_frameSize.width : m_designSize.width * m_scaleX;
    float h = m_policy == ResolutionPolicy::ExactFit ? m_frameSize.height
                                                     : m_designSize.height * m_scaleY;
    // Centres the area in the frame. With ShowAll, a 540x960 design in a 1080x1200 frame scales by
    // min(2, 1.25) = 1.25, is 675 wide and starts 202.5 pixels in.
    m_viewport = {m_frameOrigin.x + (m_frameSize.width - w) / 2,
                  m_frameOrigin.y + (m_frameSize.height - h) / 2, w, h};
}

// Nothing is clamped: in that example, window x 0 lies in the left bar and gives -162.
Point GLView::windowToDesign(const Point& window) const {
    float x = (window.x - m_viewport.origin.x) / m_scaleX;
    float yDown = (window.y - m_viewport.origin.y) / m_scaleY;
    return {x, m_designSize.height - yDown};
}

}  // namespace engine
