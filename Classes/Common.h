#pragma once

#include <ctime>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Geometry.h"

namespace engine {
class Node;
}

// Static helpers shared by the whole game: geometry and overlap tests for the battle's
// collision checks, angles, random numbers, the local date for the login streak and
// integer access to the key-value store.
//
// Angles are degrees unless stated; `getAngle` and `getTargetPoint` measure them clockwise
// from straight up (0 is +y, 90 is +x). Positions are design units, y up.
class Common {
public:
    static float DistanceBetweenTwoPoints(float x1, float y1, float x2, float y2);
    // Distance of (x0, y0) from the infinite line through (x1, y1) and (x2, y2); the two
    // points must differ.
    static float DistanceFromPointToLine(float x0, float y0, float x1, float y1, float x2,
                                         float y2);
    static float getDistance(const engine::Point& a, const engine::Point& b);
    // Distance between the nodes' positions (each in its parent's space); 0 for null.
    static float getDistance(const engine::Node* a, const engine::Node* b);
    // True when `r` is strictly greater than the distance of `a` and `b`.
    static bool rangeCheck(const engine::Point& a, const engine::Point& b, float r);

    // Circle against an axis-aligned box of positive width and height; touching counts.
    static bool IsCircleIntersectRectangle(const engine::Point& p, float r,
                                           const engine::Rect& box);
    // Same answer as the three-argument form: the box is treated as axis-aligned.
    static bool IsCircleIntersectRectangle(const engine::Point& p, float r, const engine::Rect& box,
                                           float angle);
    // Boxes turned about their own centres by `a` and `b` (radians, counter-clockwise).
    // True when they overlap or touch, including a box wholly inside the other (separating
    // axes: the boxes are apart exactly when one of their four edge directions separates
    // their projections).
    static bool IsRectIntersectRect(const engine::Rect& boxA, float a, const engine::Rect& boxB,
                                    float b);

    static float degreeToRadian(float degrees);
    static float radianToDegree(float radians);
    // The point `distance` away from `p` in the direction `angle`.
    static engine::Point getTargetPoint(const engine::Point& p, float angle, float distance);
    // Direction from `b` towards `a`, as −(atan2 in degrees + 180).
    static float getAngle(const engine::Point& a, const engine::Point& b);

    // `a` when a == b, else a value in [a, a + span − 1]: the second argument is a span.
    static int random(int a, int span);
    // A value in [a, a + span).
    static float random(float a, float span);

    // Local date of the clock (see setClock): four-digit year, month 1–12, day 1–31.
    static int getYear();
    static int getMonth();
    static int getDay();
    // Broken-down local time of the clock minus 86400 s (tm_mon 0–11, tm_year since 1900).
    static std::tm getYesterday();

    // Source of the current time for the date functions; an empty function restores the
    // device clock. Gameplay never reads it; only the login streak does.
    using Clock = std::function<std::time_t()>;
    static void setClock(Clock clock);

    // Integer values of the persistent key-value store; setSaveData flushes at once.
    static int getSaveData(const std::string& key, int fallback);
    static void setSaveData(const std::string& key, int value);

private:
    static std::tm localNow(long offsetSeconds);
};

// Decimal text of n in an autoreleased engine string, valid until the end of the frame.
const char* int2str(int n);

// The C conversion of text to int (its leading number, else 0), clamped to the int range
// instead of overflowing.
int textToInt(const std::string& text);

// Splits `text` at each occurrence of `delimiter` and appends every field to `out`,
// including empty ones and the remainder after the last delimiter ("1,,2," gives four
// fields). An empty text gives one empty field.
void parse(const std::string& text, const char* delimiter, std::vector<std::string>& out);
