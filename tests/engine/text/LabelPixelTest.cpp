/*
 * Draws labels into a picture and probes single pixels, which covers the whole way from text
 * through texture and quads to the screen for both outline and bitmap fonts. Each test puts one
 * label at known coordinates in a scene, renders it, and compares points inside and outside the
 * glyphs with the expected colour through colorNear. Probe points are scene coordinates with y up,
 * while picture rows run down.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "engine/platform/Image.h"
#include "engine/render/Texture2D.h"
#include "engine/scene/Scene.h"
#include "engine/text/BMFontCache.h"
#include "engine/text/LabelBMFont.h"
#include "engine/text/LabelTTF.h"
#include "tests/engine/render/GlFixture.h"
#include "tests/support/EngineFixture.h"

namespace engine::testing {
namespace {

// What a probe finds where nothing was drawn.
constexpr Color4B kBlack{0, 0, 0, 255};

using LabelPixelTest = GlTest;

TEST_F(LabelPixelTest, TtfLabelShowsTintedTextUprightInItsBox) {
    // A full block glyph gives a solid area to probe.
    auto* label = LabelTTF::create("\u2588", "Helvetica-Bold", 40, Size{200, 200},
                                   TextAlignment::Left, VerticalTextAlignment::Top);
    label->setColor({255, 237, 47});
    label->setPosition(270, 480);  // the box spans 170..370 × 380..580
    const Image& pixels = label->getTexture()->getImage();
    // Starting values that any solid pixel replaces. If there is none, maxX − minX stays negative
    // and the ASSERT below ends the test.
    int minX = pixels.width, maxX = -1, minY = pixels.height, maxY = -1;
    for (int y = 0; y < pixels.height; ++y) {
        for (int x = 0; x < pixels.width; ++x) {
            // Byte 3 of a pixel is its alpha. Below 250 it counts as a soft edge and is left out,
            // so the middle of the extent lies in solid colour.
            if (pixels.pixels[(static_cast<std::size_t>(y) * pixels.width + x) * 4 + 3] < 250) {
                continue;
            }
            minX = std::min(minX, x), maxX = std::max(maxX, x);
            minY = std::min(minY, y), maxY = std::max(maxY, y);
        }
    }
    ASSERT_GT(maxX - minX, 10);
    ASSERT_GT(maxY - minY, 10);
    Scene* scene = Scene::create();
    scene->addChild(label);
    // Texel (x, y) of the label appears at (170 + x, 580 − y), measured from the box's top-left
    // corner.
    const Image img = renderScene(scene);
    // The glyph sits at the top-left of the box on screen, in the label's colour.
    EXPECT_TRUE(colorNear(pixelAt(img, 170 + (minX + maxX) / 2.0f, 580 - (minY + maxY) / 2.0f),
                          {255, 237, 47, 255}));
    // Both points lie 10 above the bottom of the box, near its right and left ends. Text drawn
    // upside down would land at the bottom left and light the second one.
    EXPECT_TRUE(colorNear(pixelAt(img, 360, 390), kBlack));
    EXPECT_TRUE(colorNear(pixelAt(img, 175, 390), kBlack));
}

TEST_F(LabelPixelTest, BitmapGlyphsSampleTheirPageRegion) {
    const std::string dir = makeTempDir("bmpixels");
    Image page;
    page.width = 32;
    page.height = 16;
    page.pixels.resize(32 * 16 * 4);
    for (int y = 0; y < 16; ++y) {
        for (int x = 0; x < 32; ++x) {
            std::uint8_t* p = &page.pixels[(static_cast<std::size_t>(y) * 32 + x) * 4];
            // The left half is red and the right half green, split at x = 16 exactly where the
            // region of A ends and that of B begins.
            p[0] = x < 16 ? 255 : 0;
            p[1] = x < 16 ? 0 : 255;
            p[2] = 0;
            p[3] = 255;
        }
    }
    ASSERT_TRUE(page.savePng(dir + "page.png"));
    std::ofstream(dir + "rg.fnt") << "common lineHeight=16 base=12 scaleW=32 scaleH=16\n"
                                     "page id=0 file=\"page.png\"\n"
                                     "char id=65 x=0 y=0 width=16 height=16 xadvance=16\n"
                                     "char id=66 x=16 y=0 width=16 height=16 xadvance=16\n";
    auto* label = LabelBMFont::create("AB", dir + "rg.fnt");
    label->setAnchorPoint({0, 0});
    label->setPosition(100, 100);
    label->setScale(4);  // A covers 100..164, B 164..228
    label->setGlyphColor(1, {128, 128, 128});
    Scene* scene = Scene::create();
    scene->addChild(label);
    const Image img = renderScene(scene);
    // The centre of A is at 100 + 32 and that of B at 164 + 32; 240 is past the end of B at 228.
    // B's green of 255 is tinted by 128/255 and shows as 128.
    EXPECT_TRUE(colorNear(pixelAt(img, 132, 132), {255, 0, 0, 255}));
    EXPECT_TRUE(colorNear(pixelAt(img, 196, 132), {0, 128, 0, 255}));
    EXPECT_TRUE(colorNear(pixelAt(img, 240, 132), kBlack));
    // The font cache is shared by the whole program, so this font would otherwise outlive the
    // test.
    BMFontCache::shared().removeAll();
}

TEST_F(LabelPixelTest, FontWithALegacyCodePageFaceDrawsItsGlyphs) {
    // Its face name is in GBK, which no reader of the file needs.
    auto* label =
        LabelBMFont::create("AB", sourcePath("tests/fixtures/other-tools/legacy_face.fnt"));
    label->setAnchorPoint({0, 0});
    label->setPosition(100, 100);
    // One label unit covers 8 pixels, so label point (7.5, 7.5) is probed at (160, 160).
    label->setScale(8);
    Scene* scene = Scene::create();
    scene->addChild(label);
    const Image img = renderScene(scene);
    constexpr Color4B kWhite{255, 255, 255, 255};
    // A (x 1..13, y 4..20 in the label) shows its filled triangle, B (from pen 14 − 3)
    // its stem; left of A's offset is empty.
    EXPECT_TRUE(colorNear(pixelAt(img, 100 + 7.5f * 8, 100 + 7.5f * 8), kWhite));
    EXPECT_TRUE(colorNear(pixelAt(img, 100 + 12.5f * 8, 100 + 11.5f * 8), kWhite));
    EXPECT_TRUE(colorNear(pixelAt(img, 100 + 0.5f * 8, 100 + 12 * 8), kBlack));
    BMFontCache::shared().removeAll();
}

}  // namespace
}  // namespace engine::testing
