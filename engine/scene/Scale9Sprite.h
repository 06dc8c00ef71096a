#pragma once

#include <string>

#include "engine/render/DrawList.h"
#include "engine/scene/Node.h"

namespace engine {

class Sprite;
class SpriteFrame;

// A nine-patch picture: the corners keep their size, the edges stretch along one axis and
// the centre along both, so a small frame picture can cover any preferred size.
//
// Cap insets name the centre (stretching) rectangle in texels of the picture, measured
// from its top-left corner, y down. An empty rectangle (the default) takes the middle
// third of each side. When the preferred size is smaller than the two caps together, the
// caps shrink in proportion and the centre vanishes. Trimmed atlas frames are treated as
// their trimmed picture. The anchor point defaults to the centre; the content size is
// the preferred size (initially the picture's size).
class Scale9Sprite : public Node {
public:
    // Autoreleased; null (logged) when the picture or frame cannot be had.
    static Scale9Sprite* create(const std::string& file, const Rect& capInsets = Rect());
    // Only the `rect` part of the picture (texels, y down) is used.
    static Scale9Sprite* create(const std::string& file, const Rect& rect, const Rect& capInsets);
    static Scale9Sprite* createWithSpriteFrame(SpriteFrame* frame, const Rect& capInsets = Rect());
    static Scale9Sprite* createWithSpriteFrameName(const std::string& name,
                                                   const Rect& capInsets = Rect());
    ~Scale9Sprite() override;
    bool initWithSprite(Sprite* sprite, const Rect& capInsets);

    // Design units; the same as setContentSize.
    void setPreferredSize(const Size& size) { setContentSize(size); }
    const Size& getPreferredSize() const { return getContentSize(); }
    void setCapInsets(const Rect& capInsets) { m_capInsets = capInsets; }
    const Rect& getCapInsets() const { return m_capInsets; }
    // The picture's own size in texels.
    Size getOriginalSize() const;
    void setBlendFunc(const BlendFunc& blend) { m_blend = blend; }
    const BlendFunc& getBlendFunc() const { return m_blend; }

    void draw(DrawList& list, const AffineTransform& world, std::uint8_t opacity,
              const Color3B& color) override;

private:
    Sprite* m_sprite = nullptr;  // retained; only supplies texture coordinates
    Rect m_capInsets;
    BlendFunc m_blend;
};

}  // namespace engine
