/*
 * Draws nodes into an off-screen RenderTexture and checks the pixels through three routes: the
 * image from newImage, the texture shown on screen, and a saved file read back. A drawing goes
 * between begin (or beginWithClear) and end, with visitNode called for the node to draw. Image
 * rows count down from the top while scene coordinates count up from the bottom, so expected
 * points have to be converted between the two.
 */
#include <gtest/gtest.h>

#include "engine/core/Ref.h"
#include "engine/director/Director.h"
#include "engine/platform/Image.h"
#include "engine/render/Texture2D.h"
#include "engine/scene/LayerColor.h"
#include "engine/scene/RenderTexture.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "tests/engine/render/GlFixture.h"
#include "tests/support/EngineFixture.h"

namespace engine::testing {
namespace {

constexpr Color4B kRed{255, 0, 0, 255};
constexpr Color4B kGreen{0, 255, 0, 255};
constexpr Color4B kBlue{0, 0, 255, 255};
constexpr Color4B kWhite{255, 255, 255, 255};

using RenderTextureTest = GlTest;

Color4B texel(const Image& img, int x, int yDown) {
    // Four bytes per pixel, rows packed without padding. The cast makes the row offset a size_t
    // product, and the caller must keep x and yDown inside the image.
    const std::uint8_t* p =
        img.pixels.data() + (static_cast<std::size_t>(yDown) * img.width + x) * 4;
    return {p[0], p[1], p[2], p[3]};
}

TEST_F(RenderTextureTest, DrawnNodesAreReusedAsASpriteTexture) {
    Director::shared().runWithScene(Scene::create());
    renderFrame();
    RefPtr<RenderTexture> rt = RenderTexture::create(100, 100);
    Sprite* red = Sprite::createWithTexture(quadrantTexture(50, 50, kRed, kGreen, kBlue, kWhite));
    red->setPosition(25, 75);  // top-left quarter of the target
    rt->beginWithClear(0, 0, 1, 1);
    rt->visitNode(red);
    rt->end();

    // The CPU copy is read back: upright through newImage, with the drawing's top-left up.
    Image up = rt->newImage();
    // The sprite fills the image's first 50 columns and rows, so (10, 10), (40, 10) and (10, 40)
    // fall in three different quadrants.
    EXPECT_TRUE(colorNear(texel(up, 10, 10), kRed));
    EXPECT_TRUE(colorNear(texel(up, 40, 10), kGreen));
    EXPECT_TRUE(colorNear(texel(up, 10, 40), kBlue));
    EXPECT_TRUE(colorNear(texel(up, 75, 75), kBlue));  // the clear colour

    // The built-in sprite shows it upright; a plain sprite of the texture is upside down.
    Scene* scene = Scene::create();
    rt->setPosition(150, 480);  // covers 100..200 × 430..530
    scene->addChild(rt.get());
    Sprite* plain = Sprite::createWithTexture(rt->getTexture());
    plain->setPosition(390, 480);  // covers 340..440 × 430..530
    scene->addChild(plain);
    Image img = renderScene(scene);
    // Red tells the orientations apart: the upright sprite has it near its top, at y 520, the
    // plain one near its bottom, at y 440, until it is flipped.
    EXPECT_TRUE(colorNear(pixelAt(img, 110, 520), kRed));
    EXPECT_TRUE(colorNear(pixelAt(img, 190, 440), kBlue));
    EXPECT_TRUE(colorNear(pixelAt(img, 350, 440), kRed));
    plain->setFlipY(true);
    img = renderFrame();
    EXPECT_TRUE(colorNear(pixelAt(img, 350, 520), kRed));
}

TEST_F(RenderTextureTest, SnapshotOfTheRunningSceneMatchesTheScreenAndSaves) {
    Scene* scene = Scene::create();
    scene->addChild(LayerColor::create(Color4B{0, 255, 0, 255}));
    Sprite* s = Sprite::createWithTexture(solidTexture(100, 100, kRed));
    s->setPosition(100, 860);
    scene->addChild(s);
    renderScene(scene);

    RefPtr<RenderTexture> rt = RenderTexture::create(540, 960);
    rt->begin();
    rt->visitNode(Director::shared().getRunningScene());
    rt->end();
    Image up = rt->newImage();
    EXPECT_TRUE(colorNear(texel(up, 100, 100), kRed));  // design (100, 860)
    EXPECT_TRUE(colorNear(texel(up, 400, 800), kGreen));

    const std::string dir = makeTempDir("rt");
    ASSERT_TRUE(rt->saveToFile(dir + "snap.png"));
    // Loading into a new Image tests the file itself and not pixels still in memory.
    Image back;
    ASSERT_TRUE(back.loadFile(dir + "snap.png"));
    EXPECT_EQ(back.width, 540);
    EXPECT_TRUE(colorNear(texel(back, 100, 100), kRed));
    EXPECT_FALSE(rt->saveToFile("/nonexistent-dir/x/snap.png"));
}

TEST_F(RenderTextureTest, DrawingKeepsEarlierContentUnlessCleared) {
    Director::shared().runWithScene(Scene::create());
    renderFrame();
    RefPtr<RenderTexture> rt = RenderTexture::create(64, 64);
    rt->clear(1, 0, 0, 1);
    Sprite* dot = Sprite::createWithTexture(solidTexture(8, 8, kWhite));
    dot->setPosition(4, 4);
    rt->begin();
    rt->visitNode(dot);
    rt->end();
    Image up = rt->newImage();
    // Row 61 of 64 is about 2 units above the bottom, inside the dot's 0..8 square. begin does not
    // clear, so the red survives elsewhere.
    EXPECT_TRUE(colorNear(texel(up, 2, 61), kWhite));
    EXPECT_TRUE(colorNear(texel(up, 30, 30), kRed));
    // Half-transparent clears stay straight alpha in the CPU copy.
    rt->clear(0, 0, 1, 0.5f);
    // Alpha 0.5 × 255 rounds to 128 while blue stays 255; premultiplied values would show blue
    // near 128 too.
    EXPECT_TRUE(colorNear(texel(rt->newImage(), 30, 30), {0, 0, 255, 128}, 2));
    EXPECT_EQ(RenderTexture::create(0, 10), nullptr);
}

}  // namespace
}  // namespace engine::testing
