/*
 * Moves a node along Bézier or spline curves by turning progress into a point and writing it as
 * the position. The By actions keep m_start as the curve's origin and m_previous as the position
 * they last wrote, and they shift the origin when something else has moved the node. The To
 * actions write absolute positions and override such moves. Starting must come before updating,
 * because the start captures the node position that the Bézier and By curves are measured from.
 */
#include "engine/time/ActionCurves.h"

#include <algorithm>
#include <cmath>

#include "engine/scene/Node.h"

namespace engine {

namespace {

// The four weights sum to 1. At t 0.5 they are 1/8, 3/8, 3/8 and 1/8, so the inner points only
// pull on the curve while a and d are reached at t 0 and 1.
float bezierAt(float a, float b, float c, float d, float t) {
    const float u = 1.0f - t;
    return u * u * u * a + 3.0f * t * u * u * b + 3.0f * t * t * u * c + t * t * t * d;
}

// The first point is fixed at zero, so the result is an offset from the start and not a position.
Point bezierPoint(const BezierConfig& c, float t) {
    return {bezierAt(0, c.controlPoint1.x, c.controlPoint2.x, c.endPosition.x, t),
            bezierAt(0, c.controlPoint1.y, c.controlPoint2.y, c.endPosition.y, t)};
}

}  // namespace

BezierBy* BezierBy::create(float duration, const BezierConfig& config) {
    return createWithInit<BezierBy>(duration, config);
}

bool BezierBy::init(float duration, const BezierConfig& config) {
    m_config = config;
    return initWithDuration(duration);
}

void BezierBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    // Equal values make the first update see no outside movement.
    m_start = m_previous = target->getPosition();
}

void BezierBy::update(float t) {
    if (!m_target) return;
    m_start += m_target->getPosition() - m_previous;
    // At exactly 1 the end point is used directly, free of rounding. Eased progress beyond 1 still
    // goes through the polynomial and runs past the end.
    m_previous = m_start + (t == 1.0f ? m_config.endPosition : bezierPoint(m_config, t));
    m_target->setPosition(m_previous);
}

BezierTo* BezierTo::create(float duration, const BezierConfig& config) {
    return createWithInit<BezierTo>(duration, config);
}

bool BezierTo::init(float duration, const BezierConfig& config) {
    m_absolute = config;
    return BezierBy::init(duration, config);
}

void BezierTo::startWithTarget(Node* target) {
    BezierBy::startWithTarget(target);
    // m_start was set by the base call just above. Deriving m_config from the untouched m_absolute
    // lets the action start again elsewhere without subtracting an origin twice.
    m_config.controlPoint1 = m_absolute.controlPoint1 - m_start;
    m_config.controlPoint2 = m_absolute.controlPoint2 - m_start;
    m_config.endPosition = m_absolute.endPosition - m_start;
}

void BezierTo::update(float t) {
    if (!m_target) return;
    const Point p = t == 1.0f ? m_absolute.endPosition : m_start + bezierPoint(m_config, t);
    m_target->setPosition(p);
}

CardinalSplineTo* CardinalSplineTo::create(float duration, const std::vector<Point>& points,
                                           float tension) {
    return createWithInit<CardinalSplineTo>(duration, points, tension);
}

bool CardinalSplineTo::init(float duration, const std::vector<Point>& points, float tension) {
    m_points = points;
    m_tension = tension;
    return initWithDuration(duration);
}

// At t 0 the weights leave just p1 and at t 1 just p2, so neighbouring segments join. Tension 1
// makes s zero, which removes p0 and p3 and leaves a straight line.
Point CardinalSplineTo::splineAt(const Point& p0, const Point& p1, const Point& p2, const Point& p3,
                                 float tension, float t) {
    const float t2 = t * t;
    const float t3 = t2 * t;
    const float s = (1.0f - tension) / 2.0f;
    const float b1 = s * (-t3 + 2.0f * t2 - t);
    const float b2 = s * (-t3 + t2) + (2.0f * t3 - 3.0f * t2 + 1.0f);
    const float b3 = s * (t3 - 2.0f * t2 + t) + (-2.0f * t3 + 3.0f * t2);
    const float b4 = s * (t3 - t2);
    return p0 * b1 + p1 * b2 + p2 * b3 + p3 * b4;
}

Point CardinalSplineTo::positionAt(float t, const Point& origin) const {
    const std::size_t n = m_points.size();
    // Needs at least two points, or the unsigned subtractions here and below wrap. Both update
    // methods handle shorter lists first.
    const std::size_t last = n - 1;
    if (t >= 1.0f) return origin + m_points[last];
    t = std::max(t, 0.0f);
    const float segments = static_cast<float>(last);
    // With five points and t 0.6, t * segments is 2.4, giving index 2 and local 0.4. The min keeps
    // the index on the last segment if rounding reaches the end.
    const auto index =
        std::min(static_cast<std::size_t>(t * segments), last - 1);  // segment p1 -> p2
    const float local = t * segments - static_cast<float>(index);
    auto at = [&](std::ptrdiff_t i) {
        // Clamping repeats the first or last point where a neighbour is missing, as for i - 1 in
        // the first segment.
        return m_points[static_cast<std::size_t>(
            std::clamp<std::ptrdiff_t>(i, 0, static_cast<std::ptrdiff_t>(last)))];
    };
    const auto i = static_cast<std::ptrdiff_t>(index);
    return origin + splineAt(at(i - 1), at(i), at(i + 1), at(i + 2), m_tension, local);
}

void CardinalSplineTo::applyPosition(const Point& p) {
    m_target->setPosition(p);
}

void CardinalSplineTo::update(float t) {
    if (!m_target || m_points.empty()) return;
    if (m_points.size() == 1) {
        if (t >= 1.0f) applyPosition(m_points[0]);
        return;
    }
    applyPosition(positionAt(t, Point{}));
}

CardinalSplineBy* CardinalSplineBy::create(float duration, const std::vector<Point>& points,
                                           float tension) {
    return createWithInit<CardinalSplineBy>(duration, points, tension);
}

void CardinalSplineBy::startWithTarget(Node* target) {
    CardinalSplineTo::startWithTarget(target);
    m_start = m_previous = target->getPosition();
}

void CardinalSplineBy::applyPosition(const Point& p) {
    // Recording what is written lets the next update tell its own move from one made elsewhere.
    m_previous = p;
    m_target->setPosition(p);
}

void CardinalSplineBy::update(float t) {
    if (!m_target || m_points.empty()) return;
    // Must run before m_previous is overwritten, or the outside movement would be lost.
    m_start += m_target->getPosition() - m_previous;
    if (m_points.size() == 1) {
        if (t >= 1.0f) applyPosition(m_start + m_points[0]);
        return;
    }
    applyPosition(positionAt(t, m_start));
}

CatmullRomTo* CatmullRomTo::create(float duration, const std::vector<Point>& points) {
    return createWithInit<CatmullRomTo>(duration, points, 0.5f);
}

CatmullRomBy* CatmullRomBy::create(float duration, const std::vector<Point>& points) {
    return createWithInit<CatmullRomBy>(duration, points, 0.5f);
}

}  // namespace engine
