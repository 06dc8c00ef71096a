/*
 * Moves a point along a line one unit step at a time, keeping the leftover minor-axis distance in
 * err. Setting either end recomputes the deltas that step reads, so both points must be set before
 * move.
 */
#include "Classes/SpriteUnit/Bresenham.h"

void Bresenham::setStartPoint(const engine::Point& p) {
    startPoint = p;
    currPoint = p;
    setLength();
}

void Bresenham::setEndPoint(const engine::Point& p) {
    endPoint = p;
    // Deltas must start from the walker's present place, or re-aiming midway would give the wrong
    // slope.
    startPoint = currPoint;
    setLength();
}

void Bresenham::setLength() {
    dx = endPoint.x - startPoint.x;
    dy = endPoint.y - startPoint.y;
}

float Bresenham::abs(float v) {
    return v < 0 ? -v : v;
}

void Bresenham::move(float n) {
    // move(2.5) takes three steps, for i = 0, 1 and 2.
    for (int i = 0; static_cast<float>(i) < n; ++i) step();
}

void Bresenham::step() {
    // A zero delta steps the way the other one does (positive when both are zero).
    const float sx = dx > 0 || (dx == 0 && dy >= 0) ? 1.0f : -1.0f;
    const float sy = dy > 0 || (dy == 0 && dx >= 0) ? 1.0f : -1.0f;
    const float ax = abs(dx), ay = abs(dy);
    // With dx 4, dy 2 and err 0, the first step gives (1,0) and err 2, not above 2; the second
    // gives err 4, so y moves too: (2,1), err 0.
    if (ax > ay) {
        currPoint.x += sx;
        err += ay;
        if (err > ax / 2) {
            currPoint.y += sy;
            err -= ax;
        }
    } else {
        currPoint.y += sy;
        err += ax;
        if (err > ay / 2) {
            currPoint.x += sx;
            err -= ay;
        }
    }
}
