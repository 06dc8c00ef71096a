/*
 * Checks sprites from the picture they are made from to the quads they draw. Sprites are built
 * from picture files, from regions of a blank texture and from an atlas frame, and a source that
 * cannot be used must give null. Quad geometry and texture coordinates are read straight from
 * buildQuad() with an identity transform, while whether a sprite draws is read from the renderer's
 * quad count after step() has run the scene. Textures and frames go through process-wide caches,
 * so tests that register something there under a name take it out again.
 */
#include "engine/scene/Sprite.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/director/Director.h"
#include "engine/platform/SpriteFrameCache.h"
#include "engine/platform/TextureCache.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture2D.h"
#include "engine/scene/SpriteFrame.h"
#include "tests/engine/platform/TestPictures.h"
#include "tests/support/EngineFixture.h"
#include "tests/support/LogCapture.h"
#include "tests/support/SceneTest.h"

namespace engine {
namespace {

using engine::testing::LogCapture;

// Fills each byte with 255, giving opaque white. The opacity matters, because a fully transparent
// picture may make no quad and would upset tests that count them. The cast comes first so that the
// whole product is computed as size_t.
Texture2D* blankTexture(int w, int h) {
    Image image;
    image.width = w;
    image.height = h;
    image.pixels.assign(static_cast<std::size_t>(w) * h * 4, 255);
    return Texture2D::createWithImage(std::move(image), "blank");
}

// The corner name goes into the failure message, since the same check runs for several corners of
// one quad. The expected v is called vv because v is the vertex.
void expectUv(const QuadVertex& v, float u, float vv, const char* corner) {
    EXPECT_FLOAT_EQ(v.u, u) << corner;
    EXPECT_FLOAT_EQ(v.v, vv) << corner;
}

class SpriteTest : public engine::testing::SceneTest {};

TEST_F(SpriteTest, PictureFilesGiveTheirSizeAndAreLoadedOnce) {
    struct Case {
        const char* what;
        std::string path;
        Size size;
    };
    // Widths and heights differ, so a loader that swapped them would be caught.
    const Case cases[] = {
        {"png", engine::testing::writeTestPng("ship.png", 13, 7), {13, 7}},
        {"jpeg", engine::testing::writeTestJpeg("sky.jpg", 9, 20), {9, 20}},
    };
    for (const Case& c : cases) {
        Sprite* s = Sprite::create(c.path);
        ASSERT_NE(s, nullptr) << c.what;
        EXPECT_EQ(s->getContentSize(), c.size) << c.what;
        EXPECT_EQ(s->getTextureRect(), (Rect{Point{}, c.size})) << c.what;
        EXPECT_EQ(s->getAnchorPoint(), (Point{0.5f, 0.5f})) << c.what;
        Sprite* again = Sprite::create(c.path);
        EXPECT_EQ(again->getTexture(), s->getTexture()) << c.what;  // cached, not decoded twice
        EXPECT_EQ(TextureCache::shared().textureForKey(c.path), s->getTexture()) << c.what;
        TextureCache::shared().removeTextureForKey(c.path);
        // The sprites still hold their texture.
        EXPECT_EQ(again->getTexture()->getPixelsWide(), c.size.width) << c.what;
    }
}

// A failed load must give null from each way of creating a sprite, name the file in the log and
// leave no entry in the texture cache.
TEST_F(SpriteTest, MissingOrBrokenPictureGivesNullAndALogLine) {
    const std::string broken = engine::testing::makeTempDir("broken") + "broken.png";
    {
        FILE* f = std::fopen(broken.c_str(), "wb");
        // Starts with the eight signature bytes of a PNG, so the file looks like one until its
        // contents are decoded.
        std::fputs("\x89PNG\r\n\x1a\n but nothing else", f);
        std::fclose(f);
    }
    for (const std::string& name : {std::string("no/such/ship.png"), broken}) {
        // A fresh capture for each name, so a line logged for the first cannot satisfy the check
        // for the second.
        LogCapture log;
        EXPECT_EQ(Sprite::create(name), nullptr) << name;
        EXPECT_EQ(Sprite::create(name, Rect{0, 0, 4, 4}), nullptr) << name;
        EXPECT_EQ(Sprite::createWithSpriteFrameName(name), nullptr) << name;
        EXPECT_TRUE(log.mentions(name)) << name;
        EXPECT_EQ(TextureCache::shared().textureForKey(name), nullptr) << name;
    }
    EXPECT_EQ(Sprite::createWithTexture(nullptr), nullptr);
    EXPECT_EQ(Sprite::createWithSpriteFrame(nullptr), nullptr);
    EXPECT_EQ(Sprite::create(""), nullptr);
}

TEST_F(SpriteTest, EmptySpriteIsAPlainNodeThatDrawsNothing) {
    Sprite* s = Sprite::create();
    // The child is the one with a texture: the single quad counted below is its own, which also
    // shows that a textureless parent still has its children drawn.
    s->addChild(Sprite::createWithTexture(blankTexture(2, 2)));
    scene()->addChild(s);
    step();
    EXPECT_EQ(Director::shared().getRenderer().lastQuadCount(), 1u);
    s->setTextureRect(Rect{0, 0, 8, 4});
    const Quad q = s->buildQuad(AffineTransform::identity(), Color4B{});  // no texture: safe
    EXPECT_FLOAT_EQ(q.tr.x, 8);
    EXPECT_FLOAT_EQ(q.tr.y, 4);
}

// A picture that cannot change what is below makes no quad (an armature unit's blank
// placeholder would split batches); one whose colour still counts under its blend does.
TEST_F(SpriteTest, APictureWithNothingToDrawMakesNoQuad) {
    // Makes a uniform 4 × 4 picture: 16 texels of four bytes, the same grey level in the three
    // colour channels.
    auto texture = [](std::uint8_t rgb, std::uint8_t alpha) {
        Image image;
        image.width = image.height = 4;
        for (int i = 0; i < 16; ++i)
            image.pixels.insert(image.pixels.end(), {rgb, rgb, rgb, alpha});
        return Texture2D::createWithImage(std::move(image), "probe");
    };
    // What counts is whether blending could change the pixel below. With {1, 1} the colour is
    // added whatever its alpha, so 200 shows and 0 does not; with {0, 0} the pixel below is
    // multiplied by zero, so even a blank picture has an effect. An alpha of 1 is already enough
    // to draw.
    struct Case {
        const char* what;
        std::uint8_t rgb, alpha;
        BlendFunc blend;
        std::size_t quads;
    } cases[] = {
        {"blank, alpha blend", 0, 0, BlendFunc::alpha(), 0},
        {"blank, additive", 0, 0, BlendFunc{1, 1}, 0},
        {"blank, premultiplied", 0, 0, BlendFunc::premultiplied(), 0},
        {"transparent colour, alpha blend", 200, 0, BlendFunc::alpha(), 0},
        {"transparent colour, adds its colour", 200, 0, BlendFunc{1, 1}, 1},
        {"blank, but the blend clears what is below", 0, 0, BlendFunc{0, 0}, 1},
        {"faint", 0, 1, BlendFunc::alpha(), 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Sprite* s = Sprite::createWithTexture(texture(c.rgb, c.alpha));
        s->setBlendFunc(c.blend);
        scene()->addChild(s);
        step();
        EXPECT_EQ(Director::shared().getRenderer().lastQuadCount(), c.quads);
        // Off the stage before the next case, so that the renderer's count covers one sprite at a
        // time.
        s->removeFromParentAndCleanup(true);
    }
    // The answer follows the picture when it changes.
    Texture2D* changing = texture(0, 0);
    Sprite* s = Sprite::createWithTexture(changing);
    scene()->addChild(s);
    step();
    EXPECT_EQ(Director::shared().getRenderer().lastQuadCount(), 0u);
    Image visible = changing->getImage();
    // Byte 3 is the alpha of the first texel: one opaque texel out of 16 must bring the quad back.
    // The sprite itself is not touched between the steps, so an answer remembered from the blank
    // picture would fail here.
    visible.pixels[3] = 255;
    changing->setImage(std::move(visible));
    step();
    EXPECT_EQ(Director::shared().getRenderer().lastQuadCount(), 1u);
}

TEST_F(SpriteTest, TextureRectSelectsTexelsTopDownAndFlipsSwapThem) {
    RefPtr<Texture2D> tex = blankTexture(100, 50);
    Sprite* s = Sprite::createWithTexture(tex.get(), Rect{10, 5, 20, 10});
    EXPECT_EQ(s->getContentSize(), (Size{20, 10}));
    const Quad q = s->buildQuad(AffineTransform::identity(), Color4B{});
    // (10, 5) is the top-left texel of the region: v grows downwards.
    expectUv(q.tl, 0.1f, 0.1f, "tl");
    // The right edge is (10 + 20) / 100 = 0.3 and the bottom edge (5 + 10) / 50 = 0.3.
    expectUv(q.tr, 0.3f, 0.1f, "tr");
    expectUv(q.bl, 0.1f, 0.3f, "bl");
    expectUv(q.br, 0.3f, 0.3f, "br");
    EXPECT_FLOAT_EQ(q.tr.x, 20);
    EXPECT_FLOAT_EQ(q.tr.y, 10);

    // Flipping trades the texture coordinates of opposite edges. Two diagonal corners are enough
    // to see it, as between them they touch all four edges.
    s->setFlipX(true);
    Quad fx = s->buildQuad(AffineTransform::identity(), Color4B{});
    expectUv(fx.tl, 0.3f, 0.1f, "flip x tl");
    expectUv(fx.br, 0.1f, 0.3f, "flip x br");
    // Undone first, so that the next quad shows the vertical flip alone.
    s->setFlipX(false);
    s->setFlipY(true);
    Quad fy = s->buildQuad(AffineTransform::identity(), Color4B{});
    expectUv(fy.tl, 0.1f, 0.3f, "flip y tl");
    expectUv(fy.br, 0.3f, 0.1f, "flip y br");
}

TEST_F(SpriteTest, AtlasFramesPlaceTrimmedAndRotatedRegions) {
    RefPtr<Texture2D> sheet = blankTexture(64, 64);
    // Upright 10 × 20 picture stored turned clockwise at (4, 8): 20 wide, 10 tall on the
    // sheet. Trimmed from a 30 × 40 original, its centre 2 right and 3 up of the original's.
    SpriteFrame* f =
        SpriteFrame::create(sheet.get(), Rect{4, 8, 10, 20}, true, Point{2, 3}, Size{30, 40});
    SpriteFrameCache::shared().addSpriteFrame(f, "enemy_01.png");
    Sprite* s = Sprite::createWithSpriteFrameName("enemy_01.png");
    // The sprite already has its frame, so the shared cache can forget the name before any check
    // may end the test early.
    SpriteFrameCache::shared().removeSpriteFrameByName("enemy_01.png");
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->getContentSize(), (Size{30, 40}));
    EXPECT_TRUE(s->isFrameDisplayed(f));
    const Quad q = s->buildQuad(AffineTransform::identity(), Color4B{});
    // Trimmed rectangle centred at (15 + 2, 20 + 3).
    EXPECT_FLOAT_EQ(q.bl.x, 12);
    // The upright region is 10 × 20 around (17, 23), so it spans x 12 to 22 and y 13 to 33.
    EXPECT_FLOAT_EQ(q.bl.y, 13);
    EXPECT_FLOAT_EQ(q.tr.x, 22);
    EXPECT_FLOAT_EQ(q.tr.y, 33);
    // Upright top-left is the stored region's top-right; upright bottom-left its top-left.
    expectUv(q.tl, 24 / 64.f, 8 / 64.f, "tl");
    // Turned on its side, the region covers x 4 to 24 and y 8 to 18 of the sheet, which gives the
    // four values used here.
    expectUv(q.tr, 24 / 64.f, 18 / 64.f, "tr");
    expectUv(q.bl, 4 / 64.f, 8 / 64.f, "bl");
    expectUv(q.br, 4 / 64.f, 18 / 64.f, "br");

    // Back to a whole texture: the frame is dropped, the size follows the texture.
    RefPtr<Texture2D> other = blankTexture(6, 6);
    s->setTexture(other.get());
    EXPECT_EQ(s->displayFrame(), nullptr);
    EXPECT_EQ(s->getContentSize(), (Size{6, 6}));
    // The trim offset and the rotation must go with the frame: the quad starts at 0 again and
    // fills the 6 × 6 size.
    const Quad plain = s->buildQuad(AffineTransform::identity(), Color4B{});
    EXPECT_FLOAT_EQ(plain.bl.x, 0);
    EXPECT_FLOAT_EQ(plain.tr.y, 6);
}

}  // namespace
}  // namespace engine
