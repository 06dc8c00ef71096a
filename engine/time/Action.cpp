/*
 * Keeps the target and elapsed time of an action and turns time into calls of `update()`; a step
 * of an interval action goes through the virtual `isDone()` and `seek()`, so composites can
 * replace either.
 */
#include "engine/time/Action.h"

#include <algorithm>

namespace engine {

void Action::startWithTarget(Node* target) {
    m_target = target;
    m_originalTarget = target;
    ++m_generation;
}

void Action::stop() {
    m_target = nullptr;
    ++m_generation;
}

void FiniteTimeAction::seek(double time) {
    // Testing the duration first also keeps a zero length out of the division below.
    if (m_duration <= 0 || time + kTimeEpsilon >= m_duration) {
        update(1.0f);
        return;
    }
    update(static_cast<float>(std::clamp(time / m_duration, 0.0, 1.0)));
}

void ActionInterval::startWithTarget(Node* target) {
    Action::startWithTarget(target);
    m_elapsed = 0;
}

bool ActionInterval::initWithDuration(float d) {
    m_duration = std::max(0.0f, d);
    m_elapsed = 0;
    return true;
}

bool ActionInterval::isDone() const {
    return m_elapsed + kTimeEpsilon >= m_duration;
}

void ActionInterval::step(float dt) {
    m_elapsed += dt;
    // `kEnd` tells composites to finish their parts, whatever rounding is left in the elapsed
    // time.
    seek(isDone() ? kEnd : std::max(0.0, m_elapsed));
}

void ActionInstant::startWithTarget(Node* target) {
    Action::startWithTarget(target);
    m_done = false;
}

void ActionInstant::step(float dt) {
    m_done = true;
    update(1.0f);
}

}  // namespace engine
