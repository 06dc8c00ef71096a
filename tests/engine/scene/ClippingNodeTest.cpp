/*
 * Draws a red layer through clipping nodes and samples points inside and outside the mask to see
 * what was cut. Stencil masks are tried with an alpha threshold, inverted, nested and hidden, and
 * the rectangle mode is tried in a node that has been moved. Each test builds its scene, renders
 * it with renderScene and reads pixels in design coordinates over a black background.
 */
#include <gtest/gtest.h>

#include "engine/render/Texture2D.h"
#include "engine/scene/ClippingNode.h"
#include "engine/scene/LayerColor.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "tests/engine/render/GlFixture.h"

namespace engine::testing {
namespace {

constexpr Color4B kRed{255, 0, 0, 255};
constexpr Color4B kBlack{0, 0, 0, 255};
constexpr Color4B kClear{0, 0, 0, 0};
constexpr Color4B kWhite{255, 255, 255, 255};

using ClippingNodeTest = GlTest;

// A red layer over the whole screen inside a clipping node at the origin.
ClippingNode* clippedRed(Scene* scene, Node* stencil) {
    // A null stencil is allowed and is what the rectangle test passes.
    ClippingNode* clip = ClippingNode::create(stencil);
    clip->addChild(LayerColor::create(kRed));
    scene->addChild(clip);
    return clip;
}

// A 100×100 stencil picture at (270, 480) whose left half is opaque, right half clear.
Sprite* halfStencil() {
    // Quadrants are given as top-left, top-right, bottom-left, bottom-right, so white, clear,
    // white, clear makes two vertical halves. Centred on (270, 480), the picture covers 220..320 ×
    // 430..530.
    Sprite* s =
        Sprite::createWithTexture(quadrantTexture(100, 100, kWhite, kClear, kWhite, kClear));
    s->setPosition(270, 480);
    return s;
}

TEST_F(ClippingNodeTest, StencilMaskCutsChildrenWithThresholdAndInversion) {
    struct Case {
        float threshold;
        bool inverted;
        Color4B leftHalf, rightHalf, outside;
        const char* what;
    };
    const Case cases[] = {
        // At threshold 1 the whole quad is the mask, transparent texels included.
        {1, false, kRed, kRed, kBlack, "whole quad"},
        {0.5f, false, kRed, kBlack, kBlack, "opaque texels only"},
        {0.5f, true, kBlack, kRed, kRed, "inverted"},
    };
    // Each case gets a new scene and stencil, so no threshold or inversion carries over from the
    // one before.
    for (const Case& c : cases) {
        Scene* scene = Scene::create();
        ClippingNode* clip = clippedRed(scene, halfStencil());
        clip->setAlphaThreshold(c.threshold);
        clip->setInverted(c.inverted);
        Image img = renderScene(scene);
        // The samples at 245 and 295 lie in the left half 220..270 and the right half 270..320,
        // and (100, 100) is off the picture altogether. Inversion turns the last two red, because
        // clear texels count as outside the mask.
        EXPECT_TRUE(colorNear(pixelAt(img, 245, 480), c.leftHalf)) << c.what;
        EXPECT_TRUE(colorNear(pixelAt(img, 295, 480), c.rightHalf)) << c.what;
        EXPECT_TRUE(colorNear(pixelAt(img, 100, 100), c.outside)) << c.what;
    }
}

TEST_F(ClippingNodeTest, NestedMasksIntersectAndSiblingsAreUnaffected) {
    Scene* scene = Scene::create();
    // Outer mask: the left half of the screen; inner mask: the bottom half.
    LayerColor* left = LayerColor::create(kWhite, 270, 960);
    ClippingNode* outer = ClippingNode::create(left);
    LayerColor* bottom = LayerColor::create(kWhite, 540, 480);
    ClippingNode* inner = ClippingNode::create(bottom);
    inner->addChild(LayerColor::create(kRed));
    outer->addChild(inner);
    scene->addChild(outer);
    Sprite* after = Sprite::createWithTexture(solidTexture(40, 40, kWhite));
    after->setPosition(400, 800);
    // Added after the clipped subtree and outside both masks, so it shows only if the clipping has
    // ended by the time it is drawn.
    scene->addChild(after);
    Image img = renderScene(scene);
    EXPECT_TRUE(colorNear(pixelAt(img, 100, 200), kRed));
    // The first point is inside both masks. This one is inside the inner mask only and the next
    // inside the outer only, so each mask is shown to cut by itself.
    EXPECT_TRUE(colorNear(pixelAt(img, 400, 200), kBlack));
    EXPECT_TRUE(colorNear(pixelAt(img, 100, 700), kBlack));
    EXPECT_TRUE(colorNear(pixelAt(img, 400, 800), kWhite));
}

TEST_F(ClippingNodeTest, RectangleModeScissorsInNodeSpace) {
    Scene* scene = Scene::create();
    ClippingNode* clip = clippedRed(scene, nullptr);
    clip->setPosition(100, 100);
    // The rectangle is given in the node's own space and has to follow its position.
    clip->setClippingRect(Rect{0, 0, 200, 100});  // world 100..300 × 100..200
    Image img = renderScene(scene);
    EXPECT_TRUE(colorNear(pixelAt(img, 150, 150), kRed));
    EXPECT_TRUE(colorNear(pixelAt(img, 290, 190), kRed));
    EXPECT_TRUE(colorNear(pixelAt(img, 310, 150), kBlack));
    EXPECT_TRUE(colorNear(pixelAt(img, 150, 210), kBlack));
    EXPECT_TRUE(colorNear(pixelAt(img, 90, 150), kBlack));

    clip->clearClippingRect();
    // With neither rectangle nor stencil the children are drawn whole. The red layer moved with
    // its node and now starts at (100, 100), so it reaches (500, 900).
    img = renderFrame();
    EXPECT_TRUE(colorNear(pixelAt(img, 500, 900), kRed));
}

TEST_F(ClippingNodeTest, HiddenOrEmptyStencilHidesTheChildren) {
    Scene* scene = Scene::create();
    Sprite* stencil = halfStencil();
    // A hidden stencil marks no pixels. That must mean an empty mask that hides everything, and
    // not a missing mask that lets everything through.
    stencil->setVisible(false);
    clippedRed(scene, stencil);
    Image img = renderScene(scene);
    EXPECT_TRUE(colorNear(pixelAt(img, 245, 480), kBlack));
    EXPECT_TRUE(colorNear(pixelAt(img, 10, 10), kBlack));
}

}  // namespace
}  // namespace engine::testing
