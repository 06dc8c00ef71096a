/*
 * Moves a container child behind a fixed view, by finger or by code. Touch events turn finger
 * positions into container offsets, and nearly every offset change ends in moveTo, which tells the
 * delegate. Motion after a touch has two forms that update() steps once per frame: a glide driven
 * by m_velocity and a timed animation from m_animFrom to m_animTo. Starting either kind of
 * animation, or putting a finger down, goes through stopMotion first, so the two never run
 * together. The limits come from the view size, the content size and the zoom, and are worked out
 * afresh at each use.
 */
#include "engine/scene/ScrollView.h"

#include <algorithm>
#include <cmath>

#include "engine/input/Touch.h"
#include "engine/render/DrawList.h"
#include "engine/render/QuadBuilder.h"
#include "engine/scene/ScrollViewDelegate.h"

namespace engine {

namespace {
// A finger must travel this far (design units) before the content follows it, so taps on
// buttons inside the content stay taps.
constexpr float kMoveThreshold = 7;
// Per-frame slow-down of the glide after release, and the speed at which it stops.
constexpr float kDeceleration = 0.95f;
// Compared per axis with units per frame. A glide at 10 units per frame drops below this after 59
// frames, since 10 × 0.95^59 is about 0.49, having covered roughly 190 units.
constexpr float kStopSpeed = 0.5f;
// While overshooting an edge the content follows the finger at this fraction.
constexpr float kOvershootResistance = 0.5f;
constexpr float kSpringBackSeconds = 0.15f;
}  // namespace

ScrollView* ScrollView::create(const Size& viewSize, Node* container) {
    auto* v = new ScrollView();
    if (!v->initWithViewSize(viewSize, container)) {
        delete v;
        return nullptr;
    }
    v->autorelease();
    return v;
}

ScrollView* ScrollView::create() {
    return create({200, 200});
}

ScrollView::~ScrollView() = default;

bool ScrollView::initWithViewSize(const Size& viewSize, Node* container) {
    if (!Layer::init()) return false;
    // The container comes first, because from then on setContentSize and getContentSize refer to
    // it and no longer to this node.
    setContainer(container ? container : Node::create());
    setViewSize(viewSize);
    setTouchEnabled(true);
    setSwallowsTouches(false);
    return true;
}

void ScrollView::setViewSize(const Size& size) {
    m_viewSize = size;
    // Called on Node explicitly: the override in this class would resize the container instead of
    // the view.
    Node::setContentSize(size);
}

void ScrollView::setContainer(Node* container) {
    if (!container || container == m_container) return;
    if (m_container) Layer::removeChild(m_container, true);
    m_container = container;
    // With the anchor at the bottom-left corner, the container's position is the content offset at
    // any zoom; another anchor would make scaling shift that corner and break the limit
    // arithmetic.
    m_container->ignoreAnchorPointForPosition(false);
    m_container->setAnchorPoint({0, 0});
    m_container->setPosition(0, 0);
    Layer::addChild(m_container, 0, m_container->getTag());
}

void ScrollView::setContentSize(const Size& size) {
    if (m_container) {
        m_container->setContentSize(size);
    } else {
        Node::setContentSize(size);
    }
}

const Size& ScrollView::getContentSize() const {
    return m_container ? m_container->getContentSize() : Node::getContentSize();
}

void ScrollView::addChild(Node* child, int zOrder, int tag) {
    if (!child) return;
    // The container itself has to go to the layer, or it would become its own child.
    if (child == m_container || !m_container) {
        Layer::addChild(child, zOrder, tag);
    } else {
        m_container->addChild(child, zOrder, tag);
    }
}

Point ScrollView::getContentOffset() const {
    return m_container ? m_container->getPosition() : Point{};
}

// A 200×200 view on 300×500 content at zoom 1 gives a minimum of (-100, -300) and a maximum of (0,
// 0). If the content is only 100 high, both y limits are 100, which pins it to the top. The lower
// limit never exceeds the upper one, as std::clamp requires.
Point ScrollView::minContainerOffset() const {
    const Size c = getContentSize();
    const float s = getZoomScale();
    // Content smaller than the view keeps to the left and the top.
    return {std::min(0.0f, m_viewSize.width - c.width * s), m_viewSize.height - c.height * s};
}

Point ScrollView::maxContainerOffset() const {
    const Size c = getContentSize();
    const float s = getZoomScale();
    return {0, std::max(0.0f, m_viewSize.height - c.height * s)};
}

Point ScrollView::clamped(const Point& o) const {
    const Point lo = minContainerOffset(), hi = maxContainerOffset();
    return {std::clamp(o.x, lo.x, hi.x), std::clamp(o.y, lo.y, hi.y)};
}

// Applies the offset without limiting it; callers that want the edges respected clamp first.
void ScrollView::moveTo(const Point& offset) {
    if (!m_container) return;
    m_container->setPosition(offset);
    if (m_delegate) m_delegate->scrollViewDidScroll(this);
}

void ScrollView::stopMotion() {
    m_gliding = false;
    m_animating = false;
    m_velocity = {};
}

void ScrollView::setContentOffset(const Point& offset, bool animated) {
    if (animated) {
        setContentOffsetInDuration(offset, kSpringBackSeconds);
        return;
    }
    stopMotion();
    moveTo(offset);
}

void ScrollView::setContentOffsetInDuration(const Point& offset, float seconds) {
    // Clears a running glide too, so that the new animation starts from where the content stands
    // now.
    stopMotion();
    if (seconds <= 0) {
        moveTo(offset);
        return;
    }
    // Nothing moves yet: the first step is taken by the next update(), which is scheduled only
    // between onEnter and onExit.
    m_animating = true;
    m_animFrom = getContentOffset();
    m_animTo = offset;
    m_animTime = 0;
    m_animDuration = seconds;
}

void ScrollView::springBack() {
    const Point target = clamped(getContentOffset());
    // Content already within the limits needs no animation, and isMoving() stays false.
    if (target == getContentOffset()) return;
    setContentOffsetInDuration(target, kSpringBackSeconds);
}

float ScrollView::getZoomScale() const {
    return m_container ? m_container->getScale() : 1;
}

void ScrollView::setZoomScale(float scale, bool animated) {
    if (!m_container) return;
    scale = std::clamp(scale, m_minScale, m_maxScale);
    const float old = getZoomScale();
    if (scale == old) return;
    // Keep the content point at the centre of the view where it is.
    const Point centre{m_viewSize.width / 2, m_viewSize.height / 2};
    // With a 200×200 view, offset (0, 0) and zoom going from 1 to 2, the content point at the
    // centre is (100, 100), so the new offset is 100 - 100 × 2 = -100 on each axis. The result is
    // not clamped; after a pinch, springBack does that on release.
    const Point o = getContentOffset();
    const Point contentAtCentre = (centre - o) / old;
    m_container->setScale(scale);
    if (m_delegate) m_delegate->scrollViewDidZoom(this);
    const Point target = centre - contentAtCentre * scale;
    if (animated) {
        setContentOffsetInDuration(target, kSpringBackSeconds);
    } else {
        moveTo(target);
    }
}

void ScrollView::onEnter() {
    Layer::onEnter();
    scheduleUpdate();
}

void ScrollView::onExit() {
    unscheduleUpdate();
    // Forgetting the fingers here means that later events for them find no id and are ignored.
    m_touches.clear();
    m_dragging = false;
    stopMotion();
    Layer::onExit();
}

void ScrollView::update(float dt) {
    if (m_animating) {
        m_animTime += dt;
        const double t = std::min(1.0, m_animTime / m_animDuration);
        // The tolerance absorbs rounding in the summed frame times, which could otherwise cost one
        // extra frame.
        if (t >= 1.0 - 1e-9) {
            // Cleared before the delegate is told, so an animation it starts from
            // scrollViewDidScroll is not cancelled here.
            m_animating = false;
            moveTo(m_animTo);
        } else {
            moveTo(m_animFrom.lerp(m_animTo, static_cast<float>(t)));
        }
        return;
    }
    if (!m_gliding) return;
    // The velocity is in units per frame, so dt plays no part in the glide.
    Point next = getContentOffset() + m_velocity;
    m_velocity = m_velocity * kDeceleration;
    const Point limited = clamped(next);
    const bool outside = !(limited == next);
    if (outside && !m_bounceable) {
        // Stop at the edge on the axis that reached it.
        if (limited.x != next.x) m_velocity.x = 0;
        if (limited.y != next.y) m_velocity.y = 0;
        next = limited;
    }
    moveTo(next);
    // Overshooting a bouncing edge ends the glide at once; the spring takes over.
    const bool slow = std::fabs(m_velocity.x) < kStopSpeed && std::fabs(m_velocity.y) < kStopSpeed;
    if ((outside && m_bounceable) || slow) {
        m_gliding = false;
        springBack();
    }
}

bool ScrollView::isInside(const Point& world) const {
    const Point local = convertToNodeSpace(world);
    return Rect{0, 0, m_viewSize.width, m_viewSize.height}.containsPoint(local);
}

bool ScrollView::ccTouchBegan(Touch* touch) {
    // At most two fingers are followed, which is also the size of m_fingers.
    if (!m_running || !m_container || m_touches.size() >= 2) return false;
    for (const Node* n = this; n; n = n->getParent()) {
        if (!n->isVisible()) return false;
    }
    if (!isInside(touch->getLocation())) return false;
    m_touches.push_back(touch->getID());
    // Touching moving content catches it where it is.
    stopMotion();
    const Point p = convertToNodeSpace(touch->getLocation());
    if (m_touches.size() == 1) {
        m_dragging = true;
        m_touchMoved = false;
        m_lastPoint = m_startPoint = m_fingers[0] = p;
    } else {
        // A second finger turns the drag into a pinch, and the distance and zoom at this moment
        // become its reference.
        m_dragging = false;
        m_fingers[1] = p;
        m_pinchLength = m_fingers[0].distance(m_fingers[1]);
        m_pinchScale = getZoomScale();
    }
    return true;
}

void ScrollView::ccTouchMoved(Touch* touch) {
    auto it = std::find(m_touches.begin(), m_touches.end(), touch->getID());
    if (it == m_touches.end()) return;
    const Point p = convertToNodeSpace(touch->getLocation());
    m_fingers[it - m_touches.begin()] = p;
    if (m_touches.size() >= 2) {
        const float length = m_fingers[0].distance(m_fingers[1]);
        // Measured from the start of the pinch, not from the previous event, so rounding does not
        // build up: fingers going from 100 to 150 units apart at zoom 1 give 1.5. Two fingers on
        // the same spot are skipped to avoid dividing by zero.
        if (m_pinchLength > 0 && length > 0) setZoomScale(m_pinchScale * length / m_pinchLength);
        return;
    }
    if (!m_dragging) return;
    // m_lastPoint is still the starting point here, so the move that crosses the threshold carries
    // the whole distance travelled, and the content catches up with the finger.
    if (!m_touchMoved && p.distance(m_startPoint) < kMoveThreshold) return;
    Point delta = p - m_lastPoint;
    m_touchMoved = true;
    m_lastPoint = p;
    if (m_direction == Direction::Vertical) delta.x = 0;
    if (m_direction == Direction::Horizontal) delta.y = 0;
    if (m_direction == Direction::None) delta = {};
    const Point current = getContentOffset();
    Point next = current + delta;
    // Resistance scales the whole step: at offset x = 0, dragging right by 10 moves the content by
    // 5.
    if (!(clamped(next) == next)) {
        // Past an edge the content follows the finger reluctantly, or not at all.
        next = m_bounceable ? current + delta * kOvershootResistance : clamped(next);
    }
    // The step actually taken, not the finger's, becomes the glide speed, so a drag held at a hard
    // edge leaves no speed behind.
    m_velocity = next - current;
    moveTo(next);
}

void ScrollView::ccTouchEnded(Touch* touch) {
    auto it = std::find(m_touches.begin(), m_touches.end(), touch->getID());
    if (it == m_touches.end()) return;
    // Read before the id is erased, because the count then tells a drag from a pinch.
    const bool wasDrag = m_dragging && m_touches.size() == 1;
    m_touches.erase(it);
    if (!m_touches.empty()) {
        // Back to one finger: it goes on dragging from where it is.
        m_dragging = false;
        return;
    }
    m_dragging = false;
    if (wasDrag && m_touchMoved &&
        (std::fabs(m_velocity.x) >= kStopSpeed || std::fabs(m_velocity.y) >= kStopSpeed)) {
        m_gliding = true;
    } else {
        // Covers taps, slow releases and the end of a pinch, which may all leave the content
        // beyond its limits.
        springBack();
    }
}

void ScrollView::ccTouchCancelled(Touch* touch) {
    ccTouchEnded(touch);
}

void ScrollView::visit(DrawList& list, const AffineTransform& parentToWorld,
                       std::uint8_t parentOpacity, const Color3B& parentColor) {
    if (!m_visible) return;
    if (!m_clipping) {
        Layer::visit(list, parentToWorld, parentOpacity, parentColor);
        return;
    }
    const AffineTransform world = parentToWorld.concat(nodeToParentTransform());
    const Rect view{0, 0, m_viewSize.width, m_viewSize.height};
    // Pushed before the backdrop and the children, and popped after them, so that both are cut to
    // the view.
    list.addCommand(DrawCommand::Type::PushScissor).rect = world.apply(view);
    if (m_backdrop) {
        const Color4B c{m_backdropColor.r, m_backdropColor.g, m_backdropColor.b,
                        static_cast<std::uint8_t>(m_backdropColor.a * parentOpacity / 255)};
        list.addQuad(nullptr, BlendFunc::alpha(), makeQuad(world, view, Rect{}, c));
    }
    Layer::visit(list, parentToWorld, parentOpacity, parentColor);
    list.addCommand(DrawCommand::Type::PopScissor);
}

}  // namespace engine
