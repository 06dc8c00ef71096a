/*
 * Checks affine transforms, rectangles, text formatting and string conversion against values
 * worked out by hand or reached by a second route. Transformed points are compared within a small
 * tolerance because they go through float arithmetic, while rectangle edges are compared exactly.
 * The tests keep no state between them.
 */
#include "engine/core/Geometry.h"

#include <gtest/gtest.h>

#include "engine/core/Format.h"
#include "engine/core/String.h"

namespace engine {
namespace {

void expectNear(const Point& actual, const Point& expected, const char* what) {
    EXPECT_NEAR(actual.x, expected.x, 1e-3f) << what;
    EXPECT_NEAR(actual.y, expected.y, 1e-3f) << what;
}

TEST(AffineTransform, ConcatAppliesTheArgumentFirstAndInverseUndoesIt) {
    const AffineTransform move = AffineTransform::translation(10, -4);
    // The determinant is 2 * 3 - 0.5 * -1 = 6.5, so an inverse exists. The singular case below has
    // 1 * 4 - 2 * 2 = 0.
    const AffineTransform shear{2, 0.5f, -1, 3, 7, 1};
    const Point p{3, 5};
    expectNear(move.concat(shear).apply(p), move.apply(shear.apply(p)), "move after shear");
    expectNear(shear.concat(move).apply(p), shear.apply(move.apply(p)), "shear after move");
    expectNear(shear.inverted().apply(shear.apply(p)), p, "inverse");
    expectNear(shear.concat(shear.inverted()).apply(p), p, "inverse concat");
    // A singular transform has no inverse; identity is the safe answer.
    EXPECT_EQ((AffineTransform{1, 2, 2, 4, 5, 5}.inverted()), AffineTransform::identity());
}

TEST(AffineTransform, RectGoesToTheBoundingBoxOfItsCorners) {
    const float r = degreesToRadians(90);
    // This maps (x, y) to (y, -x), so corner (20, 10) lands on (10, -20). The box must start at
    // the smallest corner, (0, -20), not at the image of the old origin.
    const AffineTransform quarter{std::cos(r), -std::sin(r), std::sin(r), std::cos(r), 0, 0};
    Rect box = quarter.apply(Rect{0, 0, 20, 10});
    EXPECT_NEAR(box.origin.x, 0, 1e-4f);
    EXPECT_NEAR(box.origin.y, -20, 1e-4f);
    EXPECT_NEAR(box.size.width, 10, 1e-4f);
    EXPECT_NEAR(box.size.height, 20, 1e-4f);
}

TEST(Rect, EdgesCountAsInsideAndTouchingCountsAsIntersecting) {
    const Rect r{0, 0, 10, 10};
    EXPECT_TRUE(r.containsPoint({10, 10}));
    EXPECT_FALSE(r.containsPoint({10.01f, 5}));
    EXPECT_TRUE(r.intersectsRect({10, 10, 5, 5}));
    EXPECT_FALSE(r.intersectsRect({10.5f, 0, 5, 5}));
    // x runs from -5 to 10 and y from 0 to 22, hence 15 by 22.
    EXPECT_EQ(r.unionWith({-5, 2, 1, 20}), (Rect{-5, 0, 15, 22}));
}

TEST(Format, LongTextIsNotCut) {
    std::string big(5000, 'x');
    EXPECT_EQ(format("%s-%d", big.c_str(), 7), big + "-7");
    EXPECT_EQ(String::createWithFormat("%03d", 7)->getString(), "007");
}

TEST(String, NumericAndBooleanValues) {
    struct Case {
        const char* text;
        int i;
        float f;
        bool b;
    };
    // Numbers are read from the leading part of the text, and -3.5 becomes -3, cut toward zero.
    // "x" is true although its number is 0.
    const Case cases[] = {
        {"12abc", 12, 12, true}, {"-3.5", -3, -3.5f, true}, {"", 0, 0, false},
        {"0", 0, 0, false},      {"false", 0, 0, false},    {"x", 0, 0, true},
    };
    for (const Case& c : cases) {
        String* s = String::create(c.text);
        EXPECT_EQ(s->intValue(), c.i) << c.text;
        EXPECT_FLOAT_EQ(s->floatValue(), c.f) << c.text;
        EXPECT_EQ(s->boolValue(), c.b) << c.text;
    }
}

}  // namespace
}  // namespace engine
