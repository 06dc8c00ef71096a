#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/AllocationCounter.h"
#include "engine/director/Director.h"
#include "engine/formats/AtlasFrames.h"
#include "engine/formats/PropertyList.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/TextureCache.h"
#include "engine/render/DrawList.h"
#include "engine/render/GlRenderer.h"
#include "engine/render/Texture2D.h"
#include "engine/scene/ClippingNode.h"
#include "engine/scene/LayerColor.h"
#include "engine/scene/RenderTexture.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "tests/engine/render/GlFixture.h"
#include "tests/support/EngineFixture.h"
#include "tests/support/LogCapture.h"

namespace engine::testing {
namespace {

constexpr Color4B kRed{255, 0, 0, 255};
constexpr Color4B kGreen{0, 255, 0, 255};
constexpr Color4B kBlue{0, 0, 255, 255};
constexpr Color4B kWhite{255, 255, 255, 255};
constexpr Color4B kBlack{0, 0, 0, 255};

using GlRendererTest = GlTest;

TEST_F(GlRendererTest, SpriteShowsItsTextureUprightWhereItIsPlaced) {
    Scene* scene = Scene::create();
    Sprite* s = Sprite::createWithTexture(quadrantTexture(100, 100, kRed, kGreen, kBlue, kWhite));
    // With a 100×100 picture each quadrant is 50 wide, so the samples at 175 and 225 fall in the
    // middle of a column and stay clear of the filtered seams. Four different colours reveal a
    // flip on either axis.
    s->setPosition(200, 300);  // covers 150..250 × 250..350
    scene->addChild(s);
    Image img = renderScene(scene);
    EXPECT_TRUE(colorNear(pixelAt(img, 175, 325), kRed));    // top-left
    EXPECT_TRUE(colorNear(pixelAt(img, 225, 325), kGreen));  // top-right
    EXPECT_TRUE(colorNear(pixelAt(img, 175, 275), kBlue));   // bottom-left
    EXPECT_TRUE(colorNear(pixelAt(img, 225, 275), kWhite));  // bottom-right
    EXPECT_TRUE(colorNear(pixelAt(img, 140, 300), kBlack));  // outside
    EXPECT_TRUE(colorNear(pixelAt(img, 260, 300), kBlack));
}

TEST_F(GlRendererTest, OpacityColourAndBlendModesMixAsAuthored) {
    Scene* scene = Scene::create();
    scene->addChild(LayerColor::create(Color4B{0, 0, 200, 255}));
    struct Case {
        float x;
        BlendFunc blend;
        std::uint8_t opacity;
        Color4B texel;
        Color4B expected;
    };
    // The background is blue 200. At opacity 128 red gives 255 × 128 / 255 = 128, and the blue
    // that remains is 200 × 127 / 255, about 100. The additive case leaves the background whole,
    // so its blue stays 200 while red still adds 128.
    const Case cases[] = {
        {50, BlendFunc::alpha(), 255, {255, 0, 0, 255}, {255, 0, 0, 255}},
        {150, BlendFunc::alpha(), 128, {255, 0, 0, 255}, {128, 0, 100, 255}},
        // Half-transparent texels blend the same under straight and premultiplied pairs.
        {250, BlendFunc::alpha(), 255, {255, 0, 0, 128}, {128, 0, 100, 255}},
        {350, BlendFunc::premultiplied(), 255, {255, 0, 0, 128}, {128, 0, 100, 255}},
        {450, BlendFunc::additive(), 255, {255, 0, 0, 128}, {128, 0, 200, 255}},
    };
    for (const Case& c : cases) {
        // Sprites are 60 wide and 100 apart, so the one at 50 covers 20..80 and the next 120..180.
        // None overlaps another, and each blends with the blue layer alone.
        Sprite* s = Sprite::createWithTexture(solidTexture(60, 60, c.texel));
        s->setPosition(c.x, 480);
        s->setBlendFunc(c.blend);
        s->setOpacity(c.opacity);
        scene->addChild(s);
    }
    Sprite* tinted = Sprite::createWithTexture(solidTexture(60, 60, kWhite));
    tinted->setPosition(270, 700);
    // The tint multiplies the texel: white times (255, 255, 0) leaves yellow. The sprite sits at y
    // 700, well above the row of cases at 480.
    tinted->setColor({255, 255, 0});
    scene->addChild(tinted);
    Image img = renderScene(scene);
    for (const Case& c : cases) {
        // The wider tolerance of 4 absorbs the rounding of 8-bit blending, such as 99.6 against
        // 100.
        EXPECT_TRUE(colorNear(pixelAt(img, c.x, 480), c.expected, 4)) << "sprite at x " << c.x;
    }
    EXPECT_TRUE(colorNear(pixelAt(img, 270, 700), {255, 255, 0, 255}));
}

// A driver compiles a program variant the first time a blend mode is drawn (Mesa's
// software renderer: a frame and thousands of allocations). The renderer does so before
// its first frame, so a battle's first additive effect costs nothing.
TEST_F(GlRendererTest, TheFirstAdditiveQuadAfterTheFirstFrameAllocatesNothing) {
    replaceRenderer();  // a program of its own, with no variant compiled yet
    RefPtr<Texture2D> red(solidTexture(8, 8, kRed));
    Quad quad;
    quad.br.x = quad.tr.x = quad.tl.y = quad.tr.y = 8;
    DrawList alpha, additive;
    alpha.addQuad(red.get(), BlendFunc::alpha(), quad);
    additive.addQuad(red.get(), BlendFunc::additive(), quad);
    renderer().render(alpha);  // uploads the texture
    renderer().render(alpha);
    const std::uint64_t before = allocationsOnThisThread();
    renderer().render(additive);
    EXPECT_EQ(allocationsOnThisThread() - before, 0u);
    EXPECT_EQ(renderer().lastDrawCalls(), 1u);
}

TEST_F(GlRendererTest, OneTextureIsOneDrawCallAndInterleavingSplitsBatches) {
    // Held here: the scenes below outlive a frame's autorelease pool.
    RefPtr<Texture2D> a = solidTexture(8, 8, kRed);
    RefPtr<Texture2D> b = solidTexture(8, 8, kGreen);
    Scene* scene = Scene::create();
    for (int i = 0; i < 1000; ++i) {
        Sprite* s = Sprite::createWithTexture(a.get());
        const int row = i / 50;
        s->setPosition(static_cast<float>(i % 50) * 10 + 20, static_cast<float>(row) * 10 + 20);
        scene->addChild(s);
    }
    Image img = renderScene(scene);
    EXPECT_EQ(renderer().lastQuadCount(), 1000u);
    EXPECT_EQ(renderer().lastDrawCalls(), 1u);
    EXPECT_TRUE(colorNear(pixelAt(img, 20, 20), kRed));

    // Batches follow draw order: alternating textures that overlap give one call per
    // sprite, each over the one before; grouping by z-order brings them back to one call
    // per texture.
    Scene* mixed = Scene::create();
    for (int i = 0; i < 10; ++i) {
        Sprite* s = Sprite::createWithTexture(i % 2 ? b.get() : a.get());
        s->setPosition(static_cast<float>(i) * 6 + 20, 100);
        mixed->addChild(s);
    }
    img = renderScene(mixed);
    EXPECT_EQ(renderer().lastDrawCalls(), 10u);
    EXPECT_TRUE(colorNear(pixelAt(img, 27, 100), kGreen));  // the second over the first
    EXPECT_TRUE(colorNear(pixelAt(img, 33, 100), kRed));    // the third over the second
    Scene* grouped = Scene::create();
    for (int i = 0; i < 10; ++i) {
        Sprite* s = Sprite::createWithTexture(i % 2 ? b.get() : a.get());
        s->setPosition(static_cast<float>(i) * 20 + 20, 100);
        grouped->addChild(s, i % 2);
    }
    img = renderScene(grouped);
    EXPECT_EQ(renderer().lastDrawCalls(), 2u);
    EXPECT_TRUE(colorNear(pixelAt(img, 20, 100), kRed));
    EXPECT_TRUE(colorNear(pixelAt(img, 40, 100), kGreen));
}

// A quad that overlaps nothing drawn since an earlier batch of its texture joins that
// batch: the frame has fewer calls and the very same pixels as drawn in order. One that
// overlaps a quad drawn in between stays after it.
TEST_F(GlRendererTest, AQuadClearOfWhatWasDrawnSinceJoinsAnEarlierBatchWithTheSamePixels) {
    RefPtr<Texture2D> a = solidTexture(8, 8, kRed);
    RefPtr<Texture2D> b = solidTexture(8, 8, kGreen);
    RefPtr<Texture2D> glass = solidTexture(8, 8, Color4B{0, 0, 255, 128});
    auto build = [&](float lastX, bool grouped) {
        Scene* scene = Scene::create();
        scene->addChild(LayerColor::create(Color4B{40, 40, 40, 255}));
        // red, half-transparent blue over it, green apart, then red at lastX
        const struct {
            Texture2D* texture;
            float x;
            int z;
        } sprites[] = {
            {a.get(), 100, 0}, {glass.get(), 104, 1}, {b.get(), 200, 1}, {a.get(), lastX, 0}};
        for (const auto& p : sprites) {
            Sprite* s = Sprite::createWithTexture(p.texture);
            s->setScale(4);  // 32 × 32
            s->setPosition(p.x, 300);
            scene->addChild(s, grouped ? p.z : 0);
        }
        return scene;
    };
    // Drawn in z-order the last red needs no reordering: the reference picture.
    const Image reference = renderScene(build(300, true));
    EXPECT_EQ(renderer().lastDrawCalls(), 4u);  // colour, both reds, blue, green
    const Image joined = renderScene(build(300, false));
    EXPECT_EQ(renderer().lastDrawCalls(), 4u);  // the last red joins the first
    ASSERT_EQ(joined.pixels.size(), reference.pixels.size());
    EXPECT_TRUE(joined.pixels == reference.pixels);
    EXPECT_TRUE(colorNear(pixelAt(joined, 300, 300), kRed));
    EXPECT_TRUE(colorNear(pixelAt(joined, 110, 300), Color4B{128, 0, 128, 255}));

    // Over the green it must come after it: red on top, one more call.
    const Image over = renderScene(build(210, false));
    EXPECT_EQ(renderer().lastDrawCalls(), 5u);
    EXPECT_TRUE(colorNear(pixelAt(over, 200, 300), kRed));
    EXPECT_TRUE(colorNear(pixelAt(over, 190, 300), kGreen));
}

TEST_F(GlRendererTest, PicturesOnASheetShowOnlyTheirOwnRegionInOneCall) {
    // A magenta 64×64 sheet with a 20×20 quadrant picture at (10, 30) and a red 8×8 one
    // at (40, 4), each with a one-texel border of its own edge colour, as packed sheets
    // have; the sprites are scaled up, so a wrong region or sheet coordinate shows magenta.
    Texture2D* quadrants = quadrantTexture(20, 20, kRed, kGreen, kBlue, kWhite);
    Image sheetImage = solidTexture(64, 64, Color4B{255, 0, 255, 255})->getImage();
    auto place = [&](const Image& picture, int x0, int y0) {
        for (int y = -1; y <= picture.height; ++y) {
            for (int x = -1; x <= picture.width; ++x) {
                const int px = std::clamp(x, 0, picture.width - 1);
                const int py = std::clamp(y, 0, picture.height - 1);
                std::copy_n(picture.pixels.begin() + (py * picture.width + px) * 4, 4,
                            sheetImage.pixels.begin() + ((y0 + y) * 64 + x0 + x) * 4);
            }
        }
    };
    place(quadrants->getImage(), 10, 30);
    place(solidTexture(8, 8, kRed)->getImage(), 40, 4);
    RefPtr<Texture2D> sheet = Texture2D::createWithImage(sheetImage, "sheet");
    RefPtr<Texture2D> first = Texture2D::createInSheet(20, 20, "quadrants", sheet.get(), 10, 30);
    RefPtr<Texture2D> second = Texture2D::createInSheet(8, 8, "red", sheet.get(), 40, 4);
    ASSERT_TRUE(first && second);
    EXPECT_EQ(Texture2D::createInSheet(20, 20, "off", sheet.get(), 50, 50), nullptr);

    Scene* scene = Scene::create();
    Sprite* s = Sprite::createWithTexture(first.get());
    s->setScale(5);  // covers 150..250 × 250..350
    s->setPosition(200, 300);
    scene->addChild(s);
    Sprite* t = Sprite::createWithTexture(second.get());
    t->setScale(10);  // covers 360..440 × 260..340
    t->setPosition(400, 300);
    scene->addChild(t);
    Image img = renderScene(scene);
    EXPECT_EQ(renderer().lastDrawCalls(), 1u);
    EXPECT_TRUE(colorNear(pixelAt(img, 152, 348), kRed));    // top-left, at the very edge
    EXPECT_TRUE(colorNear(pixelAt(img, 248, 348), kGreen));  // top-right
    EXPECT_TRUE(colorNear(pixelAt(img, 152, 252), kBlue));   // bottom-left
    EXPECT_TRUE(colorNear(pixelAt(img, 248, 252), kWhite));  // bottom-right
    EXPECT_TRUE(colorNear(pixelAt(img, 140, 300), kBlack));  // outside
    EXPECT_TRUE(colorNear(pixelAt(img, 362, 338), kRed));
    EXPECT_TRUE(colorNear(pixelAt(img, 438, 262), kRed));
}

// A colour layer drawn from its sheet's white texel, between pictures of the sheet, is
// part of their batch and shows the very pixels a flat colour call shows.
TEST_F(GlRendererTest, AColourLayerFromTheSheetsWhiteTexelLooksTheSameInOneCall) {
    Image sheetImage = solidTexture(16, 16, kRed)->getImage();
    for (int y = 10; y < 16; ++y) {
        for (int x = 10; x < 16; ++x) {
            std::fill_n(sheetImage.pixels.begin() + (y * 16 + x) * 4, 4, 255);
        }
    }
    RefPtr<Texture2D> plain = Texture2D::createWithImage(sheetImage, "plain");
    RefPtr<Texture2D> white = Texture2D::createWithImage(sheetImage, "white");
    white->setWhiteTexel(12, 12);
    auto build = [](Texture2D* sheet) {
        Scene* scene = Scene::create();
        for (float x : {100.0f, 300.0f}) {
            Sprite* s =
                Sprite::createWithTexture(Texture2D::createInSheet(8, 8, "red", sheet, 0, 0));
            s->setScale(10);
            s->setPosition(x, 300);
            scene->addChild(s);
            if (x == 100) scene->addChild(LayerColor::create(Color4B{0, 90, 200, 140}));
        }
        return scene;
    };
    const Image reference = renderScene(build(plain.get()));
    EXPECT_EQ(renderer().lastDrawCalls(), 3u);
    const Image joined = renderScene(build(white.get()));
    EXPECT_EQ(renderer().lastDrawCalls(), 1u);
    EXPECT_TRUE(joined.pixels == reference.pixels);
    EXPECT_TRUE(colorNear(pixelAt(joined, 300, 300), kRed));
    EXPECT_FALSE(colorNear(pixelAt(joined, 100, 300), kRed, 40));  // under the layer
}

TEST_F(GlRendererTest, AlphaAndAdditiveQuadsOfOneTextureMixInOneCall) {
    RefPtr<Texture2D> white = solidTexture(8, 8, kWhite);
    Scene* scene = Scene::create();
    scene->addChild(LayerColor::create(Color4B{0, 0, 200, 255}));
    Sprite* normal = Sprite::createWithTexture(white.get());
    normal->setScale(10);  // 60..140 around x = 100
    normal->setPosition(100, 300);
    normal->setColor(Color3B{255, 0, 0});
    normal->setOpacity(128);
    scene->addChild(normal);
    for (float x : {140.0f, 300.0f}) {  // one over the half-transparent red, one alone
        Sprite* glow = Sprite::createWithTexture(white.get());
        glow->setScale(10);
        glow->setPosition(x, 300);
        glow->setColor(Color3B{0, 255, 0});
        glow->setOpacity(128);
        glow->setBlendFunc(BlendFunc::additive());
        scene->addChild(glow);
    }
    Image img = renderScene(scene);
    EXPECT_EQ(renderer().lastDrawCalls(), 2u);  // the colour layer, then both kinds at once
    EXPECT_TRUE(colorNear(pixelAt(img, 80, 300), Color4B{128, 0, 100, 255}));
    EXPECT_TRUE(colorNear(pixelAt(img, 120, 300), Color4B{128, 128, 100, 255}));
    EXPECT_TRUE(colorNear(pixelAt(img, 300, 300), Color4B{0, 128, 200, 255}));
}

TEST_F(GlRendererTest, TexturesUploadOnceAndAgainAfterTheirPixelsChange) {
    RefPtr<Texture2D> t = solidTexture(16, 16, kRed);
    Scene* scene = Scene::create();
    Sprite* s = Sprite::createWithTexture(t.get());
    s->setPosition(270, 480);
    scene->addChild(s);
    renderScene(scene);
    // The count is taken as a baseline, so the checks below rest on differences and not on what
    // was uploaded before.
    const std::size_t first = renderer().uploadCount();
    // The same scene is drawn again with unchanged pixels, which must not cost another upload.
    renderFrame();
    EXPECT_EQ(renderer().uploadCount(), first);
    Image green = solidTexture(16, 16, kGreen)->getImage();
    // The sprite keeps the same texture object. Only its pixels change, and the renderer has to
    // notice that by itself on the next frame.
    t->setImage(green);
    Image img = renderFrame();
    EXPECT_EQ(renderer().uploadCount(), first + 1);
    EXPECT_TRUE(colorNear(pixelAt(img, 270, 480), kGreen));
}

// What a battle makes ahead of its fight (a boss, its wreck) has its pictures uploaded
// then: the frame it first shows in uploads nothing.
TEST_F(GlRendererTest, ANodePreparedAheadShowsWithoutAnUpload) {
    RefPtr<Texture2D> t = solidTexture(16, 16, kBlue);
    RefPtr<Sprite> s(Sprite::createWithTexture(t.get()));
    s->setPosition(270, 480);
    const std::size_t before = renderer().uploadCount();
    Director::shared().prepareToDraw(s.get());
    EXPECT_EQ(renderer().uploadCount(), before + 1);
    Scene* scene = Scene::create();
    scene->addChild(s.get());
    const Image img = renderScene(scene);
    EXPECT_EQ(renderer().uploadCount(), before + 1);
    EXPECT_TRUE(colorNear(pixelAt(img, 270, 480), kBlue));
}

// A label's texture is uploaded again whenever its text changes (a score, the statistics
// corner): once the renderer has uploaded one, another upload allocates nothing.
TEST_F(GlRendererTest, APictureWhosePixelsChangeIsUploadedAgainWithoutAllocating) {
    RefPtr<Texture2D> t(solidTexture(16, 16, kRed));
    Quad quad;
    quad.br.x = quad.tr.x = quad.tl.y = quad.tr.y = 16;
    DrawList list;
    list.addQuad(t.get(), BlendFunc::alpha(), quad);
    renderer().render(list);
    t->setImage(solidTexture(16, 16, kGreen)->getImage());
    renderer().render(list);
    const std::size_t uploads = renderer().uploadCount();
    t->setImage(solidTexture(16, 16, kRed)->getImage());
    const std::uint64_t before = allocationsOnThisThread();
    renderer().render(list);
    EXPECT_EQ(allocationsOnThisThread() - before, 0u);
    EXPECT_EQ(renderer().uploadCount(), uploads + 1);
}

TEST_F(GlRendererTest, APictureFromAFileLeavesItsPixelsToGlAndReadsThemAgainWhenAsked) {
    // A 64×32 sheet file: red on the left half, nothing on the right half but a green
    // 8×8 square at (48, 8).
    Image file = solidTexture(64, 32, Color4B{0, 0, 0, 0})->getImage();
    for (int y = 0; y < 32; ++y) {
        for (int x = 0; x < 64; ++x) {
            const bool red = x < 32, green = x >= 48 && x < 56 && y >= 8 && y < 16;
            if (!red && !green) continue;
            std::uint8_t* p = file.pixels.data() + (y * 64 + x) * 4;
            p[0] = red ? 255 : 0, p[1] = green ? 255 : 0, p[2] = 0, p[3] = 255;
        }
    }
    const std::string path = makeTempDir("released") + "/sheet.png";
    ASSERT_TRUE(file.savePng(path));
    TextureCache& cache = TextureCache::shared();
    RefPtr<Texture2D> sheet = cache.addImage(path);
    ASSERT_TRUE(sheet);
    cache.removeTextureForKey(path);
    EXPECT_EQ(sheet->getSourceFile(), path);
    RefPtr<Texture2D> red = Texture2D::createInSheet(32, 32, "red", sheet.get(), 0, 0);
    RefPtr<Texture2D> made = solidTexture(8, 8, kBlue);  // made in memory: no file to read

    Scene* scene = Scene::create();
    Sprite* s = Sprite::createWithTexture(red.get());
    s->setScale(4);  // covers 136..264 × 236..364
    s->setPosition(200, 300);
    scene->addChild(s);
    Sprite* m = Sprite::createWithTexture(made.get());
    m->setPosition(400, 300);
    scene->addChild(m);
    Image img = renderScene(scene);
    EXPECT_TRUE(colorNear(pixelAt(img, 200, 300), kRed));
    EXPECT_TRUE(sheet->pixelsReleased());
    EXPECT_TRUE(sheet->getImage().pixels.size() == 64u * 32 * 4 && !sheet->pixelsReleased());
    renderFrame();  // nothing changed: no new upload, so the pixels stay until the next one
    EXPECT_FALSE(sheet->pixelsReleased());
    EXPECT_FALSE(made->pixelsReleased());
    EXPECT_FALSE(made->releasePixels());

    // What the pixels tell is still known without them in memory.
    replaceRenderer();
    renderScene(scene);
    ASSERT_TRUE(sheet->pixelsReleased());
    RefPtr<Texture2D> blank = Texture2D::createInSheet(8, 8, "blank", sheet.get(), 36, 20);
    RefPtr<Texture2D> green = Texture2D::createInSheet(8, 8, "green", sheet.get(), 48, 8);
    EXPECT_TRUE(blank->drawsNothing(BlendFunc::alpha()));
    EXPECT_FALSE(green->drawsNothing(BlendFunc::alpha()));
    EXPECT_FALSE(red->drawsNothing(BlendFunc::additive()));
    const Image copy = green->copyImage();
    ASSERT_EQ(copy.pixels.size(), 8u * 8 * 4);
    EXPECT_EQ(copy.pixels[1], 255);
    EXPECT_EQ(copy.pixels[3], 255);
    EXPECT_EQ(sheet->copyImage().pixels, file.pixels);
    EXPECT_TRUE(sheet->pixelsReleased());  // a copy decodes for itself only

    // A second context uploads it again, decoded from the file.
    replaceRenderer();
    s->setTexture(green.get());
    img = renderFrame();
    EXPECT_TRUE(colorNear(pixelAt(img, 200, 300), kGreen));
    EXPECT_EQ(renderer().uploadCount(), 2u);  // the sheet and the picture made in memory
    EXPECT_TRUE(sheet->pixelsReleased());

    // A file gone by then gives transparent pixels of the right size, and they are kept.
    std::remove(path.c_str());
    replaceRenderer();
    img = renderFrame();
    EXPECT_TRUE(colorNear(pixelAt(img, 200, 300), kBlack));
    EXPECT_TRUE(colorNear(pixelAt(img, 400, 300), kBlue));
    EXPECT_FALSE(sheet->pixelsReleased());
    EXPECT_EQ(sheet->getImage().pixels.size(), 64u * 32 * 4);
}

// A 1024×1024 sheet file (large enough to be streamed): red above row 512 (noisy in its
// blue from row 256, so that most of the file's bytes lie there), transparent below but
// for a green 64×64 square at (512, 768).
std::string writeLargeSheet(const std::string& name) {
    Image file = solidTexture(1024, 1024, Color4B{0, 0, 0, 0})->getImage();
    std::uint32_t noise = 1;
    for (int y = 0; y < 1024; ++y) {
        for (int x = 0; x < 1024; ++x) {
            const bool red = y < 512, green = x >= 512 && x < 576 && y >= 768 && y < 832;
            if (!red && !green) continue;
            noise = noise * 1664525u + 1013904223u;
            std::uint8_t* p = file.pixels.data() + (y * 1024 + x) * 4;
            p[0] = red ? 255 : 0, p[1] = green ? 255 : 0, p[3] = 255;
            p[2] = y >= 256 && red ? static_cast<std::uint8_t>(noise >> 24) : 0;
        }
    }
    std::string path = makeTempDir("streamed") + "/" + name;
    EXPECT_TRUE(file.savePng(path));
    return path;
}

TEST_F(GlRendererTest, ALargePictureGoesFromItsFileIntoGlBandByBandNeverWholeInMemory) {
    const std::string path = writeLargeSheet("sheet.png");
    TextureCache& cache = TextureCache::shared();
    RefPtr<Texture2D> sheet = cache.addImage(path);
    ASSERT_TRUE(sheet);
    cache.removeTextureForKey(path);
    EXPECT_TRUE(sheet->pixelsReleased());  // its size from the header, nothing decoded
    EXPECT_EQ(sheet->getPixelsWide(), 1024);
    EXPECT_EQ(sheet->getPixelsHigh(), 1024);

    // A renderer made anew, as after a lost context, keeps the textures' hooks: the
    // old one goes after the new one is made.
    replaceRenderer();
    RefPtr<Texture2D> red = Texture2D::createInSheet(64, 64, "red", sheet.get(), 0, 0);
    RefPtr<Texture2D> green = Texture2D::createInSheet(64, 64, "green", sheet.get(), 512, 768);
    RefPtr<Texture2D> blank = Texture2D::createInSheet(64, 64, "blank", sheet.get(), 0, 600);
    // Asking what a region holds uploads the sheet, learning its texels on the way.
    EXPECT_TRUE(blank->drawsNothing(BlendFunc::alpha()));
    EXPECT_FALSE(green->drawsNothing(BlendFunc::alpha()));
    EXPECT_EQ(renderer().uploadCount(), 1u);
    EXPECT_TRUE(sheet->pixelsReleased());

    Scene* scene = Scene::create();
    for (auto [texture, x] : {std::pair{red.get(), 150.f}, {green.get(), 350.f}}) {
        Sprite* s = Sprite::createWithTexture(texture);
        s->setPosition(x, 300);
        scene->addChild(s);
    }
    Image img = renderScene(scene);
    EXPECT_TRUE(colorNear(pixelAt(img, 150, 300), kRed));
    EXPECT_TRUE(colorNear(pixelAt(img, 350, 300), kGreen));
    EXPECT_EQ(renderer().uploadCount(), 1u);
    EXPECT_TRUE(sheet->pixelsReleased());

    // A region cut after the upload is learnt from the file band by band, still released.
    RefPtr<Texture2D> late = Texture2D::createInSheet(8, 8, "late", sheet.get(), 530, 800);
    EXPECT_FALSE(late->drawsNothing(BlendFunc::alpha()));
    EXPECT_TRUE(sheet->pixelsReleased());
    EXPECT_EQ(late->copyImage().pixels[1], 255);

    // Not drawn for a while (a screen below the running one), GL's copy is dropped; drawn
    // again, it is streamed from the file again.
    Director::shared().pushScene(Scene::create());
    for (std::uint64_t i = 0; i < GlRenderer::kIdleFramesBeforeDrop + 60; ++i) {
        Director::shared().step();
    }
    EXPECT_EQ(sheet->backendHandle, 0u);
    Director::shared().popScene();
    img = renderFrame();
    EXPECT_TRUE(colorNear(pixelAt(img, 150, 300), kRed));
    EXPECT_TRUE(colorNear(pixelAt(img, 350, 300), kGreen));
    EXPECT_EQ(renderer().uploadCount(), 2u);
    EXPECT_TRUE(sheet->pixelsReleased());
}

// The game's own sheets, copied away so that their files can go: every frame of an atlas
// knows whether it draws nothing from the one read that took the sheet into GL, however
// late it is cut, and the answers are the ones its texels give.
TEST_F(GlRendererTest, EveryFrameOfTheGamesSheetsKnowsWhatItDrawsFromTheSheetsOneRead) {
    namespace fs = std::filesystem;
    TextureCache& cache = TextureCache::shared();
    LogCapture log;
    int blankFrames = 0, checkedFrames = 0;
    for (const char* atlasName : {"battle", "select", "gate_2"}) {
        SCOPED_TRACE(atlasName);
        const std::string dir = makeTempDir(atlasName);
        const std::string plist = dir + atlasName + ".plist";
        fs::copy_file(sourcePath(std::string("assets/atlas/") + atlasName + ".plist"), plist);
        PlistValue root;
        AtlasFrames atlas;
        std::string error;
        ASSERT_TRUE(PropertyList::parse(*FileUtils::shared().getFileData(plist), root, error) &&
                    AtlasFrames::read(root, atlas, error))
            << error;
        const std::string sheetFile = dir + atlas.textureFileName;
        fs::copy_file(sourcePath("assets/atlas/" + atlas.textureFileName), sheetFile);
        Image texels;
        ASSERT_TRUE(texels.loadFile(sheetFile));
        ASSERT_GT(cache.addAtlas(plist), 0);

        // What each frame's texels hold, read from the whole picture.
        struct Holds {
            bool transparent = true, zero = true;
        };
        std::vector<Holds> holds;
        for (const AtlasFrame& f : atlas.frames) {
            Holds h;
            const int x0 = static_cast<int>(f.rect.origin.x),
                      y0 = static_cast<int>(f.rect.origin.y);
            for (int y = y0; y < y0 + static_cast<int>(f.rect.size.height); ++y) {
                for (int x = x0; x < x0 + static_cast<int>(f.rect.size.width); ++x) {
                    const std::uint8_t* px =
                        texels.pixels.data() + (static_cast<std::size_t>(y) * texels.width + x) * 4;
                    h.transparent = h.transparent && px[3] == 0;
                    h.zero = h.zero && (px[0] | px[1] | px[2] | px[3]) == 0;
                }
            }
            holds.push_back(h);
        }

        // A picture that shows takes the sheet into GL; then the sheet's file goes.
        const std::size_t uploads = renderer().uploadCount();
        const auto shown =
            std::find_if(holds.begin(), holds.end(), [](const Holds& h) { return !h.transparent; });
        ASSERT_NE(shown, holds.end());
        RefPtr<Texture2D> first = cache.addImage(atlas.frames[shown - holds.begin()].name);
        ASSERT_TRUE(first && first->getSheet());
        Scene* scene = Scene::create();
        scene->addChild(Sprite::createWithTexture(first.get()));
        renderScene(scene);
        EXPECT_EQ(renderer().uploadCount(), uploads + 1);
        const Texture2D* sheet = first->getSheet();
        EXPECT_TRUE(sheet->pixelsReleased());
        fs::remove(sheetFile);

        for (std::size_t i = 0; i < atlas.frames.size(); ++i) {
            const std::string& name = atlas.frames[i].name;
            RefPtr<Texture2D> t = cache.addImage(name);
            ASSERT_TRUE(t && t->getSheet() == sheet) << name;
            EXPECT_EQ(t->drawsNothing(BlendFunc::alpha()), holds[i].transparent) << name;
            EXPECT_EQ(t->drawsNothing(BlendFunc::additive()), holds[i].transparent) << name;
            EXPECT_EQ(t->drawsNothing(BlendFunc::premultiplied()), holds[i].zero) << name;
            blankFrames += holds[i].transparent ? 1 : 0;
            ++checkedFrames;
        }
        EXPECT_EQ(renderer().uploadCount(), uploads + 1);
    }
    EXPECT_FALSE(log.mentions("cannot read"));
    EXPECT_GT(checkedFrames, 150);  // the three sheets hold about 200
    EXPECT_GT(blankFrames, 0);
    cache.forgetAtlases();
    cache.removeAllTextures();
}

TEST_F(GlRendererTest, ALargePictureWhoseFileIsCutShortShowsWhatItHasAndTheRestTransparent) {
    const std::string path = writeLargeSheet("short.png");
    std::string bytes;
    {
        std::ifstream in(path, std::ios::binary);
        bytes.assign(std::istreambuf_iterator<char>(in), {});
    }
    std::ofstream(path, std::ios::binary | std::ios::trunc)
        .write(bytes.data(), static_cast<std::streamsize>(bytes.size() / 3));
    LogCapture log;
    TextureCache& cache = TextureCache::shared();
    RefPtr<Texture2D> sheet = cache.addImage(path);
    ASSERT_TRUE(sheet);
    cache.removeTextureForKey(path);
    RefPtr<Texture2D> red = Texture2D::createInSheet(64, 64, "red", sheet.get(), 0, 0);
    RefPtr<Texture2D> green = Texture2D::createInSheet(64, 64, "green", sheet.get(), 512, 768);
    EXPECT_FALSE(red->drawsNothing(BlendFunc::alpha()));
    EXPECT_TRUE(green->drawsNothing(BlendFunc::alpha()));  // lost with the file's end
    EXPECT_TRUE(log.mentions("short.png\": its file is damaged after row"));

    Scene* scene = Scene::create();
    Sprite* s = Sprite::createWithTexture(red.get());
    s->setPosition(150, 300);
    scene->addChild(s);
    EXPECT_TRUE(colorNear(pixelAt(renderScene(scene), 150, 300), kRed));

    // Gone altogether by the next context: transparent, logged, and kept.
    std::remove(path.c_str());
    replaceRenderer();
    EXPECT_TRUE(colorNear(pixelAt(renderFrame(), 150, 300), kBlack));
    EXPECT_TRUE(log.mentions("cannot read its 1024 x 1024 pixels"));
    EXPECT_FALSE(sheet->pixelsReleased());
}

TEST_F(GlRendererTest, LetterboxedFrameKeepsTheDesignExactFitInsideBlackBars) {
    // A 540×960 surface showing the design at half size, centred horizontally.
    placeFrame({135, 240}, {270, 480});
    Scene* scene = Scene::create();
    scene->addChild(LayerColor::create(Color4B{0, 255, 0, 255}));
    // The sprite covers design 0..40 × 920..960, flush with the corner, so a shifted or badly
    // scaled frame would move its edges past the samples below.
    Sprite* corner = Sprite::createWithTexture(solidTexture(40, 40, kRed));
    corner->setPosition(20, 940);  // top-left corner of the design
    scene->addChild(corner);
    Director::shared().runWithScene(scene);
    Director::shared().step();
    Image img = renderer().readSurface();
    // Reads raw surface pixels, with rows counted from the top and four bytes each. A design point
    // (x, y) lands at 135 + x / 2 across and 240 + (960 - y) / 2 down, so (10, 950) is found at
    // (140, 245).
    auto at = [&](int x, int y) {
        const std::uint8_t* p =
            img.pixels.data() + (static_cast<std::size_t>(y) * img.width + x) * 4;
        return Color4B{p[0], p[1], p[2], p[3]};
    };
    EXPECT_TRUE(colorNear(at(100, 480), kBlack));  // left bar
    EXPECT_TRUE(colorNear(at(270, 100), kBlack));  // top bar
    EXPECT_TRUE(colorNear(at(270, 480), kGreen));
    EXPECT_TRUE(colorNear(at(140, 245), kRed));  // design (10, 950)
    // This is design (50, 910), just past the red sprite's 40-unit edge, so the green layer shows.
    EXPECT_TRUE(colorNear(at(160, 265), kGreen));
}

TEST_F(GlRendererTest, MasksDeeperThanTheStencilBitsAreDrawnUnclipped) {
    // Ten nested masks, each a little smaller: the first eight clip, the last two do not.
    Scene* scene = Scene::create();
    Node* parent = scene;
    for (int i = 0; i < 10; ++i) {
        const float inset = static_cast<float>(i) * 10;
        // Mask i leaves a border of i × 10 on each side. The mask is moved and not its clipping
        // node, so the insets do not add up from level to level.
        LayerColor* mask = LayerColor::create(kWhite, 540 - 2 * inset, 960 - 2 * inset);
        mask->setPosition(inset, inset);
        ClippingNode* clip = ClippingNode::create(mask);
        parent->addChild(clip);
        // The next node goes inside this one, which makes the masks nest and intersect.
        parent = clip;
    }
    parent->addChild(LayerColor::create(kRed));
    Image img = renderScene(scene);
    // The eighth mask starts at x 70 and the ninth at 80. Red at 75 therefore shows that the ninth
    // no longer cuts, and black at 65, which is inside the seventh, that the eighth still does.
    EXPECT_TRUE(colorNear(pixelAt(img, 75, 480), kRed));    // inside all eight that count
    EXPECT_TRUE(colorNear(pixelAt(img, 65, 480), kBlack));  // outside the eighth
}

TEST_F(GlRendererTest, RenderTargetsHaveTheirOwnStencilAndRestoreTheScreenState) {
    Director::shared().runWithScene(Scene::create());
    // A screen frame comes first, so that the target is drawn between two screen frames.
    renderFrame();
    RefPtr<RenderTexture> rt = RenderTexture::create(100, 100);
    LayerColor* mask = LayerColor::create(kWhite, 50, 100);  // left half
    ClippingNode* clip = ClippingNode::create(mask);
    clip->addChild(LayerColor::create(kGreen, 100, 100));
    // The target is cleared to opaque blue, which is what must remain where the mask lets nothing
    // through.
    rt->beginWithClear(0, 0, 1, 1);
    rt->visitNode(clip);
    rt->end();
    // The pixels are read back only after end() has closed the drawing into the target.
    Image up = rt->newImage();
    auto texel = [&](int x, int y) {
        const std::uint8_t* p = up.pixels.data() + (static_cast<std::size_t>(y) * up.width + x) * 4;
        return Color4B{p[0], p[1], p[2], p[3]};
    };
    EXPECT_TRUE(colorNear(texel(25, 50), kGreen));
    EXPECT_TRUE(colorNear(texel(75, 50), kBlue));

    // The screen frame after the target is drawn as before: full viewport, no clipping.
    Scene* scene = Scene::create();
    scene->addChild(LayerColor::create(kRed));
    Image img = renderScene(scene);
    EXPECT_TRUE(colorNear(pixelAt(img, 5, 5), kRed));
    // This corner lies far outside the 100×100 target and its 50-wide mask, so a viewport or
    // stencil test left over from the target would turn it black.
    EXPECT_TRUE(colorNear(pixelAt(img, 535, 955), kRed));
}

}  // namespace
}  // namespace engine::testing
