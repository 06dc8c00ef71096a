/*
 * Turns a direction per frame into queued touch events, with m_down keeping them in the order
 * Began, Moved, Ended.
 */
#include "host/SteeringFinger.h"

#include <algorithm>
#include <cmath>

#include "engine/input/TouchDispatcher.h"

namespace host {

namespace {
const engine::Point kRestingPlace{-2000, -2000};
}

void SteeringFinger::frame(engine::Point direction, bool slow, bool steer, float dt) {
    const float length = std::hypot(direction.x, direction.y);
    if (!steer || length == 0) {
        lift();
        return;
    }
    auto& touches = engine::TouchDispatcher::shared();
    if (!m_down) {
        m_down = true;
        m_at = kRestingPlace;
        touches.queue(engine::TouchDispatcher::Phase::Began, kFingerId, m_at);
    }
    // Dividing by a length above 1 caps the speed: (3, 4) has length 5 and moves like (0.6, 0.8),
    // while a half-pushed stick moves at half speed. At kSpeed, a full push for 1/60 second is 9
    // units.
    const float step = (slow ? kSlowSpeed : kSpeed) * dt / std::max(1.0f, length);
    m_at = m_at + direction * step;
    touches.queue(engine::TouchDispatcher::Phase::Moved, kFingerId, m_at);
}

void SteeringFinger::lift() {
    if (!m_down) return;
    m_down = false;
    engine::TouchDispatcher::shared().queue(engine::TouchDispatcher::Phase::Ended, kFingerId, m_at);
}

}  // namespace host
