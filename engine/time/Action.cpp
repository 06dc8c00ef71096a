#include "engine/time/Action.h"

#include <algorithm>

namespace engine {

namespace {
constexpr double kEpsilon = 1e-6;
}

void Action::startWithTarget(Node* target) {
    m_target = target;
    m_originalTarget = target;
}

void Action::stop() {
    m_target = nullptr;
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
    return m_elapsed + kEpsilon >= m_duration;
}

double ActionInterval::overshoot() const {
    return std::max(0.0, m_elapsed - m_duration);
}

void ActionInterval::step(float dt) {
    m_elapsed += dt;
    float t =
        m_duration <= 0 ? 1.0f : static_cast<float>(std::min(1.0, m_elapsed / m_duration + 0.0));
    if (m_elapsed + kEpsilon >= m_duration) t = 1.0f;
    update(std::max(0.0f, t));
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
