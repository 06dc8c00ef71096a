/*
 * Brackets the ordinary node visit with mask commands, so whatever the subtree draws falls between
 * a push and its pop. The stencil's own drawing goes between PushStencil and StencilDrawn, the
 * clipped content between StencilDrawn and PopStencil.
 */
#include "engine/scene/ClippingNode.h"

#include <algorithm>

#include "engine/render/DrawList.h"

namespace engine {

ClippingNode* ClippingNode::create() {
    return create(nullptr);
}

ClippingNode* ClippingNode::create(Node* stencil) {
    auto* c = new ClippingNode();
    if (!c->init()) {
        delete c;
        return nullptr;
    }
    c->setStencil(stencil);
    c->autorelease();
    return c;
}

ClippingNode::~ClippingNode() {
    safeRelease(m_stencil);
}

void ClippingNode::setStencil(Node* stencil) {
    assignRetained(m_stencil, stencil);
}

void ClippingNode::setAlphaThreshold(float threshold) {
    m_alphaThreshold = std::clamp(threshold, 0.0f, 1.0f);
}

void ClippingNode::setClippingRect(const Rect& rect) {
    m_rect = rect;
    m_hasRect = true;
}

void ClippingNode::visit(DrawList& list, const AffineTransform& parentToWorld,
                         std::uint8_t parentOpacity, const Color3B& parentColor) {
    if (!m_visible) return;
    // A stencil takes precedence: a clipping rectangle set as well is ignored.
    if (m_stencil) {
        const AffineTransform world = parentToWorld.concat(nodeToParentTransform());
        DrawCommand& push = list.addCommand(DrawCommand::Type::PushStencil);
        push.alphaThreshold = m_alphaThreshold;
        push.inverted = m_inverted;
        // Full opacity and white keep the parents' fading and tint out of the mask, whose alpha is
        // compared with the threshold.
        m_stencil->visit(list, world, 255, colors::white);
        list.addCommand(DrawCommand::Type::StencilDrawn);
        // Takes parentToWorld, not world, because Node::visit applies this node's transform
        // itself.
        Node::visit(list, parentToWorld, parentOpacity, parentColor);
        list.addCommand(DrawCommand::Type::PopStencil);
    } else if (m_hasRect) {
        const AffineTransform world = parentToWorld.concat(nodeToParentTransform());
        list.addCommand(DrawCommand::Type::PushScissor).rect = world.apply(m_rect);
        Node::visit(list, parentToWorld, parentOpacity, parentColor);
        list.addCommand(DrawCommand::Type::PopScissor);
    } else {
        Node::visit(list, parentToWorld, parentOpacity, parentColor);
    }
}

}  // namespace engine
