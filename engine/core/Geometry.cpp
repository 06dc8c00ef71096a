/*
 * Holds the rectangle union and the affine transform operations that combine, invert or map
 * rectangles. They are pure functions returning new values.
 */
#include "engine/core/Geometry.h"

#include <algorithm>

namespace engine {

// An empty rectangle still counts as a point: a union with Rect{} stretches the result to include
// (0, 0).
Rect Rect::unionWith(const Rect& r) const {
    float minX = std::min(getMinX(), r.getMinX());
    float minY = std::min(getMinY(), r.getMinY());
    float maxX = std::max(getMaxX(), r.getMaxX());
    float maxY = std::max(getMaxY(), r.getMaxY());
    return {minX, minY, maxX - minX, maxY - minY};
}

Rect AffineTransform::apply(const Rect& r) const {
    // All four corners are needed, since under rotation or shear any of them can become an
    // extreme.
    Point p0 = apply(Point{r.getMinX(), r.getMinY()});
    Point p1 = apply(Point{r.getMaxX(), r.getMinY()});
    Point p2 = apply(Point{r.getMinX(), r.getMaxY()});
    Point p3 = apply(Point{r.getMaxX(), r.getMaxY()});
    float minX = std::min({p0.x, p1.x, p2.x, p3.x});
    float maxX = std::max({p0.x, p1.x, p2.x, p3.x});
    float minY = std::min({p0.y, p1.y, p2.y, p3.y});
    float maxY = std::max({p0.y, p1.y, p2.y, p3.y});
    return {minX, minY, maxX - minX, maxY - minY};
}

// Order matters: translation(10, 0).concat(scale by 2) maps x = 1 to 12, while the reverse order
// gives 22.
AffineTransform AffineTransform::concat(const AffineTransform& f) const {
    return {a * f.a + c * f.b, b * f.a + d * f.b,        a * f.c + c * f.d,
            b * f.c + d * f.d, a * f.tx + c * f.ty + tx, b * f.tx + d * f.ty + ty};
}

AffineTransform AffineTransform::inverted() const {
    float det = a * d - b * c;
    // A singular transform has no inverse, so identity is returned and callers get no failure
    // signal. With a = d = 2 and tx = 6, det is 4 and the inverse has a = 0.5 and tx = -3.
    if (det == 0) return identity();
    float inv = 1.0f / det;
    return {d * inv, -b * inv, -c * inv, a * inv, (c * ty - d * tx) * inv, (b * tx - a * ty) * inv};
}

}  // namespace engine
