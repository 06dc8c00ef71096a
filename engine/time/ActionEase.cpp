/*
 * Wraps an interval action and feeds it reshaped progress. Init retains the inner action and
 * copies its duration, starting and stopping are passed on to it, and update runs the progress
 * through the virtual ease curve before handing it over. The concrete classes differ in that curve
 * and its parameters. Init must have succeeded before the other calls, since they use m_inner
 * unchecked.
 */
#include "engine/time/ActionEase.h"

#include <cmath>
#include <numbers>

#include "engine/core/Log.h"

namespace engine {

namespace {

constexpr float kPi = std::numbers::pi_v<float>;
constexpr float kBackOvershoot = 1.70158f;

}  // namespace

ActionEase::~ActionEase() {
    safeRelease(m_inner);
}

bool ActionEase::init(ActionInterval* action) {
    if (!action) {
        log("ActionEase: no action to ease");
        return false;
    }
    assignRetained(m_inner, action);
    return initWithDuration(action->getDuration());
}

void ActionEase::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    m_inner->startWithTarget(target);
}

void ActionEase::stop() {
    // The inner action is stopped as well so that it can undo temporary state, as Blink does with
    // visibility. One without a target is left alone.
    if (m_inner->getTarget()) m_inner->stop();
    ActionInterval::stop();
}

void ActionEase::update(float t) {
    // The end bypasses the curve, because actions such as MoveTo compare progress with exactly 1
    // to land on their end value, and a curve's rounding could miss it.
    m_inner->update(t >= 1.0f ? 1.0f : ease(t));
}

bool EaseRateAction::init(ActionInterval* action, float rate) {
    m_rate = rate;
    return ActionEase::init(action);
}

EaseIn* EaseIn::create(ActionInterval* action, float rate) {
    return createWithInit<EaseIn>(action, rate);
}

// With rate 2, half the time gives a quarter of the way.
float EaseIn::ease(float t) const {
    return std::pow(t, m_rate);
}

EaseOut* EaseOut::create(ActionInterval* action, float rate) {
    return createWithInit<EaseOut>(action, rate);
}

// The inverse of EaseIn: with rate 2, a quarter of the time gives half the way.
float EaseOut::ease(float t) const {
    return std::pow(t, 1.0f / m_rate);
}

EaseInOut* EaseInOut::create(ActionInterval* action, float rate) {
    return createWithInit<EaseInOut>(action, rate);
}

float EaseInOut::ease(float t) const {
    // Doubling splits the curve into two mirrored halves meeting at 0.5. With rate 2, 0.25 maps to
    // 0.125 and 0.75 to 0.875.
    t *= 2.0f;
    if (t < 1.0f) return 0.5f * std::pow(t, m_rate);
    return 1.0f - 0.5f * std::pow(2.0f - t, m_rate);
}

EaseSineIn* EaseSineIn::create(ActionInterval* action) {
    return createWithInit<EaseSineIn>(action);
}

float EaseSineIn::ease(float t) const {
    return 1.0f - std::cos(t * kPi / 2.0f);
}

EaseSineOut* EaseSineOut::create(ActionInterval* action) {
    return createWithInit<EaseSineOut>(action);
}

float EaseSineOut::ease(float t) const {
    return std::sin(t * kPi / 2.0f);
}

EaseSineInOut* EaseSineInOut::create(ActionInterval* action) {
    return createWithInit<EaseSineInOut>(action);
}

float EaseSineInOut::ease(float t) const {
    return -0.5f * (std::cos(kPi * t) - 1.0f);
}

EaseExponentialIn* EaseExponentialIn::create(ActionInterval* action) {
    return createWithInit<EaseExponentialIn>(action);
}

float EaseExponentialIn::ease(float t) const {
    // The formula gives 1/1024 at 0, so zero is returned separately to avoid a small jump at the
    // start.
    return t <= 0.0f ? 0.0f : std::pow(2.0f, 10.0f * (t - 1.0f));
}

EaseExponentialOut* EaseExponentialOut::create(ActionInterval* action) {
    return createWithInit<EaseExponentialOut>(action);
}

float EaseExponentialOut::ease(float t) const {
    // The formula stops 1/1024 short at 1, hence the exact value.
    return t >= 1.0f ? 1.0f : 1.0f - std::pow(2.0f, -10.0f * t);
}

EaseBackIn* EaseBackIn::create(ActionInterval* action) {
    return createWithInit<EaseBackIn>(action);
}

// Negative until t is about 0.63, lowest near -0.1 at about 0.42.
float EaseBackIn::ease(float t) const {
    return t * t * ((kBackOvershoot + 1.0f) * t - kBackOvershoot);
}

EaseBackOut* EaseBackOut::create(ActionInterval* action) {
    return createWithInit<EaseBackOut>(action);
}

float EaseBackOut::ease(float t) const {
    // Shifting t to -1..0 makes this EaseBackIn mirrored: 1 minus its value at 1 - t.
    t -= 1.0f;
    return t * t * ((kBackOvershoot + 1.0f) * t + kBackOvershoot) + 1.0f;
}

EaseElasticOut* EaseElasticOut::create(ActionInterval* action, float period) {
    return createWithInit<EaseElasticOut>(action, period);
}

bool EaseElasticOut::init(ActionInterval* action, float period) {
    // The curve divides by the period, so zero or less falls back to the default.
    m_period = period > 0 ? period : 0.3f;
    return ActionEase::init(action);
}

float EaseElasticOut::ease(float t) const {
    if (t <= 0.0f || t >= 1.0f) return t <= 0.0f ? 0.0f : 1.0f;
    // A quarter-period shift makes the sine -1 at t 0, so the curve starts at 0. With period 0.3
    // it first crosses 1 at 0.075 and is about 1.35 at 0.15.
    const float s = m_period / 4.0f;
    return std::pow(2.0f, -10.0f * t) * std::sin((t - s) * 2.0f * kPi / m_period) + 1.0f;
}

EaseBounceOut* EaseBounceOut::create(ActionInterval* action) {
    return createWithInit<EaseBounceOut>(action);
}

float EaseBounceOut::ease(float t) const {
    // Equals 2.75 squared, so the first parabola reaches 1 at 1/2.75. The later ones dip to 0.75,
    // 0.9375 and 0.984375 and meet at 1.
    constexpr float kSteepness = 7.5625f;
    if (t < 1.0f / 2.75f) return kSteepness * t * t;
    if (t < 2.0f / 2.75f) {
        t -= 1.5f / 2.75f;
        return kSteepness * t * t + 0.75f;
    }
    if (t < 2.5f / 2.75f) {
        t -= 2.25f / 2.75f;
        return kSteepness * t * t + 0.9375f;
    }
    t -= 2.625f / 2.75f;
    return kSteepness * t * t + 0.984375f;
}

}  // namespace engine
