#pragma once

#include <array>

#include "Classes/Synthesize.h"
#include "engine/core/Geometry.h"
#include "engine/scene/Layer.h"
#include "engine/scene/ScrollViewDelegate.h"

class SelectDelegate;
class SpritePlaneHallItem;

// The hangar's ring of four planes, turned by dragging sideways inside `viewRect` (in
// the ring's own coordinates, which is also the ring's frame). On release the ring snaps:
// a plane turned less than 15° past the front (or short of it) comes back to the front,
// more than that brings its neighbour in the direction of the drag. The delegate hears of
// every change of the plane in front. A second finger during a drag stops the tracking
// where the ring stands; the next drag's release snaps it again.
class LayerPlaneHall : public engine::Layer, public engine::ScrollViewDelegate {
public:
    static constexpr int kItemCount = 4;
    static constexpr int kTouchPriority = -129;
    static constexpr double kPi = 3.1415926535;
    static constexpr double kTwoPi = 6.283185307;
    static constexpr float kSnapSeconds = 0.2f;
    // Moves further than this from the ring's left edge are ignored (ring coordinates).
    static constexpr float kMaxTouchX = 700;

    // Autoreleased; null when set-up fails. `size` and `node` are not used: the ring is
    // laid out in `viewRect`.
    static LayerPlaneHall* create(const engine::Size& size, const engine::Rect& viewRect,
                                  engine::Node* node);
    using engine::Layer::init;
    bool init(const engine::Rect& viewRect);

    void setSelectDelegate(SelectDelegate* delegate) { m_delegate = delegate; }
    void setCurrIndex(int index) { m_CurrIndex = index; }
    int getCurrIndex() const { return m_CurrIndex; }
    int getTotalCount() const { return kItemCount; }
    // Puts the stored plane in front and the others at quarter turns behind it.
    void arangeItems();
    // Turns the ring for a sideways finger movement of `dx`.
    void moveX(float dx);

    bool ccTouchBegan(engine::Touch* touch) override;
    void ccTouchMoved(engine::Touch* touch) override;
    void ccTouchEnded(engine::Touch* touch) override;
    void ccTouchCancelled(engine::Touch* touch) override;

    SpritePlaneHallItem* getItem(int index) const { return m_items.at(index); }
    bool isTracking() const { return m_tracking; }
    float getRadius() const { return m_radius; }
    const engine::Rect& getViewRect() const { return m_viewRect; }

    // The plane index the player last started with ("KEY_PLANE_DEFAULT"), 0 when the
    // stored value names no plane.
    static int storedPlaneIndex();

    ZX_SYNTHESIZE(float, TouchAngle)
    ZX_SYNTHESIZE(float, TouchDistance)

private:
    void snap();

    engine::Rect m_viewRect;
    bool m_tracking = false;
    int m_trackedTouch = -1;  // finger id
    engine::Point m_lastPoint;
    float m_rotationTotal = 0;  // radians since the tracked touch began
    float m_radius = 0;
    double m_frontAngle = kPi / 2;
    std::array<SpritePlaneHallItem*, kItemCount> m_items{};  // children
    SelectDelegate* m_delegate = nullptr;                    // not owned
    int m_CurrIndex = 0;
};
