/*
 * Places one plane on the hangar's ring and turns it. The angle is the state from which place,
 * scale, draw order and opacity are worked out again after each change: setDegree stores the ring
 * and the starting angle, moveDegree adds to that angle, and moveDegreeByTime feeds moveDegree in
 * slices from a scheduled update. setDegree has to come first, since moveDegree relies on the
 * radius and centre it stored.
 */
#include "Classes/SelectPlaneScene/SpritePlaneHallItem.h"

#include <cmath>
#include <cstdint>

#include "Classes/RookLog.h"
#include "engine/core/Format.h"

namespace {

// The opacity of an item grows with its scale, reaching nearly full at the front.
constexpr double kOpacityPerScale = 255.0 * 1.3;

}  // namespace

SpritePlaneHallItem* SpritePlaneHallItem::create(int index) {
    return engine::createWithInit<SpritePlaneHallItem>(index);
}

bool SpritePlaneHallItem::init(int index) {
    if (!init()) return false;
    m_index = index;
    m_container = engine::Sprite::create();
    addChild(m_container);
    const std::string file = engine::format("selectPlane/plane_%d.png", index + 1);
    m_picture = engine::Sprite::create(file);
    if (m_picture) {
        m_picture->setPosition({0, m_picture->getContentSize().height * 0.5f});
        m_container->addChild(m_picture, kPictureZOrder);
    } else {
        ROOKLOG("hangar: plane picture %s is missing; the ring shows a gap", file.c_str());
    }
    return true;
}

void SpritePlaneHallItem::setDegree(float radius, const engine::Size& size,
                                    const engine::Point& centre, float angle) {
    m_radius = radius;
    m_size = size;
    m_centre = centre;
    m_degree = angle;
    m_x = centre.x + std::cos(angle) * radius;
    m_y = centre.y;
    setScaleRate();
}

void SpritePlaneHallItem::moveDegree(float delta) {
    // The angle keeps its fraction and only the place is cut to whole units, so the cuts do not
    // add up over many small turns.
    m_degree += delta;
    // Whole design units, so the planes do not shimmer between pixels while turning.
    m_x = static_cast<float>(static_cast<int>(m_centre.x + std::cos(m_degree) * m_radius));
    m_y = static_cast<float>(
        static_cast<int>(m_centre.y - std::sin(m_degree) * m_radius * kVerticalAxis));
    setScaleRate();
}

void SpritePlaneHallItem::setScaleRate() {
    m_depth = std::sin(m_degree) * m_radius;
    // With radius 100 the front (depth 100) gets 200 * 0.7 / 300 + 0.3 = 0.77 and opacity 254, the
    // back (depth -100) 0.3 and opacity 99. The test keeps a radius of 0 from dividing by zero.
    m_scale = m_radius > 0 ? ((m_depth + m_radius) * 0.7f) / (m_radius * 3) + 0.3f : 1.0f;
    setZOrder(static_cast<int>(m_depth));
    const float magnitude = std::fabs(m_scale);
    m_container->setScale(magnitude);
    if (m_picture) {
        m_picture->setOpacity(static_cast<std::uint8_t>(magnitude * kOpacityPerScale));
    }
    updatePos();
}

void SpritePlaneHallItem::updatePos() {
    m_container->setPosition({m_x, m_y});
}

void SpritePlaneHallItem::moveDegreeByTime(float delta, float seconds) {
    m_DegreeToMove = delta;
    m_TimeToMove = seconds;
    schedule(engine::schedule_selector(&SpritePlaneHallItem::moveDegreeUpdate));
}

void SpritePlaneHallItem::moveDegreeUpdate(float dt) {
    if (m_TimeToMove <= 0) {
        unschedule(engine::schedule_selector(&SpritePlaneHallItem::moveDegreeUpdate));
        return;
    }
    // A frame longer than the time left makes the whole remaining turn, so the item ends on the
    // requested angle without overshooting.
    if (dt > m_TimeToMove) {
        m_TimeToMove = 0;
        moveDegree(m_DegreeToMove);
        m_DegreeToMove = 0;
        unschedule(engine::schedule_selector(&SpritePlaneHallItem::moveDegreeUpdate));
        return;
    }
    // Taking dt's share of what is left keeps the speed even: 1 radian in 1 s at 0.25 s a frame
    // steps 0.25, then 0.25 / 0.75 * 0.75 = 0.25 again.
    const float step = (dt / m_TimeToMove) * m_DegreeToMove;
    m_DegreeToMove -= step;
    m_TimeToMove -= dt;
    moveDegree(step);
}
