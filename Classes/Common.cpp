/*
 * Provides stateless geometry, angle and text helpers, along with random numbers, dates and saved
 * integers, which do rest on shared state. The overlap tests build on the distance functions and
 * on boxPoints. Both random functions draw from the process-wide lrand48 sequence, so each draw
 * shifts what later callers get. The date functions go through localNow, which asks the
 * replaceable clock, or the system time when none is set.
 */
#include "Classes/Common.h"

#include <climits>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <numbers>

#include "engine/core/String.h"
#include "engine/platform/KeyValueStore.h"
#include "engine/scene/Node.h"

using engine::Point;
using engine::Rect;

namespace {

Common::Clock g_clock;

// The four corners of `box` turned by `angle` (radians, counter-clockwise) about its centre.
void boxPoints(const Rect& box, float angle, Point out[4]) {
    Point centre(box.origin.x + box.size.width / 2, box.origin.y + box.size.height / 2);
    float hw = box.size.width / 2;
    float hh = box.size.height / 2;
    // At angle 0 these are upper right, upper left, lower right and lower left, which is not the
    // order round the outline. That is enough for projections, where order does not count, but not
    // for walking the edges.
    const Point offsets[4] = {{hw, hh}, {-hw, hh}, {hw, -hh}, {-hw, -hh}};
    float c = std::cos(angle);
    float s = std::sin(angle);
    for (int i = 0; i < 4; ++i) {
        const Point& o = offsets[i];
        // Plain rotation of the offset: at a quarter turn (hw, hh) becomes (-hh, hw).
        out[i] = Point(centre.x + o.x * c - o.y * s, centre.y + o.x * s + o.y * c);
    }
}

}  // namespace

float Common::DistanceBetweenTwoPoints(float x1, float y1, float x2, float y2) {
    float dx = x2 - x1;
    float dy = y2 - y1;
    return static_cast<float>(std::sqrt(static_cast<double>(dx * dx + dy * dy)));
}

float Common::DistanceFromPointToLine(float x0, float y0, float x1, float y1, float x2, float y2) {
    // Coefficients of the line as a*x + b*y + c = 0. For the line through (0, 0) and (0, 2) they
    // are 2, 0 and 0, so the point (3, 5) gives |2 * 3| / 2 = 3.
    float a = y2 - y1;
    float b = x1 - x2;
    float c = x2 * y1 - x1 * y2;
    double length = std::sqrt(static_cast<double>(a * a + b * b));
    return static_cast<float>(std::fabs(a * x0 + b * y0 + c) / length);
}

float Common::getDistance(const Point& a, const Point& b) {
    return DistanceBetweenTwoPoints(a.x, a.y, b.x, b.y);
}

float Common::getDistance(const engine::Node* a, const engine::Node* b) {
    if (!a || !b) return 0;
    return getDistance(a->getPosition(), b->getPosition());
}

bool Common::rangeCheck(const Point& a, const Point& b, float r) {
    return r > getDistance(a, b);
}

bool Common::IsCircleIntersectRectangle(const Point& p, float r, const Rect& box) {
    float x = box.origin.x;
    float y = box.origin.y;
    float w = box.size.width;
    float h = box.size.height;
    Point c(x + w / 2, y + h / 2);
    float hw = DistanceBetweenTwoPoints(c.x, c.y, x + w, c.y);
    float hh = DistanceBetweenTwoPoints(c.x, c.y, c.x, y + h);
    // The distance to each centre line is the absolute offset from the box's centre, so one corner
    // can stand for all four. A box without width or height would make the two points of a line
    // coincide and the division fail.
    float dx = DistanceFromPointToLine(p.x, p.y, c.x, c.y, c.x, y + h);
    float dy = DistanceFromPointToLine(p.x, p.y, c.x, c.y, x + w, c.y);
    if (dx > hw + r || dy > hh + r) return false;
    // Within the width or the height of the box, the test above has already settled it. What
    // remains is the corner region: for a 10 x 10 box and a radius of 5, offsets of 8 and 9 leave
    // 3 and 4 to the corner, and 9 + 16 <= 25 counts as touching.
    if (dx <= hw || dy <= hh) return true;
    float cx = dx - hw;
    float cy = dy - hh;
    return cx * cx + cy * cy <= r * r;
}

bool Common::IsCircleIntersectRectangle(const Point& p, float r, const Rect& box, float) {
    return IsCircleIntersectRectangle(p, r, box);
}

bool Common::IsRectIntersectRect(const Rect& boxA, float a, const Rect& boxB, float b) {
    // Testing only some edges and the diagonals against each other misses boxes that
    // overlap without those segments crossing (one inside the other, or offset corners), so
    // the boxes are compared on their own axes instead.
    Point pa[4];
    Point pb[4];
    boxPoints(boxA, a, pa);
    boxPoints(boxB, b, pb);
    // Opposite edges share a direction, so two axes per box cover all its edges.
    const Point axes[4] = {Point(std::cos(a), std::sin(a)), Point(-std::sin(a), std::cos(a)),
                           Point(std::cos(b), std::sin(b)), Point(-std::sin(b), std::cos(b))};
    for (const Point& axis : axes) {
        float minA = pa[0].dot(axis), maxA = minA;
        float minB = pb[0].dot(axis), maxB = minB;
        for (int i = 1; i < 4; ++i) {
            minA = std::min(minA, pa[i].dot(axis));
            maxA = std::max(maxA, pa[i].dot(axis));
            minB = std::min(minB, pb[i].dot(axis));
            maxB = std::max(maxB, pb[i].dot(axis));
        }
        // The comparison is strict so that touching counts: spans 0 to 2 and 2 to 4 do not
        // separate the boxes. One axis with a gap is proof enough to stop.
        if (maxA < minB || maxB < minA) return false;
    }
    return true;
}

float Common::degreeToRadian(float degrees) {
    return static_cast<float>(degrees * (std::numbers::pi / 180));
}

float Common::radianToDegree(float radians) {
    return static_cast<float>(radians * (180 / std::numbers::pi));
}

Point Common::getTargetPoint(const Point& p, float angle, float distance) {
    float theta = degreeToRadian(angle);
    // Sine goes with x and cosine with y because the angle starts at +y: from (0, 0), angle 90 and
    // distance 10 lead to about (10, 0).
    return Point(p.x + distance * std::sin(theta), p.y + distance * std::cos(theta));
}

float Common::getAngle(const Point& a, const Point& b) {
    // The result lies between -360 and 0. With a directly to the right of b it is -180, with a
    // directly above b it is -270, and for equal points it is -180.
    return -(radianToDegree(std::atan2(a.y - b.y, a.x - b.x)) + 180);
}

int Common::random(int a, int span) {
    // Equal arguments return the value itself, so random(5, 5) is 5 while random(5, 3) gives 5 to
    // 7. Neither early return draws a number, so the sequence does not advance, and the second
    // keeps the modulo from dividing by zero.
    if (a == span) return a;
    if (span <= 0) return a;
    return a + static_cast<int>(lrand48() % span);
}

float Common::random(float a, float span) {
    // The divisor 2147483648 is 2^31, one more than the largest value lrand48 returns, so the
    // factor stays below 1 before rounding.
    float value = a + static_cast<float>(lrand48()) * (1.0f / 2147483648.0f) * span;
    // The largest draws round up to 2^31 in float; keep the result inside [a, a + span).
    if (span > 0 && value >= a + span) value = std::nextafter(a + span, a);
    return value;
}

void Common::setClock(Clock clock) {
    g_clock = std::move(clock);
}

std::tm Common::localNow(long offsetSeconds) {
    std::time_t now = g_clock ? g_clock() : std::time(nullptr);
    now -= offsetSeconds;
    std::tm out{};
    // Filling a struct of our own keeps the result valid after later calls, unlike localtime's
    // shared buffer.
    localtime_r(&now, &out);
    return out;
}

int Common::getYear() {
    return localNow(0).tm_year + 1900;
}

int Common::getMonth() {
    return localNow(0).tm_mon + 1;
}

int Common::getDay() {
    return localNow(0).tm_mday;
}

std::tm Common::getYesterday() {
    return localNow(86400);
}

int Common::getSaveData(const std::string& key, int fallback) {
    return engine::KeyValueStore::shared().getIntegerForKey(key, fallback);
}

void Common::setSaveData(const std::string& key, int value) {
    auto& store = engine::KeyValueStore::shared();
    store.setIntegerForKey(key, value);
    store.flush();
}

const char* int2str(int n) {
    return engine::String::createWithFormat("%d", n)->getCString();
}

int textToInt(const std::string& text) {
    // Where long is wider than int, "3000000000" arrives here whole and is cut to INT_MAX below;
    // where it is not, strtol has already stopped at the limit.
    long value = std::strtol(text.c_str(), nullptr, 10);
    if (value > INT_MAX) return INT_MAX;
    if (value < INT_MIN) return INT_MIN;
    return static_cast<int>(value);
}

void parse(const std::string& text, const char* delimiter, std::vector<std::string>& out) {
    std::size_t step = delimiter ? std::strlen(delimiter) : 0;
    // An empty delimiter would be found at position 0 every time and the loop would never end, so
    // the whole text becomes one field.
    if (step == 0) {
        out.push_back(text);
        return;
    }
    std::string rest = text;
    std::size_t k = rest.find(delimiter);
    while (k != std::string::npos) {
        out.push_back(rest.substr(0, k));
        // Drops the field and the full delimiter, however long: "a--b" split at "--" pushes "a"
        // and leaves "b" for the push after the loop.
        rest = rest.substr(k + step);
        k = rest.find(delimiter);
    }
    out.push_back(rest);
}
