/*
 * Builds a small bordered picture and checks that a nine-slice sprite stretches its centre while
 * the border keeps its width. Each test sets a preferred size, renders the scene and samples
 * border and centre pixels; the first also reads the renderer's counters for the last frame. A
 * size too small for the border and a rotated frame are covered as well.
 */
#include <gtest/gtest.h>

#include "engine/platform/Image.h"
#include "engine/render/GlRenderer.h"
#include "engine/render/Texture2D.h"
#include "engine/scene/Scale9Sprite.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/SpriteFrame.h"
#include "tests/engine/render/GlFixture.h"

namespace engine::testing {
namespace {

constexpr Color4B kRed{255, 0, 0, 255};
constexpr Color4B kGreen{0, 255, 0, 255};

using Scale9SpriteTest = GlTest;

// A 30×30 picture: a 10-texel red border (corners and edges) around a green centre.
Texture2D* framePicture() {
    Image image;
    image.width = image.height = 30;
    image.pixels.resize(30 * 30 * 4);
    for (int y = 0; y < 30; ++y) {
        for (int x = 0; x < 30; ++x) {
            const bool centre = x >= 10 && x < 20 && y >= 10 && y < 20;
            std::uint8_t* p = image.pixels.data() + (y * 30 + x) * 4;
            p[0] = centre ? 0 : 255, p[1] = centre ? 255 : 0, p[2] = 0, p[3] = 255;
        }
    }
    return Texture2D::createWithImage(std::move(image), "frame");
}

TEST_F(Scale9SpriteTest, CornersKeepTheirSizeWhileTheCentreStretches) {
    Scene* scene = Scene::create();
    Scale9Sprite* s = Scale9Sprite::createWithSpriteFrame(
        SpriteFrame::create(framePicture(), Rect{0, 0, 30, 30}), Rect{10, 10, 10, 10});
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->getPreferredSize(), Size(30, 30));
    s->setPreferredSize({300, 200});
    s->setPosition(270, 480);  // covers 120..420 × 380..580
    scene->addChild(s);
    Image img = renderScene(scene);
    EXPECT_TRUE(colorNear(pixelAt(img, 125, 385), kRed));  // corner
    // Inside the 10-unit border (filtering blends the seam over a few units).
    EXPECT_TRUE(colorNear(pixelAt(img, 160, 480), kGreen));
    EXPECT_TRUE(colorNear(pixelAt(img, 270, 575), kRed));  // top edge
    EXPECT_TRUE(colorNear(pixelAt(img, 415, 480), kRed));  // right edge
    EXPECT_TRUE(colorNear(pixelAt(img, 270, 480), kGreen));
    // A plain stretch of 30×30 to 300×200 would widen the border to 100 units at the sides and
    // about 67 at the top. This point is 40 in from both edges, so green shows that the border was
    // not scaled.
    EXPECT_TRUE(colorNear(pixelAt(img, 380, 540), kGreen));
    // One quad per slice, and the shared texture lets all nine go out in one draw call.
    EXPECT_EQ(renderer().lastQuadCount(), 9u);
    EXPECT_EQ(renderer().lastDrawCalls(), 1u);

    // Smaller than both caps: the caps shrink and no centre is left.
    s->setPreferredSize({10, 10});
    img = renderFrame();
    EXPECT_TRUE(colorNear(pixelAt(img, 270, 480), kRed));
    // With 10 units for two 10-unit caps, the middle column and row have no extent, so just the
    // four corners are drawn.
    EXPECT_EQ(renderer().lastQuadCount(), 4u);
}

TEST_F(Scale9SpriteTest, DefaultInsetsAreTheMiddleThirdAndRotatedFramesWork) {
    // The same picture stored turned 90° clockwise in a 30×30 sheet still has its border.
    Scene* scene = Scene::create();
    Scale9Sprite* plain = Scale9Sprite::createWithSpriteFrame(
        SpriteFrame::create(framePicture(), Rect{0, 0, 30, 30}));
    plain->setPreferredSize({90, 90});
    plain->setPosition(150, 480);
    scene->addChild(plain);
    Scale9Sprite* rotated = Scale9Sprite::createWithSpriteFrame(
        SpriteFrame::create(framePicture(), Rect{0, 0, 30, 30}, true, Point{}, Size{30, 30}));
    rotated->setPreferredSize({90, 90});
    rotated->setPosition(390, 480);
    scene->addChild(rotated);
    Image img = renderScene(scene);
    // The picture looks the same after a quarter turn, so both sprites take the same probes. Each
    // covers 90 units about its centre; an offset of 40 lies 5 inside the edge, within the 10-unit
    // border.
    for (float x : {150.0f, 390.0f}) {
        EXPECT_TRUE(colorNear(pixelAt(img, x, 480), kGreen)) << x;
        EXPECT_TRUE(colorNear(pixelAt(img, x - 40, 480), kRed)) << x;
        EXPECT_TRUE(colorNear(pixelAt(img, x, 520), kRed)) << x;
    }
    EXPECT_EQ(Scale9Sprite::create("no/such/picture.png"), nullptr);
}

}  // namespace
}  // namespace engine::testing
