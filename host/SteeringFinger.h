#pragma once

#include "engine/core/Geometry.h"

namespace host {

// Steers the battle's plane from held keys and sticks through the very touch steering a
// finger uses: a virtual finger goes down when a direction is held, moves every frame by
// the direction times the speed, and lifts when the direction is let go or steering stops.
// So the plane moves by the input's displacement and the battle's screen-edge rule holds.
// The finger is put down far outside the design screen, where no button can be under it.
class SteeringFinger {
public:
    static constexpr int kFingerId = -2;
    // Design units per second at full deflection: about a second across the screen.
    static constexpr float kSpeed = 540;
    // With the slow-focus key held, for threading between bullets.
    static constexpr float kSlowSpeed = 180;

    // One frame of `dt` seconds. `direction` has x to the right and y up; a length above 1
    // counts as 1. The finger lifts when `steer` is false or the direction is zero.
    void frame(engine::Point direction, bool slow, bool steer, float dt);
    // Lifts the finger if it is down.
    void lift();
    bool isDown() const { return m_down; }

private:
    bool m_down = false;
    engine::Point m_at;
};

}  // namespace host
