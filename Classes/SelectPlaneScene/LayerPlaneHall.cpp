/*
 * Lays four planes on a ring and turns it with one finger. The plane whose angle is m_frontAngle
 * (90°) is in front. A touch passes from ccTouchBegan through ccTouchMoved, where moveX turns all
 * items and sums the turn in m_rotationTotal, to ccTouchEnded, where snap uses the sign of that
 * sum to choose the plane to bring forward and tells the delegate. arangeItems must run before any
 * drag, since moveX divides by the radius set there.
 */
#include "Classes/SelectPlaneScene/LayerPlaneHall.h"

#include <cmath>

#include "Classes/RookLog.h"
#include "Classes/SaveKeys.h"
#include "Classes/SelectPlaneScene/SelectDelegate.h"
#include "Classes/SelectPlaneScene/SpritePlaneHallItem.h"
#include "engine/input/Touch.h"
#include "engine/platform/KeyValueStore.h"

namespace {

// The ring's frame height passed to every item (its width is the view's).
constexpr float kItemFrameHeight = 30;
// A release closer than this to the front keeps that plane.
constexpr double kSnapMargin = LayerPlaneHall::kPi / 12;

}  // namespace

LayerPlaneHall* LayerPlaneHall::create(const engine::Size&, const engine::Rect& viewRect,
                                       engine::Node*) {
    return engine::createWithInit<LayerPlaneHall>(viewRect);
}

bool LayerPlaneHall::init(const engine::Rect& viewRect) {
    if (!init()) return false;
    m_viewRect = viewRect;
    for (int i = 0; i < kItemCount; ++i) {
        m_items[i] = SpritePlaneHallItem::create(i);
        if (!m_items[i]) return false;
        addChild(m_items[i]);
    }
    arangeItems();
    setTouchMode(true);
    setTouchPriority(kTouchPriority);
    setSwallowsTouches(true);
    setTouchEnabled(true);
    return true;
}

int LayerPlaneHall::storedPlaneIndex() {
    const int index = SaveKeys::kPlaneDefault.read(engine::KeyValueStore::shared());
    if (index < 0 || index >= kItemCount) {
        ROOKLOG("hangar: stored plane %d names no plane; plane 0 is shown", index);
        return 0;
    }
    return index;
}

void LayerPlaneHall::arangeItems() {
    const float w = m_viewRect.size.width;
    const float h = m_viewRect.size.height;
    m_radius = (w + w) / 6;
    const engine::Point centre{0.5f * w + m_viewRect.origin.x - 30,
                               0.65f * h + m_viewRect.origin.y};
    const int front = storedPlaneIndex();
    for (int i = 0; i < kItemCount; ++i) {
        m_items[i]->setTotalCount(kItemCount);
        // A quarter turn per plane, counted back from the front: with plane 1 stored, plane 1
        // stands at 90°, plane 0 at 180°, plane 2 at 0° and plane 3 at -90°.
        m_items[i]->setDegree(m_radius, {w, kItemFrameHeight}, centre,
                              static_cast<float>(kTwoPi * (front - i) / kItemCount + m_frontAngle));
    }
    m_CurrIndex = 0;
    // The first step of a zero turn lifts every item onto the ellipse.
    for (SpritePlaneHallItem* item : m_items) item->moveDegreeByTime(0, kSnapSeconds);
}

void LayerPlaneHall::moveX(float dx) {
    // Dragging right lowers the angles. A radius of 180 and a drag of 360 give -(360 * 0.5) * pi /
    // 360 = -pi / 2, one plane further.
    const auto delta = static_cast<float>((-(dx * 0.5)) * kPi / (m_radius + m_radius));
    m_rotationTotal += delta;
    for (SpritePlaneHallItem* item : m_items) item->moveDegree(delta);
}

bool LayerPlaneHall::ccTouchBegan(engine::Touch* touch) {
    const engine::Point p = convertToNodeSpace(touch->getLocation());
    if (!m_viewRect.containsPoint(p)) return false;
    if (m_tracking && touch->id != m_trackedTouch) {
        // A second finger: the ring stays where it is, unsnapped, until the next drag.
        m_tracking = false;
        m_trackedTouch = -1;
        return true;
    }
    m_tracking = true;
    m_trackedTouch = touch->id;
    m_lastPoint = p;
    m_rotationTotal = 0;
    return true;
}

void LayerPlaneHall::ccTouchMoved(engine::Touch* touch) {
    if (!m_tracking || touch->id != m_trackedTouch) return;
    const engine::Point p = convertToNodeSpace(touch->getLocation());
    // m_lastPoint stays put on a skipped move, so the next accepted one covers the whole distance
    // since.
    if (p.x < 0 || p.x > kMaxTouchX) return;
    moveX(p.x - m_lastPoint.x);
    m_lastPoint = p;
}

void LayerPlaneHall::ccTouchEnded(engine::Touch* touch) {
    if (!m_tracking || touch->id != m_trackedTouch) return;
    m_tracking = false;
    m_trackedTouch = -1;
    snap();
}

void LayerPlaneHall::ccTouchCancelled(engine::Touch* touch) {
    // A lost finger (a call coming in, say) must not leave the ring between two planes.
    ccTouchEnded(touch);
}

// Looks for the plane that the drag has carried past the front and turns all items by the same
// angle. A touch that turned nothing matches neither branch: the rotation is 0 and the selection
// stays.
void LayerPlaneHall::snap() {
    const double step = kTwoPi / kItemCount;
    double rotation = 0;
    int selection = m_CurrIndex;
    for (int i = 0; i < kItemCount; ++i) {
        double a = m_items[i]->getDegree();
        // Brings the angle into 0 to 2 pi. The cast truncates toward zero, so a negative angle
        // stays negative and needs one more turn.
        a = a - static_cast<int>(a / kTwoPi) * kTwoPi;
        if (a < 0) a += kTwoPi;
        if (std::fabs(a - m_frontAngle) > step) continue;
        if (a > m_frontAngle && m_rotationTotal > 0) {
            // Between 90° and 180° the sine falls, so this means a < 105°. At 100° the ring turns
            // back by 10°; at 120° it goes on by 90 - 120 + 90 = 60° and plane i + 1 comes from
            // 30° to the front.
            if (std::sin(a) > std::sin(m_frontAngle + kSnapMargin)) {
                rotation = m_frontAngle - a;
                selection = i;
            } else {
                rotation = m_frontAngle - a + step;
                selection = (i + 1) % kItemCount;
            }
            break;
        }
        if (a < m_frontAngle && m_rotationTotal < 0) {
            // The mirror case, a >= 75°. At 60° the turn is 90 - 60 - 90 = -60°, which brings
            // plane i - 1 from 150° to the front.
            if (std::cos(a) <= std::cos(m_frontAngle - kSnapMargin)) {
                rotation = m_frontAngle - a;
                selection = i;
            } else {
                rotation = m_frontAngle - a - step;
                selection = (i - 1 + kItemCount) % kItemCount;
            }
            break;
        }
    }
    for (SpritePlaneHallItem* item : m_items) {
        item->moveDegreeByTime(static_cast<float>(rotation), kSnapSeconds);
    }
    // The delegate is told before m_CurrIndex changes, so getCurrIndex still gives the old plane
    // during the call.
    if (m_delegate && selection != m_CurrIndex) m_delegate->onSelectIndex(selection);
    m_CurrIndex = selection;
}
