/*
 * Moves a progress timer's percentage along a straight line between two values. Starting an action
 * looks up the timer, update() writes the interpolated percentage to it, and stop() forgets it.
 * With any other kind of node the pointer stays null and the updates do nothing.
 */
#include "engine/time/ActionProgress.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/scene/ProgressTimer.h"

namespace engine {

namespace {

ProgressTimer* progressTimerOf(Node* target, const char* what) {
    auto* timer = dynamic_cast<ProgressTimer*>(target);
    if (!timer) log("%s: the target is not a progress timer; nothing changes", what);
    return timer;
}

// Returns `to` itself from t = 1 on, so rounding cannot leave the end value slightly off, and
// treats a negative t as 0. From 20 to 80, t = 0.25 gives 35.
float between(float from, float to, float t) {
    return t >= 1.0f ? to : from + (to - from) * std::max(0.0f, t);
}

}  // namespace

ProgressTo* ProgressTo::create(float duration, float percent) {
    return createWithInit<ProgressTo>(duration, percent);
}

bool ProgressTo::init(float duration, float percent) {
    m_to = percent;
    return initWithDuration(duration);
}

void ProgressTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    m_timer = progressTimerOf(target, "ProgressTo");
    m_from = m_timer ? m_timer->getPercentage() : 0.0f;
}

void ProgressTo::stop() {
    m_timer = nullptr;
    ActionInterval::stop();
}

void ProgressTo::update(float t) {
    if (m_timer) m_timer->setPercentage(between(m_from, m_to, t));
}

ProgressFromTo* ProgressFromTo::create(float duration, float fromPercent, float toPercent) {
    return createWithInit<ProgressFromTo>(duration, fromPercent, toPercent);
}

bool ProgressFromTo::init(float duration, float fromPercent, float toPercent) {
    m_from = fromPercent;
    m_to = toPercent;
    return initWithDuration(duration);
}

// Unlike ProgressTo, this leaves m_from as init() set it, so a restart begins from the same
// percentage again.
void ProgressFromTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    m_timer = progressTimerOf(target, "ProgressFromTo");
}

void ProgressFromTo::stop() {
    m_timer = nullptr;
    ActionInterval::stop();
}

void ProgressFromTo::update(float t) {
    if (m_timer) m_timer->setPercentage(between(m_from, m_to, t));
}

}  // namespace engine
