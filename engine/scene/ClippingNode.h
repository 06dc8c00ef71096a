#pragma once

#include "engine/core/Geometry.h"
#include "engine/scene/Node.h"

namespace engine {

// Shows its children (and its own drawing) only where a mask allows.
//
// Stencil mode: the mask is the stencil node's drawing, placed in this node's space (the
// stencil is not a child: it is retained, never entered or updated, and only its
// drawing counts; a hidden stencil draws an empty mask). The mask itself never shows. With
// an alpha threshold below 1, only the stencil's pixels with alpha above the threshold
// (0..1) form the mask; at 1 (the default) every pixel its quads cover does. Inverted,
// the children show outside the mask instead.
//
// Rectangle mode: with no stencil and a clipping rectangle set (node space, design units),
// the children are cut to that rectangle by a scissor. Under rotation the scissor is the
// rectangle's axis-aligned bounds in the world.
//
// With neither, the children are not clipped. A non-inverted stencil that draws nothing
// hides all children.
class ClippingNode : public Node {
public:
    // Autoreleased; `stencil` may be null (set later).
    static ClippingNode* create();
    static ClippingNode* create(Node* stencil);
    ~ClippingNode() override;

    Node* getStencil() const { return m_stencil; }  // retained
    void setStencil(Node* stencil);
    float getAlphaThreshold() const { return m_alphaThreshold; }
    // Clamped to 0..1.
    void setAlphaThreshold(float threshold);
    bool isInverted() const { return m_inverted; }
    void setInverted(bool inverted) { m_inverted = inverted; }

    void setClippingRect(const Rect& rect);
    void clearClippingRect() { m_hasRect = false; }
    bool hasClippingRect() const { return m_hasRect; }
    const Rect& getClippingRect() const { return m_rect; }

    void visit(DrawList& list, const AffineTransform& parentToWorld, std::uint8_t parentOpacity,
               const Color3B& parentColor) override;

private:
    Node* m_stencil = nullptr;
    float m_alphaThreshold = 1;
    bool m_inverted = false;
    bool m_hasRect = false;
    Rect m_rect;
};

}  // namespace engine
