#pragma once

#include <vector>

#include "engine/core/Color.h"
#include "engine/scene/Layer.h"

namespace engine {

class ScrollViewDelegate;

// A clipping viewport onto a larger container that the finger drags.
//
// The view covers (0, 0)–(view size) in this node's space (a layer: placed by its
// bottom-left corner) and shows only the part of the container inside it. The content
// offset is the container's position: (0, 0) puts the container's bottom-left at the
// view's bottom-left; scrolling towards the container's top means a more negative y.
// Offsets run from (view − content × zoom) to 0 on each axis; when the content is smaller
// than the view it sits at the view's left and top.
//
// Touch: a targeted delegate at the layer's touch priority that does not swallow (menus
// inside the content keep working). A finger that goes down inside the view drags the
// content along the allowed direction once it has moved more than a few units
// (`isTouchMoved`); two fingers pinch-zoom between the minimum and maximum scale. On
// release the content glides on and slows down. With bounce on, dragging may overshoot the
// edges and the content springs back afterwards; with bounce off it stops at the edges.
// Offsets set by code are not limited. Children added to the scroll view go into the
// container. All motion is stepped per frame, so it is deterministic.
class ScrollView : public Layer {
public:
    enum class Direction { None, Horizontal, Vertical, Both };

    // Autoreleased. Without a container an empty one is made. Touch is enabled.
    static ScrollView* create(const Size& viewSize, Node* container = nullptr);
    static ScrollView* create();
    ~ScrollView() override;
    bool initWithViewSize(const Size& viewSize, Node* container);

    void setViewSize(const Size& size);
    const Size& getViewSize() const { return m_viewSize; }
    Node* getContainer() const { return m_container; }  // a child
    void setContainer(Node* container);
    // The container's size (design units, before zoom).
    void setContentSize(const Size& size) override;
    const Size& getContentSize() const;

    void setContentOffset(const Point& offset, bool animated = false);
    // Moves there over `seconds`, telling the delegate at every frame.
    void setContentOffsetInDuration(const Point& offset, float seconds);
    Point getContentOffset() const;
    Point minContainerOffset() const;
    Point maxContainerOffset() const;

    void setZoomScale(float scale, bool animated = false);
    float getZoomScale() const;
    void setMinScale(float s) { m_minScale = s; }
    void setMaxScale(float s) { m_maxScale = s; }

    void setDirection(Direction d) { m_direction = d; }
    Direction getDirection() const { return m_direction; }
    void setBounceable(bool on) { m_bounceable = on; }
    bool isBounceable() const { return m_bounceable; }
    void setClippingToBounds(bool on) { m_clipping = on; }
    bool isClippingToBounds() const { return m_clipping; }
    // A flat colour behind the content inside the view; off by default.
    void setBackdropEnabled(bool on) { m_backdrop = on; }
    bool isBackdropEnabled() const { return m_backdrop; }
    void setBackdropColor(const Color4B& c) { m_backdropColor = c; }

    void setDelegate(ScrollViewDelegate* delegate) { m_delegate = delegate; }
    ScrollViewDelegate* getDelegate() const { return m_delegate; }
    bool isDragging() const { return m_dragging; }
    bool isTouchMoved() const { return m_touchMoved; }
    // True while gliding, springing back or animating an offset.
    bool isMoving() const { return m_gliding || m_animating; }

    void addChild(Node* child, int zOrder, int tag) override;
    using Layer::addChild;

    void visit(DrawList& list, const AffineTransform& parentToWorld, std::uint8_t parentOpacity,
               const Color3B& parentColor) override;
    void update(float dt) override;
    void onEnter() override;
    void onExit() override;

    bool ccTouchBegan(Touch* touch) override;
    void ccTouchMoved(Touch* touch) override;
    void ccTouchEnded(Touch* touch) override;
    void ccTouchCancelled(Touch* touch) override;

private:
    Point clamped(const Point& offset) const;
    bool isInside(const Point& world) const;
    void moveTo(const Point& offset);
    void springBack();
    void stopMotion();

    Node* m_container = nullptr;  // child
    Size m_viewSize{200, 200};
    Direction m_direction = Direction::Both;
    bool m_bounceable = true;
    bool m_clipping = true;
    bool m_backdrop = false;
    Color4B m_backdropColor{0, 0, 0, 255};
    ScrollViewDelegate* m_delegate = nullptr;
    float m_minScale = 0.5f, m_maxScale = 2.0f;

    std::vector<int> m_touches;  // ids of the fingers this view follows
    Point m_lastPoint;           // the dragging finger, in this node's space
    Point m_startPoint;
    Point m_fingers[2];  // where the followed fingers are, in this node's space
    float m_pinchLength = 0;
    float m_pinchScale = 1;
    bool m_dragging = false;
    bool m_touchMoved = false;
    Point m_velocity;  // units per frame while gliding
    bool m_gliding = false;
    bool m_animating = false;
    Point m_animFrom, m_animTo;
    double m_animTime = 0, m_animDuration = 0;
};

}  // namespace engine
