#pragma once

#include <string>

#include "engine/render/DrawList.h"
#include "engine/scene/Node.h"

namespace engine {

class Texture2D;
class SpriteFrame;

// A node that draws a picture (or a region of one). Its content size is the untrimmed
// size of what it shows; the anchor point defaults to the centre. A sprite without a
// texture draws nothing but works as a plain node.
class Sprite : public Node {
public:
    // Autoreleased; `create()` makes an empty sprite.
    static Sprite* create();
    // Null (logged) when the file cannot be loaded.
    static Sprite* create(const std::string& file);
    static Sprite* create(const std::string& file, const Rect& rect);
    static Sprite* createWithTexture(Texture2D* texture);
    static Sprite* createWithTexture(Texture2D* texture, const Rect& rect);
    static Sprite* createWithSpriteFrame(SpriteFrame* frame);
    // Looks the frame up in the sprite-frame cache; falls back to a file of that name.
    static Sprite* createWithSpriteFrameName(const std::string& name);

    ~Sprite() override;
    bool init() override;
    bool initWithFile(const std::string& file);
    bool initWithTexture(Texture2D* texture);
    bool initWithTexture(Texture2D* texture, const Rect& rect, bool rotated = false);
    bool initWithSpriteFrame(SpriteFrame* frame);

    Texture2D* getTexture() const { return m_texture; }
    // Shows the whole of `texture`.
    void setTexture(Texture2D* texture);
    // Region of the texture in texels (y down), upright size.
    void setTextureRect(const Rect& rect, bool rotated = false);
    void setTextureRect(const Rect& rect, bool rotated, const Size& untrimmedSize);
    const Rect& getTextureRect() const { return m_rect; }
    bool isTextureRectRotated() const { return m_rectRotated; }

    void setDisplayFrame(SpriteFrame* frame);
    bool isFrameDisplayed(SpriteFrame* frame) const;
    // The frame currently shown (retained), or null for a plain texture sprite.
    SpriteFrame* displayFrame() const { return m_frame; }

    void setFlipX(bool flip) { m_flipX = flip; }
    void setFlipY(bool flip) { m_flipY = flip; }
    bool isFlipX() const { return m_flipX; }
    bool isFlipY() const { return m_flipY; }
    void setBlendFunc(const BlendFunc& blend) { m_blend = blend; }
    const BlendFunc& getBlendFunc() const { return m_blend; }

    void draw(DrawList& list, const AffineTransform& world, std::uint8_t opacity,
              const Color3B& color) override;
    // The quad this sprite would draw with `world` (also used by batching nodes).
    Quad buildQuad(const AffineTransform& world, const Color4B& color) const;

protected:
    Texture2D* m_texture = nullptr;  // retained
    SpriteFrame* m_frame = nullptr;  // retained
    Rect m_rect;
    bool m_rectRotated = false;
    Point m_frameOffset;  // trimmed centre offset (y up)
    bool m_flipX = false;
    bool m_flipY = false;
    BlendFunc m_blend;
};

}  // namespace engine
