#pragma once

#include "engine/core/Geometry.h"
#include "engine/core/Ref.h"

namespace engine {

class Texture2D;

// A region of a texture that a sprite shows, as packed in an atlas.
//
// `rect` is the region on the texture in texels, y down from the top-left, with the
// sprite's upright width and height; when `rotated`, the stored region is turned 90°
// clockwise (it is rect.height wide and rect.width tall on the sheet). `offset` is the
// trimmed rectangle's centre relative to the untrimmed picture's centre (y up);
// `originalSize` the untrimmed size.
class SpriteFrame : public Ref {
public:
    // Autoreleased. Retains the texture.
    static SpriteFrame* create(Texture2D* texture, const Rect& rect);
    static SpriteFrame* create(Texture2D* texture, const Rect& rect, bool rotated,
                               const Point& offset, const Size& originalSize);
    ~SpriteFrame() override;

    Texture2D* getTexture() const { return m_texture; }
    const Rect& getRect() const { return m_rect; }
    bool isRotated() const { return m_rotated; }
    const Point& getOffset() const { return m_offset; }
    const Size& getOriginalSize() const { return m_originalSize; }

private:
    SpriteFrame() = default;
    Texture2D* m_texture = nullptr;
    Rect m_rect;
    bool m_rotated = false;
    Point m_offset;
    Size m_originalSize;
};

}  // namespace engine
