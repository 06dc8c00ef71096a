/*
 * Checks how a node's position, anchor, size, scale, rotation and skew combine into the transform
 * that carries its own points into the parent, and back. The table-driven tests describe each
 * geometry with a Pose, push it onto a new Node through apply, and compare hand-worked points or
 * boxes within a small tolerance. Other tests change one node step by step, or build a parent
 * chain under the fixture's scene and convert through it to world space. The y axis points up, so
 * a clockwise quarter turn takes (x, y) to (y, -x).
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/scene/Layer.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "tests/support/SceneTest.h"

namespace engine {
namespace {

void expectNear(const Point& actual, const Point& expected, const std::string& what) {
    EXPECT_NEAR(actual.x, expected.x, 1e-3f) << what;
    EXPECT_NEAR(actual.y, expected.y, 1e-3f) << what;
}

// A node's geometry, spelt out by chained setters so a table row reads like a sentence.
struct Pose {
    Point position;
    Point anchor;
    Size size{100, 50};
    float scaleX = 1, scaleY = 1;
    float rotation = 0;  // degrees clockwise
    float skewX = 0, skewY = 0;
    bool ignoreAnchor = false;

    // In each setter the comma operator runs the assignments first and then yields *this, so the
    // next call in the chain works on the same Pose.
    Pose& at(float x, float y) { return position = {x, y}, *this; }
    Pose& anchored(float x, float y) { return anchor = {x, y}, *this; }
    Pose& scaled(float x, float y) { return scaleX = x, scaleY = y, *this; }
    Pose& turned(float degrees) { return rotation = degrees, *this; }
    Pose& skewed(float x, float y) { return skewX = x, skewY = y, *this; }
    Pose& byCorner() { return ignoreAnchor = true, *this; }
};

// Sets every field, defaults included, so a row's result rests on its Pose and not on the values a
// new Node starts with.
void apply(Node* n, const Pose& pose) {
    n->setContentSize(pose.size);
    n->setAnchorPoint(pose.anchor);
    n->setPosition(pose.position);
    n->setScaleX(pose.scaleX);
    n->setScaleY(pose.scaleY);
    n->setRotation(pose.rotation);
    n->setSkewX(pose.skewX);
    n->setSkewY(pose.skewY);
    n->ignoreAnchorPointForPosition(pose.ignoreAnchor);
}

TEST(NodeTransform, LocalPointsLandWhereTheirPoseSays) {
    struct Case {
        const char* what;
        Pose pose;
        Point local;
        Point parent;
    };
    // A parent point is the anchor's place plus the scaled and turned offset from the anchor. In
    // the scale row, (100, 50) lies (50, 25) from the anchor, becomes (100, 75) and lands at (300,
    // 375). With the anchor ignored, the position fixes the unscaled corner: the half-size row
    // pivots at (10 + 50, 20 + 25) = (60, 45), and the corner's offset (-50, -25) halves to (-25,
    // -12.5), giving (35, 32.5).
    const Case cases[] = {
        {"identity", Pose(), {30, 20}, {30, 20}},
        {"position places the anchor",
         Pose().at(200, 300).anchored(0.5f, 0.5f),
         {50, 25},
         {200, 300}},
        {"bottom-left corner", Pose().at(200, 300).anchored(0.5f, 0.5f), {0, 0}, {150, 275}},
        {"scale about the anchor",
         Pose().at(200, 300).anchored(0.5f, 0.5f).scaled(2, 3),
         {100, 50},
         {300, 375}},
        {"mirror in x", Pose().at(10, 0).scaled(-1, 1), {4, 5}, {6, 5}},
        {"rotation is clockwise", Pose().turned(90), {1, 0}, {0, -1}},
        {"rotation is clockwise, y axis", Pose().turned(90), {0, 1}, {1, 0}},
        {"rotation about the anchor",
         Pose().at(200, 300).anchored(0.5f, 0.5f).turned(90),
         {100, 25},
         {200, 250}},
        {"rotation by 30", Pose().turned(30), {2, 0}, {1.7320508f, -1}},
        {"skew x leans the top right", Pose().skewed(45, 0), {0, 10}, {10, 10}},
        {"skew y lifts the right side", Pose().skewed(0, 45), {10, 0}, {10, 10}},
        {"anchor ignored: placed by the corner",
         Pose().at(10, 20).anchored(0.5f, 0.5f).byCorner(),
         {0, 0},
         {10, 20}},
        {"anchor ignored: still scales about the anchor",
         Pose().at(10, 20).anchored(0.5f, 0.5f).scaled(0.5f, 0.5f).byCorner(),
         {0, 0},
         {35, 32.5f}},
        {"anchor ignored: still rotates about the anchor",
         Pose().at(0, 0).anchored(0.5f, 0.5f).turned(180).byCorner(),
         {0, 0},
         {100, 50}},
    };
    for (const Case& c : cases) {
        Node* n = Node::create();
        apply(n, c.pose);
        expectNear(n->nodeToParentTransform().apply(c.local), c.parent, c.what);
        // The inverse starts from the expected parent point, not from the forward result, so two
        // errors that cancel out cannot pass.
        expectNear(n->parentToNodeTransform().apply(c.parent), c.local,
                   std::string(c.what) + " (inverse)");
    }
}

TEST(NodeTransform, CachedTransformFollowsEveryChange) {
    Node* n = Node::create();
    n->setContentSize({10, 10});
    Point origin{0, 0};
    // The transform is read after every setter, so a matrix kept from the previous read would
    // repeat the old point.
    std::vector<Point> seen{n->nodeToParentTransform().apply(origin)};
    n->setPosition(5, 5);
    seen.push_back(n->nodeToParentTransform().apply(origin));
    n->setAnchorPoint({1, 1});
    seen.push_back(n->nodeToParentTransform().apply(origin));
    n->setContentSize({20, 20});
    seen.push_back(n->nodeToParentTransform().apply(origin));
    n->ignoreAnchorPointForPosition(true);
    seen.push_back(n->nodeToParentTransform().apply(origin));
    n->setScale(2);
    seen.push_back(n->nodeToParentTransform().apply(origin));
    n->setRotation(90);
    seen.push_back(n->nodeToParentTransform().apply(origin));
    // With position 5, the anchor (1, 1) pulls the origin to 5 - 10 = -5, and to 5 - 20 = -15 once
    // the size doubles. Ignoring the anchor puts the corner back at 5 with the pivot at 25, so
    // scale 2 gives 25 - 40 = -15. The quarter turn takes the offset (-40, -40) to (-40, 40),
    // hence (-15, 65).
    const std::vector<Point> expected{{0, 0}, {5, 5},     {-5, -5}, {-15, -15},
                                      {5, 5}, {-15, -15}, {-15, 65}};
    ASSERT_EQ(seen.size(), expected.size());
    for (std::size_t i = 0; i < seen.size(); ++i) expectNear(seen[i], expected[i], "step");
}

class NodeSpace : public engine::testing::SceneTest {};

TEST_F(NodeSpace, LayersAndScenesArePlacedByTheirCorner) {
    Layer* layer = Layer::create();
    EXPECT_TRUE(layer->isIgnoreAnchorPointForPosition());
    EXPECT_TRUE(scene()->isIgnoreAnchorPointForPosition());
    EXPECT_EQ(layer->getContentSize(), (Size{540, 960}));
    EXPECT_EQ(layer->getAnchorPoint(), (Point{0.5f, 0.5f}));
    scene()->addChild(layer);
    expectNear(layer->convertToWorldSpace({0, 0}), {0, 0}, "layer at the origin");
    layer->setPosition(30, 40);
    expectNear(layer->convertToWorldSpace({0, 0}), {30, 40}, "moved layer");
    // The AR variant measures from the anchor: (30 + 270, 40 + 480) = (300, 520). Halving about
    // that point leaves the corner at (300 - 135, 520 - 240) = (165, 280).
    expectNear(layer->convertToWorldSpaceAR({0, 0}), {300, 520}, "layer centre");
    layer->setScale(0.5f);  // shrinks towards its centre
    expectNear(layer->convertToWorldSpace({0, 0}), {165, 280}, "scaled layer");
}

TEST_F(NodeSpace, ConversionsThroughANestedTree) {
    // scene > layer (moved, scaled 2) > holder (rotated 90° clockwise) > leaf (anchor centre)
    Layer* layer = Layer::create();
    // Moves the pivot to the corner. Around the default centre, scale 2 would put the layer's
    // corner at x = 100 + 270 - 540 = -170 instead of 100.
    layer->setAnchorPoint({0, 0});
    layer->setPosition(100, 100);
    layer->setScale(2);
    scene()->addChild(layer);
    Node* holder = Node::create();
    holder->setPosition(10, 0);
    holder->setRotation(90);
    layer->addChild(holder);
    Node* leaf = Node::create();
    leaf->setContentSize({4, 2});
    leaf->setAnchorPoint({0.5f, 0.5f});
    leaf->setPosition(5, 0);
    holder->addChild(leaf);

    struct Case {
        const char* what;
        Point local;
        Point world;
    };
    // The leaf's anchor sits at holder (5, 0) = layer (10, -5) = world (120, 90).
    const Case cases[] = {
        {"anchor", {2, 1}, {120, 90}},
        {"right of the anchor points down the screen", {3, 1}, {120, 88}},
        {"above the anchor points right", {2, 2}, {122, 90}},
        {"corner", {0, 0}, {118, 94}},
    };
    for (const Case& c : cases) {
        expectNear(leaf->convertToWorldSpace(c.local), c.world, c.what);
        expectNear(leaf->convertToNodeSpace(c.world), c.local, c.what);
        // (2, 1) is the leaf's anchor in its own units, half of 4×2, so subtracting it makes a
        // corner-based point anchor-based.
        expectNear(leaf->convertToWorldSpaceAR(c.local - Point{2, 1}), c.world, c.what);
        expectNear(leaf->convertToNodeSpaceAR(c.world), c.local - Point{2, 1}, c.what);
    }
    expectNear(leaf->nodeToWorldTransform().apply({2, 1}),
               layer->nodeToWorldTransform().apply({10, -5}), "world transform chain");
}

TEST(NodeBounds, BoundingBoxIsTheTransformedContentInParentSpace) {
    struct Case {
        const char* what;
        Pose pose;
        Rect box;
    };
    // The box stays upright with positive sizes: mirroring moves the origin to -100 but keeps the
    // width at 100, and a quarter turn about the centre swaps 100×50 for 50×100 around (0, 0).
    const Case cases[] = {
        {"plain", Pose().at(10, 20), {10, 20, 100, 50}},
        {"centred", Pose().at(10, 20).anchored(0.5f, 0.5f), {-40, -5, 100, 50}},
        {"scaled", Pose().anchored(0.5f, 0.5f).scaled(2, 2), {-100, -50, 200, 100}},
        {"flipped", Pose().scaled(-1, 1), {-100, 0, 100, 50}},
        {"quarter turn", Pose().anchored(0.5f, 0.5f).turned(90), {-25, -50, 50, 100}},
    };
    for (const Case& c : cases) {
        Node* n = Node::create();
        apply(n, c.pose);
        const Rect b = n->boundingBox();
        EXPECT_NEAR(b.origin.x, c.box.origin.x, 1e-3f) << c.what;
        EXPECT_NEAR(b.origin.y, c.box.origin.y, 1e-3f) << c.what;
        EXPECT_NEAR(b.size.width, c.box.size.width, 1e-3f) << c.what;
        EXPECT_NEAR(b.size.height, c.box.size.height, 1e-3f) << c.what;
    }
}

}  // namespace
}  // namespace engine
