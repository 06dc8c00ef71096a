/*
 * Animates a node's position, scale, rotation, opacity, colour and visibility over time. Starting
 * records the node's current value, and update computes the new value from that record and the
 * progress instead of adding small steps, so the frame rate does not affect the result. MoveBy and
 * the jumps also track outside movement and add to it, while the other actions overwrite such
 * changes. Starting again records afresh, which lets one action be reused from a new state.
 */
#include "engine/time/ActionIntervals.h"

#include <algorithm>
#include <cmath>

#include "engine/scene/Node.h"

namespace engine {

namespace {

// The target is an int because TintBy may aim outside a byte. From 250 towards 300, t 0.5 gives
// 275, which is clamped to 255 instead of wrapping. Rounding to nearest turns 127.5 into 128.
std::uint8_t lerpByte(std::uint8_t from, int to, float t) {
    const float v = static_cast<float>(from) + (static_cast<float>(to) - from) * t;
    return static_cast<std::uint8_t>(std::clamp(std::lround(v), 0L, 255L));
}

}  // namespace

DelayTime* DelayTime::create(float duration) {
    return createWithInit<DelayTime>(duration);
}

MoveBy* MoveBy::create(float duration, const Point& delta) {
    return createWithInit<MoveBy>(duration, delta);
}

bool MoveBy::init(float duration, const Point& delta) {
    m_delta = delta;
    return initWithDuration(duration);
}

void MoveBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    // Both begin at the same point, so the first update finds no outside movement.
    m_start = m_previous = target->getPosition();
}

void MoveBy::update(float t) {
    if (!m_target) return;
    // Whatever moved the node since our last update moves our path along with it.
    m_start += m_target->getPosition() - m_previous;
    // With start 0 and delta 100, t 0.5 writes 50. If another action then pushes the node to 60,
    // m_start becomes 10 and the move ends at 110.
    m_previous = t == 1.0f ? m_start + m_delta : m_start + m_delta * t;
    m_target->setPosition(m_previous);
}

MoveTo* MoveTo::create(float duration, const Point& position) {
    return createWithInit<MoveTo>(duration, position);
}

bool MoveTo::init(float duration, const Point& position) {
    m_end = position;
    return initWithDuration(duration);
}

void MoveTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    m_start = target->getPosition();
}

void MoveTo::update(float t) {
    if (!m_target) return;
    // The fixed start and end pull the node back onto its line whatever else moved it. The exact
    // end value avoids rounding in the interpolation.
    m_target->setPosition(t == 1.0f ? m_end : m_start.lerp(m_end, t));
}

JumpBy* JumpBy::create(float duration, const Point& delta, float height, int jumps) {
    return createWithInit<JumpBy>(duration, delta, height, jumps);
}

bool JumpBy::init(float duration, const Point& delta, float height, int jumps) {
    m_delta = delta;
    m_height = height;
    // Zero jumps would leave hop at 0 and flatten the arc into a plain slide, so at least one is
    // made.
    m_jumps = std::max(1, jumps);
    return initWithDuration(duration);
}

void JumpBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    m_start = m_previous = target->getPosition();
}

void JumpBy::update(float t) {
    if (!m_target) return;
    // Done before either branch, so that the landing also includes movement from elsewhere.
    m_start += m_target->getPosition() - m_previous;
    if (t == 1.0f) {
        m_previous = m_start + m_delta;
    } else {
        // The fraction of the current jump. With 3 jumps, t 0.5 gives 1.5 and so hop 0.5, where 4
        // * hop * (1 - hop) peaks at 1: full height plus half of the vertical delta.
        const float hop = std::fmod(t * static_cast<float>(m_jumps), 1.0f);
        const float y = m_height * 4.0f * hop * (1.0f - hop) + m_delta.y * t;
        m_previous = m_start + Point{m_delta.x * t, y};
    }
    m_target->setPosition(m_previous);
}

JumpTo* JumpTo::create(float duration, const Point& position, float height, int jumps) {
    return createWithInit<JumpTo>(duration, position, height, jumps);
}

bool JumpTo::init(float duration, const Point& position, float height, int jumps) {
    m_end = position;
    // The offset is unknown until the node's position is read at the start, so a zero stands in
    // for now.
    return JumpBy::init(duration, Point{}, height, jumps);
}

void JumpTo::startWithTarget(Node* target) {
    JumpBy::startWithTarget(target);
    // Worked out from m_end at each start, so a repeated jump aims at the same point from wherever
    // the node is. Movement from elsewhere during the jump still shifts the landing, as
    // JumpBy::update adds it.
    m_delta = m_end - target->getPosition();
}

ScaleTo* ScaleTo::create(float duration, float scale) {
    return createWithInit<ScaleTo>(duration, scale, scale);
}

ScaleTo* ScaleTo::create(float duration, float scaleX, float scaleY) {
    return createWithInit<ScaleTo>(duration, scaleX, scaleY);
}

bool ScaleTo::init(float duration, float scaleX, float scaleY) {
    // The arguments are kept apart from the end values because ScaleBy replaces the end values at
    // each start and needs the original factors again.
    m_argX = m_endX = scaleX;
    m_argY = m_endY = scaleY;
    return initWithDuration(duration);
}

void ScaleTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    m_startX = target->getScaleX();
    m_startY = target->getScaleY();
}

void ScaleTo::update(float t) {
    if (!m_target) return;
    // Exact end values at 1. Other progress, including an overshoot such as 1.1, is interpolated
    // or extrapolated below.
    if (t == 1.0f) {
        m_target->setScaleX(m_endX);
        m_target->setScaleY(m_endY);
        return;
    }
    m_target->setScaleX(m_startX + (m_endX - m_startX) * t);
    m_target->setScaleY(m_startY + (m_endY - m_startY) * t);
}

ScaleBy* ScaleBy::create(float duration, float factor) {
    return createWithInit<ScaleBy>(duration, factor, factor);
}

ScaleBy* ScaleBy::create(float duration, float factorX, float factorY) {
    return createWithInit<ScaleBy>(duration, factorX, factorY);
}

void ScaleBy::startWithTarget(Node* target) {
    ScaleTo::startWithTarget(target);
    // Relies on the start scale read by the base call. A factor of 2 from scale 1.5 ends at 3, and
    // a second run from there ends at 6.
    m_endX = m_startX * m_argX;
    m_endY = m_startY * m_argY;
}

RotateTo* RotateTo::create(float duration, float degrees) {
    return createWithInit<RotateTo>(duration, degrees);
}

bool RotateTo::init(float duration, float degrees) {
    m_end = degrees;
    return initWithDuration(duration);
}

void RotateTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    m_start = target->getRotation();
    // Difference in (-180, 180]: the shorter way round.
    float diff = std::remainder(m_end - m_start, 360.0f);
    // The remainder can be -180 as well as 180. Mapping it to 180 makes a half turn go the
    // positive way in either case. From 350 to 10 the remainder is 20, not -340.
    if (diff <= -180.0f) diff += 360.0f;
    m_diff = diff;
}

void RotateTo::update(float t) {
    if (!m_target) return;
    // Going from 350 to 10 passes through values up to 370, then the last step writes the
    // requested 10.
    m_target->setRotation(t == 1.0f ? m_end : m_start + m_diff * t);
}

RotateBy* RotateBy::create(float duration, float degrees) {
    return createWithInit<RotateBy>(duration, degrees);
}

bool RotateBy::init(float duration, float degrees) {
    m_angle = degrees;
    return initWithDuration(duration);
}

void RotateBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    m_start = target->getRotation();
}

void RotateBy::update(float t) {
    // The angle is not reduced, so 720 makes two full turns. No special case is made for the end.
    if (m_target) m_target->setRotation(m_start + m_angle * t);
}

FadeTo* FadeTo::create(float duration, std::uint8_t opacity) {
    return createWithInit<FadeTo>(duration, opacity);
}

bool FadeTo::init(float duration, std::uint8_t opacity) {
    m_to = opacity;
    return initWithDuration(duration);
}

void FadeTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    // The fade begins at the current opacity, so FadeIn on a half-transparent node continues from
    // there and does not drop to 0 first.
    m_from = target->getOpacity();
}

void FadeTo::update(float t) {
    // Progress is clamped so an overshooting ease cannot pass the target: from 100 to 200,
    // progress 1.1 would otherwise give 210.
    if (m_target) m_target->setOpacity(lerpByte(m_from, m_to, std::clamp(t, 0.0f, 1.0f)));
}

FadeIn* FadeIn::create(float duration) {
    // The braces give the argument the byte type that FadeTo::init takes, where a bare 255 would
    // be deduced as an int.
    return createWithInit<FadeIn>(duration, std::uint8_t{255});
}

FadeOut* FadeOut::create(float duration) {
    return createWithInit<FadeOut>(duration, std::uint8_t{0});
}

TintTo* TintTo::create(float duration, const Color3B& color) {
    return createWithInit<TintTo>(duration, color);
}

TintTo* TintTo::create(float duration, std::uint8_t r, std::uint8_t g, std::uint8_t b) {
    return createWithInit<TintTo>(duration, Color3B{r, g, b});
}

bool TintTo::init(float duration, const Color3B& color) {
    m_to = color;
    return initWithDuration(duration);
}

void TintTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    m_from = target->getColor();
}

void TintTo::update(float t) {
    if (!m_target) return;
    // One clamp serves all three channels and keeps an overshooting ease from going past either
    // colour.
    t = std::clamp(t, 0.0f, 1.0f);
    m_target->setColor({lerpByte(m_from.r, m_to.r, t), lerpByte(m_from.g, m_to.g, t),
                        lerpByte(m_from.b, m_to.b, t)});
}

TintBy* TintBy::create(float duration, int deltaR, int deltaG, int deltaB) {
    return createWithInit<TintBy>(duration, deltaR, deltaG, deltaB);
}

// The deltas are signed, so a channel can be darkened as well as brightened.
bool TintBy::init(float duration, int deltaR, int deltaG, int deltaB) {
    m_dr = deltaR;
    m_dg = deltaG;
    m_db = deltaB;
    return initWithDuration(duration);
}

void TintBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    m_from = target->getColor();
}

void TintBy::update(float t) {
    if (!m_target) return;
    t = std::clamp(t, 0.0f, 1.0f);
    // The sums are ints and do not wrap. A channel at 200 with delta 100 aims at 300, so it
    // reaches 255 a little past the middle and stays there.
    m_target->setColor({lerpByte(m_from.r, m_from.r + m_dr, t),
                        lerpByte(m_from.g, m_from.g + m_dg, t),
                        lerpByte(m_from.b, m_from.b + m_db, t)});
}

Blink* Blink::create(float duration, unsigned int times) {
    return createWithInit<Blink>(duration, times);
}

bool Blink::init(float duration, unsigned int times) {
    // At least one blink, since update divides by this count.
    m_times = std::max(1u, times);
    return initWithDuration(duration);
}

void Blink::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    // Must be read before the first update, which hides the node.
    m_originalVisible = target->isVisible();
}

void Blink::stop() {
    // Being stopped during a hidden half would otherwise leave the node invisible. This is done
    // before the base class stop, while m_target is still in use.
    if (m_target) m_target->setVisible(m_originalVisible);
    ActionInterval::stop();
}

void Blink::update(float t) {
    if (!m_target) return;
    // The end is handled apart because the remainder there is near 0, which would count as hidden.
    if (t >= 1.0f) {
        m_target->setVisible(m_originalVisible);
        return;
    }
    // A slice is one blink, hidden in its first half and shown in its second. With 2 blinks the
    // slice is 0.5, so the node is hidden up to 0.25 and visible from there to 0.5. A node that
    // began hidden is shown during those halves too, then hidden again at the end.
    const float slice = 1.0f / static_cast<float>(m_times);
    m_target->setVisible(std::fmod(std::max(t, 0.0f), slice) > slice * 0.5f);
}

}  // namespace engine
