#pragma once

#include <vector>

#include "engine/core/Geometry.h"
#include "engine/time/Action.h"

namespace engine {

// Moves along curves. Durations in seconds, points in design units; every create()
// returns an autoreleased action.

// A cubic Bézier segment from the start position: two control points and the end.
struct BezierConfig {
    Point controlPoint1;
    Point controlPoint2;
    Point endPosition;
};

// Follows a Bézier whose points are relative to the position at the start. Adds up with
// other moves like MoveBy.
class BezierBy : public ActionInterval {
public:
    static BezierBy* create(float duration, const BezierConfig& config);
    bool init(float duration, const BezierConfig& config);
    void startWithTarget(Node* target) override;
    void update(float t) override;

protected:
    BezierConfig m_config;  // relative to m_start
    Point m_start;
    Point m_previous;
};

// Follows a Bézier given in the parent's space, ending exactly at its end point.
class BezierTo : public BezierBy {
public:
    static BezierTo* create(float duration, const BezierConfig& config);
    bool init(float duration, const BezierConfig& config);
    void startWithTarget(Node* target) override;
    void update(float t) override;

private:
    BezierConfig m_absolute;
};

// Moves through `points` along a cardinal spline, spending equal time between
// consecutive points. `tension` 0 gives the loosest curve, 1 straight lines between the
// points; CatmullRom uses 0.5. Fewer than two points: the node stays (one point: it is placed
// there at the end).
class CardinalSplineTo : public ActionInterval {
public:
    static CardinalSplineTo* create(float duration, const std::vector<Point>& points,
                                    float tension);
    bool init(float duration, const std::vector<Point>& points, float tension);
    void update(float t) override;

    const std::vector<Point>& getPoints() const { return m_points; }

    // The spline through p1..p2 (p0 and p3 shape it) at `t` in 0..1.
    static Point splineAt(const Point& p0, const Point& p1, const Point& p2, const Point& p3,
                          float tension, float t);

protected:
    // Position for progress `t`; points are read relative to `origin`.
    Point positionAt(float t, const Point& origin) const;
    // Moves the node to `p`; the By variant adds up with other moves.
    virtual void applyPosition(const Point& p);

    std::vector<Point> m_points;
    float m_tension = 0;
};

// As CardinalSplineTo, with points relative to the position at the start.
class CardinalSplineBy : public CardinalSplineTo {
public:
    static CardinalSplineBy* create(float duration, const std::vector<Point>& points,
                                    float tension);
    void startWithTarget(Node* target) override;
    void update(float t) override;

protected:
    void applyPosition(const Point& p) override;

private:
    Point m_start;
    Point m_previous;
};

// Catmull-Rom splines: cardinal splines with tension 0.5.
class CatmullRomTo : public CardinalSplineTo {
public:
    static CatmullRomTo* create(float duration, const std::vector<Point>& points);
};

class CatmullRomBy : public CardinalSplineBy {
public:
    static CatmullRomBy* create(float duration, const std::vector<Point>& points);
};

}  // namespace engine
