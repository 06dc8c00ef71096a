#pragma once

#include <string>

#include "engine/core/Color.h"
#include "engine/platform/Image.h"
#include "engine/render/DrawList.h"
#include "engine/scene/Node.h"

namespace engine {

class Sprite;
class Texture2D;

// A texture that nodes are drawn into, shown through its own sprite.
//
// Drawing: `begin` (or `beginWithClear`), any number of `visitNode`, then `end`, which
// draws at once through the director's renderer (GL: into a framebuffer, then read back
// into the texture's image). Nodes are drawn as their own transform places them, with
// their parents ignored: one design unit is one texel, origin at the bottom left, so
// `visitNode(runningScene)` snapshots the design screen into a 540×960 texture. Without a
// GL renderer (headless) the pixels stay as they were.
//
// Orientation: as GL draws, the texture's first image row is the bottom of what was drawn,
// so a sprite made from `getTexture()` shows it upside down unless flipped vertically;
// `getSprite()` is already flipped. `saveToFile` and `newImage` give it upright.
//
// The node draws its sprite over its content size (the texture size), anchored at the
// centre. The texture is retained by the render texture (and by any sprite using it).
class RenderTexture : public Node {
public:
    // Autoreleased; width and height in texels (design units), at least 1. Starts
    // transparent.
    static RenderTexture* create(int width, int height);
    ~RenderTexture() override;
    bool initWithSize(int width, int height);

    void begin();
    // Colour components 0..1, straight alpha.
    void beginWithClear(float r, float g, float b, float a);
    // Appends `node`'s subtree (not drawn before `end`). Ignored outside begin/end.
    void visitNode(Node* node);
    void end();
    // Fills the texture with one colour now.
    void clear(float r, float g, float b, float a);
    bool isDrawing() const { return m_drawing; }

    Texture2D* getTexture() const { return m_texture; }  // retained by this node
    Sprite* getSprite() const { return m_sprite; }       // retained by this node

    // The pixels upright (rows top to bottom), straight alpha.
    Image newImage() const;
    // Writes a PNG; a relative path is below the writable directory. False (logged) when
    // it cannot be written.
    bool saveToFile(const std::string& path) const;

    void draw(DrawList& list, const AffineTransform& world, std::uint8_t opacity,
              const Color3B& color) override;

private:
    DrawCommand& start();

    Texture2D* m_texture = nullptr;
    Sprite* m_sprite = nullptr;
    DrawList m_list;
    bool m_drawing = false;
};

}  // namespace engine
