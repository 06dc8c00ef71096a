/*
 * Renders short strings through LabelTTF and TextRasterizer, then checks the resulting pixels,
 * sizes, line counts and log messages. Most of the layout tests create a label, let inkOf reduce
 * its texture to a bounding box and an alpha sum, and compare those with the requested box or with
 * a second label. Others watch state that outlives a label: the faces held open by the shared
 * rasterizer, the frame count advanced by the shared Director, and the generation number of a
 * texture. Expected positions are given as bounds rather than exact texels, so glyph side bearings
 * do not matter.
 */
#include "engine/text/LabelTTF.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/AutoreleasePool.h"
#include "engine/core/Log.h"
#include "engine/director/Director.h"
#include "engine/render/DrawList.h"
#include "engine/render/Texture2D.h"
#include "engine/text/FontTable.h"
#include "engine/text/TextRasterizer.h"
#include "tests/support/LogCapture.h"

namespace engine {
namespace {

// Extent of the drawn pixels of a label's texture, in texels (y down).
struct Ink {
    // The minimums start huge and the maximums at -1, so the first counted pixel sets all four.
    // maxX and maxY are exclusive, one past the last inked texel, and a maxX still at -1 is what
    // marks the ink as empty.
    int minX = 1 << 30, minY = 1 << 30, maxX = -1, maxY = -1;
    long coverage = 0;
    bool empty() const { return maxX < 0; }
    float midX() const { return (minX + maxX + 1) / 2.0f; }
    float midY() const { return (minY + maxY + 1) / 2.0f; }
};

// A label without a texture, as after setting an empty string, gives an empty Ink instead of a
// null dereference.
Ink inkOf(const LabelTTF* label) {
    Ink ink;
    if (!label->getTexture()) return ink;
    const Image& img = label->getTexture()->getImage();
    for (int y = 0; y < img.height; ++y) {
        for (int x = 0; x < img.width; ++x) {
            // Pixels are four bytes each, row by row, with alpha last. In an image 300 wide, x 2
            // and y 1 read index (300 + 2) * 4 + 3 = 1211. The cast makes the multiplication run
            // in size_t.
            const int a = img.pixels[(static_cast<std::size_t>(y) * img.width + x) * 4 + 3];
            // Faint antialiased edges below a quarter of full alpha are ignored, so they widen
            // neither the box nor the coverage.
            if (a < 64) continue;
            ink.minX = std::min(ink.minX, x), ink.maxX = std::max(ink.maxX, x + 1);
            ink.minY = std::min(ink.minY, y), ink.maxY = std::max(ink.maxY, y + 1);
            // Summing alpha instead of counting pixels lets coverage tell heavier strokes from
            // thin ones, even when the boxes are alike.
            ink.coverage += a;
        }
    }
    return ink;
}

using engine::testing::LogCapture;

class LabelTTFTest : public ::testing::Test {
protected:
    // The tests keep raw pointers from create and do not release them, so the pool is drained
    // after the test body, when no label is in use any more.
    void TearDown() override { AutoreleasePool::shared().drain(); }
};

TEST_F(LabelTTFTest, EveryFontNameTheGameUsesMapsToAnInstalledFace) {
    for (const char* name : {"Helvetica-Bold", "Thonburi", "", "Helvetica"}) {
        const auto faces = facesForFont(name);
        // Must stop the test when it fails, since front() on an empty list is undefined.
        ASSERT_FALSE(faces.empty()) << name;
        EXPECT_TRUE(std::filesystem::exists(faces.front().file))
            << name << " -> " << faces.front().file;
    }
    // The bold face really is a different, heavier face.
    const Ink bold = inkOf(LabelTTF::create("确认 Menu", "Helvetica-Bold", 36));
    const Ink regular = inkOf(LabelTTF::create("确认 Menu", "Thonburi", 36));
    // Asks for over 10% more ink, in integer arithmetic: a regular coverage of 1000 needs a bold
    // one above 1100.
    EXPECT_GT(bold.coverage, regular.coverage * 11 / 10);
}

TEST_F(LabelTTFTest, PlainLatinTextOpensOneSmallFaceAndNoCjkOne) {
    const auto faces = facesForFont(kLatinFont);
    ASSERT_EQ(faces.size(), 1u);
    EXPECT_TRUE(std::filesystem::exists(faces.front().file));
    EXPECT_EQ(std::filesystem::path(faces.front().file).extension(), ".ttf");
    const Ink ink = inkOf(LabelTTF::create("2.20 ms (peak 150.24)\n7 draws (11)", kLatinFont, 14));
    EXPECT_FALSE(ink.empty());
    // A second face opened for the digits, the brackets or the line feed would raise this count.
    EXPECT_EQ(TextRasterizer::shared().openFaceCount(), 1u);
}

// Idle time is counted in Director frames, so the test steps the shared Director instead of
// waiting. Both fonts are drawn first, one is then left idle, later both are, and finally the
// saved renderings are compared with fresh ones.
TEST_F(LabelTTFTest, FacesIdleForAWhileCloseAndDrawTheSameTextTheSameWhenOpenedAgain) {
    TextRasterizer& text = TextRasterizer::shared();
    const auto draw = [&](const char* font, const char* what) {
        return text.render(what, font, 36, {}, TextAlignment::Left, VerticalTextAlignment::Top);
    };
    const char* kLines = "航道已经打通。\nScore 1250 ！";
    const RenderedText bold = draw("Helvetica-Bold", kLines);
    const RenderedText regular = draw("Thonburi", kLines);
    ASSERT_FALSE(bold.image.empty());
    ASSERT_GE(text.openFaceCount(), 3u);  // the CJK faces and the fallback

    // The regular face keeps drawing; the bold one has nothing to draw.
    for (std::uint64_t i = 0; i <= TextRasterizer::kIdleFramesBeforeClose; ++i) {
        // A single digit now and then keeps the regular face in use without touching the CJK or
        // fallback faces, which go idle along with the bold one.
        if (i % 60 == 0) draw("Thonburi", "0");
        Director::shared().step();
    }
    const std::size_t open = text.openFaceCount();
    EXPECT_LT(open, 3u);
    EXPECT_GE(open, 1u);
    // With no drawing in this second run of frames, the regular face passes the idle limit as well
    // and the count reaches zero.
    for (std::uint64_t i = 0; i <= TextRasterizer::kIdleFramesBeforeClose; ++i) {
        Director::shared().step();
    }
    EXPECT_EQ(text.openFaceCount(), 0u);

    for (const auto& [font, before] :
         {std::pair{"Helvetica-Bold", &bold}, {"Thonburi", &regular}}) {
        const RenderedText again = draw(font, kLines);
        // Compares every byte, so a reopened face must give the same rasterization and not merely
        // the same layout.
        EXPECT_EQ(again.image.pixels, before->image.pixels) << font;
        EXPECT_EQ(again.size, before->size) << font;
        EXPECT_EQ(again.lineCount, 2);
        EXPECT_EQ(again.lineHeight, before->lineHeight) << font;
    }
    EXPECT_GE(text.openFaceCount(), 3u);
    // The stepped Director is shared by the whole process, so it is reset for whatever runs next.
    Director::shared().reset();
}

TEST_F(LabelTTFTest, UnknownFontIsLoggedOnceAndDrawnWithTheDefault) {
    LogCapture logs;
    const Ink unknown = inkOf(LabelTTF::create("abc", "NoSuchFont-Zx", 30));
    // The text differs from the first label's, so this is a separate drawing with the same unknown
    // font, and the name must still appear in the log just once.
    LabelTTF::create("abcd", "NoSuchFont-Zx", 30);
    const Ink fallback = inkOf(LabelTTF::create("abc", "", 30));
    EXPECT_EQ(logs.count("NoSuchFont-Zx"), 1);
    EXPECT_EQ(unknown.coverage, fallback.coverage);
}

TEST_F(LabelTTFTest, ChineseTextIsDrawnWithRealGlyphs) {
    // Characters a face lacks all draw the same placeholder box; real glyphs differ.
    const Ink a = inkOf(LabelTTF::create("确", "Helvetica-Bold", 40));
    const Ink b = inkOf(LabelTTF::create("认", "Helvetica-Bold", 40));
    ASSERT_FALSE(a.empty());
    EXPECT_NE(a.coverage, b.coverage);
    const auto* label = LabelTTF::create("资源加载中", "Thonburi", 30);
    EXPECT_EQ(label->getLineCount(), 1);
    // Five ideographs at 30 units each.
    EXPECT_NEAR(label->getContentSize().width, 150, 2);
}

TEST_F(LabelTTFTest, TextIsPlacedInTheBoxByBothAlignments) {
    struct Case {
        TextAlignment h;
        VerticalTextAlignment v;
    };
    // Five of the nine combinations are enough for every horizontal and every vertical alignment
    // to appear at least once.
    const Case cases[] = {
        {TextAlignment::Left, VerticalTextAlignment::Top},
        {TextAlignment::Center, VerticalTextAlignment::Center},
        {TextAlignment::Right, VerticalTextAlignment::Bottom},
        {TextAlignment::Left, VerticalTextAlignment::Bottom},
        {TextAlignment::Right, VerticalTextAlignment::Top},
    };
    const Size box{300, 200};
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "h " << int(c.h) << " v " << int(c.v));
        auto* label = LabelTTF::create("Hello", "Helvetica-Bold", 30, box, c.h, c.v);
        EXPECT_EQ(label->getContentSize(), box);
        // The texture has the size of the box, not of the text, so texel coordinates from inkOf
        // can be compared directly with box coordinates below.
        ASSERT_EQ(label->getTexture()->getPixelsWide(), 300);
        ASSERT_EQ(label->getTexture()->getPixelsHigh(), 200);
        const Ink ink = inkOf(label);
        ASSERT_FALSE(ink.empty());
        if (c.h == TextAlignment::Left) {
            EXPECT_LT(ink.minX, 6);
        }
        if (c.h == TextAlignment::Center) {
            EXPECT_NEAR(ink.midX(), 150, 4);
        }
        if (c.h == TextAlignment::Right) {
            EXPECT_GT(ink.maxX, 292);
        }
        // Vertical bounds are expressed in line heights. For a line height of 36, top text must
        // end above 36, centred text must lie between 64 and 136, and bottom text must start below
        // 164.
        const float line = label->getLineHeight();
        if (c.v == VerticalTextAlignment::Top) {
            EXPECT_LT(ink.maxY, line);
        }
        if (c.v == VerticalTextAlignment::Center) {
            EXPECT_GT(ink.minY, 100 - line);
            EXPECT_LT(ink.maxY, 100 + line);
        }
        if (c.v == VerticalTextAlignment::Bottom) {
            EXPECT_GT(ink.minY, 200 - line);
        }
    }
}

TEST_F(LabelTTFTest, LinesWrapInsideTheBoxWidth) {
    // A width of 0 means no wrapping. A lines value of 0 means the exact count depends on the
    // glyph widths, so the test asks for more than two.
    struct Case {
        const char* text;
        float width;
        int lines;
    };
    // The ten ideographs at width 125 split as 4 + 4 + 2, since four take 120 units and a fifth
    // would need 150. The last text gives five lines because the blank one counts too.
    const Case cases[] = {
        // Breaks between words; the spaces at the break are dropped.
        {"aaaa bbbb cccc dddd", 200, 2},
        // Chinese has no spaces: it breaks between characters (30 units each, 4 per line).
        {"确认放弃本场游戏确认", 125, 3},
        // A word longer than the box is broken inside.
        {"WWWWWWWWWWWWWWWWWWWW", 100, 0},
        // Explicit line feeds, CRLF counting once, and a blank line.
        {"one\ntwo\r\nthree\n\nfive", 0, 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        auto* label = LabelTTF::create(c.text, "Thonburi", 30, Size{c.width, 0},
                                       TextAlignment::Left, VerticalTextAlignment::Top);
        if (c.lines > 0) {
            EXPECT_EQ(label->getLineCount(), c.lines);
        } else {
            EXPECT_GT(label->getLineCount(), 2);
        }
        // Height grows with the lines when the box has no height.
        EXPECT_FLOAT_EQ(label->getContentSize().height,
                        label->getLineCount() * label->getLineHeight());
        const Ink ink = inkOf(label);
        if (c.width > 0) {
            EXPECT_EQ(label->getContentSize().width, c.width);
            EXPECT_LE(ink.maxX, c.width);
        }
        // Ink must reach into the last line: with three lines, its lower edge lies beyond two line
        // heights. This holds because no case ends in a blank line.
        EXPECT_GT(ink.maxY, (label->getLineCount() - 1) * label->getLineHeight());
    }
}

TEST_F(LabelTTFTest, CjkClosingPunctuationStaysOnItsLine) {
    // Width for exactly four ideographs: the comma must not open the second line.
    auto* label = LabelTTF::create("确认放弃，本场", "Thonburi", 30, Size{121, 0},
                                   TextAlignment::Left, VerticalTextAlignment::Top);
    EXPECT_EQ(label->getLineCount(), 2);
    // Shows that the width itself is sufficient: four ideographs take 120 of the 121 units and
    // stay on one line.
    auto* plain = LabelTTF::create("确认放弃", "Thonburi", 30, Size{121, 0}, TextAlignment::Left,
                                   VerticalTextAlignment::Top);
    EXPECT_EQ(plain->getLineCount(), 1);
}

TEST_F(LabelTTFTest, LeadingSpacesShiftLeftAlignedText) {
    // The game centres short messages by padding them with spaces.
    const Size box{400, 100};
    const Ink plain = inkOf(LabelTTF::create("确认退出吗", "Helvetica-Bold", 36, box,
                                             TextAlignment::Left, VerticalTextAlignment::Center));
    const Ink padded = inkOf(LabelTTF::create("    确认退出吗", "Helvetica-Bold", 36, box,
                                              TextAlignment::Left, VerticalTextAlignment::Center));
    // Spaces are dropped at a wrap, but those at the start of the text must keep their width. Four
    // of them have to move the ink by more than 30 texels.
    EXPECT_GT(padded.minX, plain.minX + 30);
}

TEST_F(LabelTTFTest, ContentSizeFollowsTheTextWithoutABox) {
    auto* label = LabelTTF::create("ab", "", 24);
    const Size two = label->getContentSize();
    label->setString("abab");
    // Twice the text should be about twice as wide; the factor 1.8 leaves room for rounding and
    // spacing.
    EXPECT_GT(label->getContentSize().width, two.width * 1.8f);
    EXPECT_EQ(label->getContentSize().height, two.height);
    label->setString("");
    EXPECT_EQ(label->getContentSize(), Size{});
    EXPECT_EQ(label->getTexture(), nullptr);
    DrawList list;
    // Visiting a label that has no texture must be harmless and add nothing to the draw list.
    label->visit(list, AffineTransform::identity(), 255, colors::white);
    EXPECT_EQ(list.quadCount(), 0u);
    // A box keeps its size even when empty.
    label->setDimensions({50, 40});
    EXPECT_EQ(label->getContentSize(), (Size{50, 40}));
}

TEST_F(LabelTTFTest, RedrawsOnlyWhenTheTextOrLayoutChanges) {
    auto* label = LabelTTF::create("0%", "Helvetica-Bold", 30);
    const Texture2D* texture = label->getTexture();
    // The generation rises when the texture is redrawn, so an unchanged number proves that the
    // four setters below caused no redraw. Two of them set the value already in place, and the
    // other two change just colour and position.
    const std::uint64_t first = texture->getGeneration();
    label->setColor({255, 237, 47});
    label->setString("0%");
    label->setFontSize(30);
    label->setPosition(10, 10);
    EXPECT_EQ(texture->getGeneration(), first);
    label->setString("50%");
    const std::uint64_t second = texture->getGeneration();
    EXPECT_GT(second, first);
    label->setFontSize(40);
    EXPECT_GT(texture->getGeneration(), second);
    // Redrawn into the same texture object, resized to the new text.
    ASSERT_EQ(label->getTexture(), texture);
    EXPECT_GT(label->getContentSize().height, 40);
    EXPECT_EQ(label->getTextureRect().size.width, texture->getPixelsWide());

    // The colour tints the white glyphs through the quad colour.
    DrawList list;
    label->setOpacity(128);
    label->visit(list, AffineTransform::identity(), 255, colors::white);
    ASSERT_EQ(list.quadCount(), 1u);
    // White and 255 from the parent leave the label's own colour and opacity unchanged, so the
    // quad carries exactly the values set above.
    EXPECT_EQ(list.quads()[0].bl.color, (Color4B{255, 237, 47, 128}));
    EXPECT_EQ(list.commands()[0].texture, label->getTexture());
}

TEST_F(LabelTTFTest, BadSizesDoNotBreakTheLabel) {
    LogCapture logs;
    auto* zero = LabelTTF::create("x", "", 0);
    // A font size of 0 still gives a label with a positive height, and the log mentions the size.
    EXPECT_GT(zero->getContentSize().height, 0);
    EXPECT_GE(logs.count("font size"), 1);
    auto* huge = LabelTTF::create("x", "", 20, Size{100000, 10}, TextAlignment::Left,
                                  VerticalTextAlignment::Top);
    // The requested width of 100000 is cut to 4096 texels, with a message in the log.
    EXPECT_EQ(huge->getTexture()->getPixelsWide(), 4096);
    EXPECT_GE(logs.count("clipped"), 1);
}

}  // namespace
}  // namespace engine
