/*
 * Makes autoreleased frames that keep their texture referenced until they are destroyed; there are
 * no setters, so a frame stays as created.
 */
#include "engine/scene/SpriteFrame.h"

#include "engine/render/Texture2D.h"

namespace engine {

SpriteFrame* SpriteFrame::create(Texture2D* texture, const Rect& rect) {
    // Untrimmed and upright: no offset, and the region's size is the original size.
    return create(texture, rect, false, Point{}, rect.size);
}

SpriteFrame* SpriteFrame::create(Texture2D* texture, const Rect& rect, bool rotated,
                                 const Point& offset, const Size& originalSize) {
    auto* f = new SpriteFrame();
    assignRetained(f->m_texture, texture);
    f->m_rect = rect;
    f->m_rotated = rotated;
    f->m_offset = offset;
    f->m_originalSize = originalSize;
    f->autorelease();
    return f;
}

SpriteFrame::~SpriteFrame() {
    safeRelease(m_texture);
}

}  // namespace engine
