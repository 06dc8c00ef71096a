/*
 * Draws a layer as a single untextured quad over its content size. The colour's alpha is stored as
 * the node's opacity, so fades and inherited opacity act on it together.
 */
#include "engine/scene/LayerColor.h"

#include "engine/director/Director.h"
#include "engine/render/QuadBuilder.h"

namespace engine {

LayerColor* LayerColor::create(const Color4B& color) {
    Size win = Director::shared().getWinSize();
    return create(color, win.width, win.height);
}

LayerColor* LayerColor::create(const Color4B& color, float width, float height) {
    auto* l = new LayerColor();
    if (l->initWithColor(color, width, height)) {
        l->autorelease();
        return l;
    }
    delete l;
    return nullptr;
}

bool LayerColor::initWithColor(const Color4B& color, float width, float height) {
    if (!Layer::init()) return false;
    setColor({color.r, color.g, color.b});
    setOpacity(color.a);
    // Must follow Layer::init, which sets the size to the director's window size.
    setContentSize({width, height});
    return true;
}

void LayerColor::draw(DrawList& list, const AffineTransform& world, std::uint8_t opacity,
                      const Color3B& color) {
    // A fully transparent layer adds no quad, though Node::visit still goes through its children.
    if (opacity == 0) return;
    Quad q = makeQuad(world, Rect{0, 0, m_contentSize.width, m_contentSize.height},
                      Rect{0, 0, 0, 0}, Color4B{color.r, color.g, color.b, opacity});
    list.addQuad(nullptr, m_blend, q);
}

}  // namespace engine
