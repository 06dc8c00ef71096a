#pragma once

#include "engine/render/DrawList.h"
#include "engine/scene/Layer.h"

namespace engine {

// A layer filled with one colour (with opacity).
class LayerColor : public Layer {
public:
    // A design-sized layer of `color`.
    static LayerColor* create(const Color4B& color);
    static LayerColor* create(const Color4B& color, float width, float height);
    bool initWithColor(const Color4B& color, float width, float height);

    void setBlendFunc(const BlendFunc& blend) { m_blend = blend; }
    const BlendFunc& getBlendFunc() const { return m_blend; }
    void changeWidthAndHeight(float w, float h) { setContentSize({w, h}); }

    void draw(DrawList& list, const AffineTransform& world, std::uint8_t opacity,
              const Color3B& color) override;

private:
    BlendFunc m_blend;
};

}  // namespace engine
