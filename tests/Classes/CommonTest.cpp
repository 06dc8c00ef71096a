/*
 * Checks the small shared helpers: text splitting, random numbers, angles, distances, overlap
 * tests, dates and stored integers. Most tests compare plain calls with results worked out by
 * hand. Some touch process-wide state: the random tests reseed the C library's generator, the date
 * test replaces the clock and puts it back, and the storage tests write to the key-value store
 * under DataFixture.
 */
#include "Classes/Common.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/platform/KeyValueStore.h"
#include "tests/Classes/DataFixture.h"

using engine::Point;
using engine::Rect;

TEST(CommonParse, SplitsAtEveryDelimiterKeepingEmptyFields) {
    struct Case {
        const char* text;
        const char* delimiter;
        std::vector<std::string> fields;
    };
    // There is always one field more than there are delimiters: "1,,2," has three commas and gives
    // four fields, the last one empty, and an empty text still gives one empty field.
    const Case cases[] = {
        {"1,,2,", ",", {"1", "", "2", ""}},
        {"alone", ",", {"alone"}},
        {"", ",", {""}},
        {",", ",", {"", ""}},
        {"a;b", ";", {"a", "b"}},
        {"a::b", "::", {"a", "b"}},
    };
    for (const auto& c : cases) {
        // The entry placed here in advance must survive, because parse() appends to the vector
        // instead of clearing it.
        std::vector<std::string> out{"kept"};
        parse(c.text, c.delimiter, out);
        std::vector<std::string> expected{"kept"};
        expected.insert(expected.end(), c.fields.begin(), c.fields.end());
        EXPECT_EQ(out, expected) << "text \"" << c.text << "\"";
    }
}

TEST(CommonRandom, IntTakesASpanAndFloatStaysBelowTheTop) {
    srand48(7);
    EXPECT_EQ(Common::random(5, 5), 5);
    // The seed is fixed above, so the 300 draws repeat on each run and this coverage check cannot
    // fail now and then by chance.
    bool seen[3] = {};
    for (int i = 0; i < 300; ++i) {
        int v = Common::random(0, 3);
        ASSERT_GE(v, 0);
        ASSERT_LE(v, 2);
        seen[v] = true;
    }
    EXPECT_TRUE(seen[0] && seen[1] && seen[2]);
    for (int i = 0; i < 300; ++i) {
        // The second argument counts the values from the first one up, so it may be the smaller of
        // the two: 10 and 4 give 10, 11, 12 or 13.
        int v = Common::random(10, 4);
        ASSERT_GE(v, 10);
        ASSERT_LE(v, 13);
    }
    for (int i = 0; i < 1000; ++i) {
        // The float form takes a span as well: 2.0 and 0.5 give values from 2.0 up to, but not
        // including, 2.5.
        float v = Common::random(2.0f, 0.5f);
        ASSERT_GE(v, 2.0f);
        ASSERT_LT(v, 2.5f);
    }
}

TEST(CommonRandom, SameSeedSameSequence) {
    srand48(42);
    int a = Common::random(0, 1000);
    float b = Common::random(0.0f, 1.0f);
    srand48(42);
    // Both overloads follow the same seed, so the draws are repeated in the same order, integer
    // first.
    EXPECT_EQ(Common::random(0, 1000), a);
    EXPECT_EQ(Common::random(0.0f, 1.0f), b);
}

TEST(CommonAngles, ClockwiseFromStraightUp) {
    // Zero degrees points up and angles grow clockwise, so x follows the sine and y the cosine: 90
    // degrees at distance 10 moves by (10, 0), and 180 degrees at distance 2 takes (5, 5) to (5,
    // 3).
    Point right = Common::getTargetPoint(Point(0, 0), 90, 10);
    EXPECT_NEAR(right.x, 10, 1e-4);
    EXPECT_NEAR(right.y, 0, 1e-4);
    Point up = Common::getTargetPoint(Point(0, 0), 0, 10);
    EXPECT_NEAR(up.x, 0, 1e-4);
    EXPECT_NEAR(up.y, 10, 1e-4);
    Point down = Common::getTargetPoint(Point(5, 5), 180, 2);
    EXPECT_NEAR(down.x, 5, 1e-4);
    EXPECT_NEAR(down.y, 3, 1e-4);

    // The result is not the angle getTargetPoint() takes: straight up is -270 here and 0 there.
    // Each quarter turn clockwise still adds 90, giving -180 for right and -90 for down.
    EXPECT_NEAR(Common::getAngle(Point(0, 10), Point(0, 0)), -270, 1e-3);
    EXPECT_NEAR(Common::getAngle(Point(10, 0), Point(0, 0)), -180, 1e-3);
    EXPECT_NEAR(Common::getAngle(Point(0, -10), Point(0, 0)), -90, 1e-3);

    EXPECT_NEAR(Common::degreeToRadian(180), 3.14159265f, 1e-6);
    EXPECT_NEAR(Common::radianToDegree(3.14159265f), 180, 1e-4);
}

TEST(CommonGeometry, DistancesAndStrictRange) {
    EXPECT_FLOAT_EQ(Common::DistanceBetweenTwoPoints(0, 0, 3, 4), 5);
    EXPECT_FLOAT_EQ(Common::DistanceFromPointToLine(0, 5, -1, 0, 1, 0), 5);
    // The line through (2, -1) and (2, 8) is vertical and has no finite slope; the distance is
    // simply 7 - 2 = 5.
    EXPECT_FLOAT_EQ(Common::DistanceFromPointToLine(7, 3, 2, -1, 2, 8), 5);
    EXPECT_FLOAT_EQ(Common::getDistance(Point(1, 1), Point(4, 5)), 5);
    // The points are exactly 5 apart (3-4-5 triangle), so a range of 5 fails and only a larger one
    // passes.
    EXPECT_FALSE(Common::rangeCheck(Point(0, 0), Point(3, 4), 5));
    EXPECT_TRUE(Common::rangeCheck(Point(0, 0), Point(3, 4), 5.001f));
}

TEST(CommonOverlap, CircleAgainstBox) {
    const Rect box(0, 0, 10, 20);
    struct Case {
        Point centre;
        float radius;
        bool overlaps;
        const char* what;
    };
    // Contact counts as overlap: a centre at y = 21 with radius 1 just reaches the top edge at 20,
    // while 21.5 does not. Near a corner the straight distance decides: (-0.7, -0.7) lies about
    // 0.99 from (0, 0), under the radius of 1.
    const Case cases[] = {
        {{5, 10}, 1, true, "inside"},
        {{0, 0}, 1, true, "centred on a corner"},
        {{-1.0001f, -1.0001f}, 1, false, "just beyond a corner in both axes"},
        {{-0.7f, -0.7f}, 1, true, "within radius of a corner"},
        {{-1, 10}, 1, true, "touching the left edge"},
        {{-1.01f, 10}, 1, false, "just off the left edge"},
        {{5, 21}, 1, true, "touching the top edge"},
        {{5, 21.5f}, 1, false, "above the top edge"},
        {{5, 10}, 100, true, "box inside the circle"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Common::IsCircleIntersectRectangle(c.centre, c.radius, box), c.overlaps)
            << c.what;
        EXPECT_EQ(Common::IsCircleIntersectRectangle(c.centre, c.radius, box, 45), c.overlaps)
            << c.what << " (angle ignored)";
    }
}

TEST(CommonOverlap, RotatedBoxes) {
    const Rect a(0, 0, 10, 10);
    // Equal boxes at the same place: the top edges are collinear, the diagonals cross.
    EXPECT_TRUE(Common::IsRectIntersectRect(a, 0, a, 0));
    EXPECT_TRUE(Common::IsRectIntersectRect(a, 0, Rect(5, 5, 10, 10), 0));
    EXPECT_FALSE(Common::IsRectIntersectRect(a, 0, Rect(20, 0, 10, 10), 0));
    // A small box deep inside, and boxes whose corners overlap off-centre, do overlap.
    EXPECT_TRUE(Common::IsRectIntersectRect(Rect(-50, -50, 100, 100), 0, Rect(40, 10, 2, 2), 0));
    EXPECT_TRUE(Common::IsRectIntersectRect(a, 0, Rect(8, 3, 10, 10), 0));
    // Edges that only touch count; a hair apart does not.
    EXPECT_TRUE(Common::IsRectIntersectRect(a, 0, Rect(10, 0, 10, 10), 0));
    EXPECT_FALSE(Common::IsRectIntersectRect(a, 0, Rect(10.01f, 0, 10, 10), 0));
    // A diamond (square turned 45°) beside a box: its left corner lies 7.07 left of its
    // centre, so it reaches the box from x = 12.07 on.
    EXPECT_FALSE(Common::IsRectIntersectRect(a, 0, Rect(12.2f, 0, 10, 10), 3.14159265f / 4));
    // From x = 11.9 the diamond's centre is at 16.9 and its left corner at about 9.83, inside the
    // box's edge at 10. From 12.2 the corner stops at about 10.13.
    EXPECT_TRUE(Common::IsRectIntersectRect(a, 0, Rect(11.9f, 0, 10, 10), 3.14159265f / 4));
    // A long bar below a short one; turned upright about its centre it reaches across.
    const Rect bar(0, 0, 20, 2);
    const Rect above(5, 5, 10, 2);
    EXPECT_FALSE(Common::IsRectIntersectRect(bar, 0, above, 0));
    // The bar's centre is (10, 1), so upright it covers x 9 to 11 and y -9 to 11, crossing the
    // other bar at y 5 to 7. The next check swaps the arguments and must agree.
    EXPECT_TRUE(Common::IsRectIntersectRect(bar, 3.14159265f / 2, above, 0));
    EXPECT_TRUE(Common::IsRectIntersectRect(above, 0, bar, 3.14159265f / 2));
}

TEST(CommonDates, FollowTheInjectedClock) {
    std::tm when{};
    when.tm_year = 2028 - 1900;
    when.tm_mon = 2;  // March
    when.tm_mday = 1;
    when.tm_hour = 12;
    // A negative value lets mktime work out whether summer time applies on that date.
    when.tm_isdst = -1;
    std::time_t t = std::mktime(&when);
    Common::setClock([t] { return t; });
    EXPECT_EQ(Common::getYear(), 2028);
    EXPECT_EQ(Common::getMonth(), 3);
    EXPECT_EQ(Common::getDay(), 1);
    std::tm yesterday = Common::getYesterday();
    // getYesterday() returns a raw std::tm, with years counted from 1900 and months from 0: 2028
    // is 128 and February is 1. The getters above return calendar numbers.
    EXPECT_EQ(yesterday.tm_year, 128);
    EXPECT_EQ(yesterday.tm_mon, 1);
    EXPECT_EQ(yesterday.tm_mday, 29);  // leap year
    // Null brings back the real clock; otherwise later tests in this process would still live in
    // 2028.
    Common::setClock(nullptr);
    EXPECT_GE(Common::getYear(), 2024);
}

class CommonStorage : public DataFixture {};

TEST_F(CommonStorage, IntegersReachTheStoreFileAtOnce) {
    // The second argument is what an absent key returns, so a value lost in the reopening below
    // would show up as -7.
    EXPECT_EQ(Common::getSaveData("counter", -7), -7);
    Common::setSaveData("counter", 41);
    // Reopen without flushing: the value must already be on disk.
    engine::KeyValueStore::resetShared();
    EXPECT_EQ(Common::getSaveData("counter", -7), 41);
}

TEST_F(CommonStorage, Int2StrFormatsDecimal) {
    EXPECT_STREQ(int2str(0), "0");
    EXPECT_STREQ(int2str(-42), "-42");
    EXPECT_STREQ(int2str(2147483647), "2147483647");
}
