/*
 * Checks the quads that visiting a node tree leaves in the director's draw list, without reading
 * any pixels. Each test adds small colour layers to the running scene, calls step() to draw one
 * frame and then looks at lastDrawList(). The list keeps drawing order, so order, colour, opacity
 * and corner positions can all be read from it.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/director/Director.h"
#include "engine/render/DrawList.h"
#include "engine/scene/LayerColor.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "tests/support/SceneTest.h"

namespace engine {
namespace {

class NodeDraw : public engine::testing::SceneTest {
protected:
    // The red channel of each quad drawn last frame: the tests name their layers by it.
    std::vector<int> drawnReds() const {
        std::vector<int> reds;
        for (const Quad& q : Director::shared().lastDrawList().quads())
            reds.push_back(q.bl.color.r);
        return reds;
    }
    // Green and blue are fixed, which leaves red free to serve as the layer's name in drawnReds().
    static LayerColor* patch(std::uint8_t red, std::uint8_t alpha = 255) {
        return LayerColor::create(Color4B{red, 255, 255, alpha}, 10, 10);
    }
};

// Children are added out of order on purpose. Those at z -5 and -1 come before the parent's own
// quad, 50, and those at 0 and 2 after it. The hidden layer at z 1 drops out together with its
// child, so neither 9 nor 10 appears.
TEST_F(NodeDraw, VisitDrawsNegativeZThenTheNodeThenTheRest) {
    LayerColor* parent = patch(50);
    scene()->addChild(parent);
    parent->addChild(patch(3), 2);
    parent->addChild(patch(1), -1);
    parent->addChild(patch(2), 0);
    parent->addChild(patch(0), -5);
    LayerColor* hidden = patch(9);
    hidden->addChild(patch(10));
    parent->addChild(hidden, 1);
    hidden->setVisible(false);
    step();
    EXPECT_EQ(drawnReds(), (std::vector<int>{0, 1, 50, 2, 3}));
}

TEST_F(NodeDraw, ColourAndOpacityCascadeOnlyWhereSwitchedOn) {
    struct Case {
        const char* what;
        bool cascadeColor;
        bool cascadeOpacity;
        Color3B childColor;
        std::uint8_t childOpacity;
        Color3B grandchildColor;
        std::uint8_t grandchildOpacity;
    };
    // root: colour (255, 128, 0), opacity 128; child: colour (128, 255, 255), opacity 128,
    // cascading both to the grandchild, which is white and opaque.
    const Case cases[] = {
        {"off", false, false, {128, 255, 255}, 128, {128, 255, 255}, 128},
        {"colour", true, false, {128, 128, 0}, 128, {128, 128, 0}, 128},
        {"opacity", false, true, {128, 255, 255}, 64, {128, 255, 255}, 64},
        {"both", true, true, {128, 128, 0}, 64, {128, 128, 0}, 64},
    };
    // Cascading multiplies channel by channel. Root (255, 128, 0) times child (128, 255, 255)
    // gives (128, 128, 0), and opacity gives 128 × 128 / 255, about 64. The grandchild is white
    // and opaque, so it ends up with exactly what its parent displays.
    for (const Case& c : cases) {
        // The nodes of the previous case have to go, or their quads would be counted below.
        scene()->removeAllChildren();
        LayerColor* root = LayerColor::create(Color4B{255, 128, 0, 128}, 10, 10);
        LayerColor* child = LayerColor::create(Color4B{128, 255, 255, 128}, 10, 10);
        LayerColor* grandchild = LayerColor::create(Color4B{255, 255, 255, 255}, 10, 10);
        // The switch belongs to the node that passes its value down, so only the root's flags
        // vary. The child always passes on its displayed values, including whatever it took from
        // the root.
        root->setCascadeColorEnabled(c.cascadeColor);
        root->setCascadeOpacityEnabled(c.cascadeOpacity);
        child->setCascadeColorEnabled(true);
        child->setCascadeOpacityEnabled(true);
        scene()->addChild(root);
        root->addChild(child);
        child->addChild(grandchild);

        // These values are read before any frame is drawn, so they must be up to date as soon as
        // the tree is built.
        EXPECT_EQ(child->getDisplayedColor(), c.childColor) << c.what;
        EXPECT_EQ(child->getDisplayedOpacity(), c.childOpacity) << c.what;
        EXPECT_EQ(grandchild->getDisplayedColor(), c.grandchildColor) << c.what;
        EXPECT_EQ(grandchild->getDisplayedOpacity(), c.grandchildOpacity) << c.what;

        // What is drawn agrees with what the nodes report.
        step();
        const auto& quads = Director::shared().lastDrawList().quads();
        ASSERT_EQ(quads.size(), 3u) << c.what;
        // All z-orders are equal, so quads come parent first: 0 is the root, 1 the child and 2 the
        // grandchild. Two different corners are read because one colour has to fill the whole
        // quad.
        const Color4B& drawnChild = quads[1].bl.color;
        const Color4B& drawnGrandchild = quads[2].tr.color;
        EXPECT_EQ((Color3B{drawnChild.r, drawnChild.g, drawnChild.b}), c.childColor) << c.what;
        EXPECT_EQ(drawnChild.a, c.childOpacity) << c.what;
        EXPECT_EQ((Color3B{drawnGrandchild.r, drawnGrandchild.g, drawnGrandchild.b}),
                  c.grandchildColor)
            << c.what;
        EXPECT_EQ(drawnGrandchild.a, c.grandchildOpacity) << c.what;
    }
}

TEST_F(NodeDraw, TransparentPatchDrawsNothingButItsChildrenStillDo) {
    // Alpha 0 lets the layer skip its own quad, but the visit must go on, since the child has its
    // own opacity of 255.
    LayerColor* clear = patch(1, 0);
    clear->addChild(patch(2));
    scene()->addChild(clear);
    step();
    EXPECT_EQ(drawnReds(), std::vector<int>{2});
}

TEST_F(NodeDraw, QuadCornersAreInWorldSpace) {
    LayerColor* l = patch(1);
    l->setPosition(100, 200);
    l->setScale(2);  // about its centre (5, 5)
    scene()->addChild(l);
    step();
    const auto& quads = Director::shared().lastDrawList().quads();
    ASSERT_EQ(quads.size(), 1u);
    // The centre lies at (105, 205) in the world, and doubling takes the half size from 5 to 10.
    // The quad therefore spans 95..115 across and 195..215 up.
    EXPECT_FLOAT_EQ(quads[0].bl.x, 95);
    EXPECT_FLOAT_EQ(quads[0].bl.y, 195);
    EXPECT_FLOAT_EQ(quads[0].tr.x, 115);
    EXPECT_FLOAT_EQ(quads[0].tr.y, 215);
    EXPECT_FLOAT_EQ(quads[0].tl.x, 95);
    EXPECT_FLOAT_EQ(quads[0].tl.y, 215);
}

}  // namespace
}  // namespace engine
