/*
 * Checks bitmap-font labels from the text of a .fnt file to the quads they draw. The fixture
 * writes a page picture and the font files into a temporary directory, and labels are then created
 * from those paths through the shared font and texture caches. Layout is checked by visiting a
 * label with a neutral transform, opacity and colour and reading the quads from the draw list.
 * Further tests feed the loader shuffled, duplicate and malformed input, where the result is a
 * usable or an empty label plus log lines, and one parses a font straight from memory.
 */
#include "engine/text/LabelBMFont.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "engine/core/AllocationCounter.h"
#include "engine/core/AutoreleasePool.h"
#include "engine/core/Log.h"
#include "engine/platform/Image.h"
#include "engine/platform/TextureCache.h"
#include "engine/render/DrawList.h"
#include "engine/render/Texture2D.h"
#include "engine/text/BMFont.h"
#include "engine/text/BMFontCache.h"
#include "tests/support/EngineFixture.h"
#include "tests/support/LogCapture.h"

namespace engine {
namespace {

using engine::testing::makeTempDir;

using engine::testing::LogCapture;

// A = 10×12 glyph advancing 11, B = 8×12 advancing 9, kerning A→B −2, space advancing 5.
const char* const kFont = R"(info face="Test Face" size=16 bold=0 padding=0,0,0,0 spacing=1,1
common lineHeight=16 base=13 scaleW=64 scaleH=32 pages=1 packed=0
page id=0 file="page one.png"
chars count=3
char id=65 x=0 y=0 width=10 height=12 xoffset=1 yoffset=2 xadvance=11 page=0 chnl=15
char id=66 x=10 y=4 width=8 height=12 xoffset=0 yoffset=3 xadvance=9 page=0 chnl=15
char id=32 x=0 y=0 width=0 height=0 xoffset=0 yoffset=0 xadvance=5 page=0 chnl=15 letter="space"
kernings count=1
kerning first=65 second=66 amount=-2
)";

// Gives each test a directory holding an opaque 64 × 32 page, the size that kFont declares. Font
// files name their page without a directory, so write() puts them beside it.
class LabelBMFontTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_dir = makeTempDir("bmfont");
        Image page;
        page.width = 64;
        page.height = 32;
        page.pixels.assign(64 * 32 * 4, 255);
        // A fatal failure in SetUp keeps the test body from running, so no test goes on without
        // its page.
        ASSERT_TRUE(page.savePng(m_dir + "page one.png"));
    }
    // The caches and the pool outlive a test. Emptying them here keeps one test's fonts, pages and
    // labels from reaching the next, which may write its own f.fnt.
    void TearDown() override {
        BMFontCache::shared().removeAll();
        TextureCache::shared().removeAllTextures();
        AutoreleasePool::shared().drain();
    }

    // The stream is a temporary, so the file is flushed and closed before the path is returned and
    // can be loaded at once. Binary mode keeps CRLF and NUL bytes exactly as the tests spell them.
    std::string write(const std::string& name, const std::string& text) {
        std::ofstream(m_dir + name, std::ios::binary) << text;
        return m_dir + name;
    }

    // The label's quads in its own space (anchor at the bottom-left, at the origin).
    static std::vector<Quad> quadsOf(LabelBMFont* label, DrawList* out = nullptr) {
        DrawList list;
        label->setAnchorPoint({0, 0});
        label->visit(list, AffineTransform::identity(), 255, colors::white);
        if (out) *out = list;
        return list.quads();
    }

    std::string m_dir;
};

TEST_F(LabelBMFontTest, GlyphsArePlacedByOffsetsAdvanceAndKerning) {
    auto* label = LabelBMFont::create("AB", write("f.fnt", kFont));
    // Width is the final pen x: 11 − 2 + 9.
    EXPECT_EQ(label->getContentSize(), (Size{18, 16}));
    EXPECT_EQ(label->getAnchorPoint(), (Point{0.5f, 0.5f}));
    EXPECT_EQ(label->getBaseline(), 13);
    DrawList list;
    const auto quads = quadsOf(label, &list);
    ASSERT_EQ(quads.size(), 2u);
    // Both glyphs lie on one page, so they must share a batch.
    EXPECT_EQ(list.batchCount(), 1u);
    // A: left = 0 + 1, top = 2 below the box top (16) → y 2..14.
    EXPECT_FLOAT_EQ(quads[0].bl.x, 1);
    EXPECT_FLOAT_EQ(quads[0].bl.y, 2);
    EXPECT_FLOAT_EQ(quads[0].tr.x, 11);
    EXPECT_FLOAT_EQ(quads[0].tr.y, 14);
    // B: pen 11 − 2 = 9, yoffset 3 → y 1..13.
    EXPECT_FLOAT_EQ(quads[1].bl.x, 9);
    EXPECT_FLOAT_EQ(quads[1].bl.y, 1);
    // 9 + 8 = 17, one short of the label's width of 18, because B advances by 9 but is 8 wide.
    EXPECT_FLOAT_EQ(quads[1].tr.x, 17);
    // Texture coordinates from scaleW/scaleH, v from the top of the page.
    EXPECT_FLOAT_EQ(quads[1].tl.u, 10.0f / 64);
    EXPECT_FLOAT_EQ(quads[1].tl.v, 4.0f / 32);
    // B occupies x 10 to 18 and y 4 to 16 on the page.
    EXPECT_FLOAT_EQ(quads[1].br.u, 18.0f / 64);
    EXPECT_FLOAT_EQ(quads[1].br.v, 16.0f / 32);
}

// A score label changes on most frames of a battle: once it has held a text as long,
// laying out a new one allocates nothing, and the result is the same as a fresh label's.
TEST_F(LabelBMFontTest, ANewTextOfAKnownLengthAllocatesNothing) {
    const std::string fnt = write("f.fnt", kFont);
    auto* label = LabelBMFont::create("ABBA AB BA ABAB", fnt);
    // A second text of 15 characters, so that setString() has also run once before counting
    // starts. These two texts have 12 visible glyphs and the measured ones 11, so the measured
    // ones need no more room.
    label->setString("BBBB AA BB AAAA");
    const std::uint64_t before = allocationsOnThisThread();
    label->setString("AB AB AB AB ABA");
    label->setString("BA BA BA BA BAB");
    EXPECT_EQ(allocationsOnThisThread() - before, 0u);
    auto* fresh = LabelBMFont::create("BA BA BA BA BAB", fnt);
    EXPECT_EQ(label->getContentSize(), fresh->getContentSize());
    const auto a = quadsOf(label), b = quadsOf(fresh);
    ASSERT_EQ(a.size(), b.size());
    // Comparing left edges glyph by glyph would show a pen position or kerning left over from an
    // earlier text.
    for (std::size_t i = 0; i < a.size(); ++i) EXPECT_EQ(a[i].bl.x, b[i].bl.x) << i;
}

TEST_F(LabelBMFontTest, LinesAndAlignment) {
    const std::string fnt = write("f.fnt", kFont);
    struct Case {
        const char* text;
        TextAlignment align;
        Size box;
        float secondLineAX;  // left edge of the A on the second line
    };
    // The first line is 18 wide and the second 11, leaving 7 to share out: none for left, 7 for
    // right, 3.5 for centre. The A's own xoffset of 1 comes on top. In the last case the first
    // line is 11 + 5 = 16 wide, so 5 is left.
    const Case cases[] = {
        {"AB\nA", TextAlignment::Left, {18, 32}, 1},
        {"AB\nA", TextAlignment::Right, {18, 32}, 1 + 7},
        {"AB\nA", TextAlignment::Center, {18, 32}, 1 + 3.5f},
        // CR is ignored, so CRLF breaks once.
        {"AB\r\nA", TextAlignment::Right, {18, 32}, 8},
        // Trailing spaces count in the line width.
        {"A \nA", TextAlignment::Right, {16, 32}, 1 + 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        auto* label = LabelBMFont::create(c.text, fnt, c.align);
        EXPECT_EQ(label->getContentSize(), c.box);
        const auto quads = quadsOf(label);
        ASSERT_FALSE(quads.empty());
        // Quads follow the text, so the last one is the A of the second line.
        const Quad& last = quads.back();
        EXPECT_FLOAT_EQ(last.bl.x, c.secondLineAX);
        // Second line: top 16 + 2 below the box top (32).
        EXPECT_FLOAT_EQ(last.tl.y, 32 - 18);
    }
    // A trailing line feed adds an empty line.
    EXPECT_EQ(LabelBMFont::create("A\n", fnt)->getContentSize(), (Size{11, 32}));
}

TEST_F(LabelBMFontTest, MissingGlyphsAreSkippedAndLoggedOncePerFont) {
    LogCapture logs;
    auto* label = LabelBMFont::create("AZB", write("f.fnt", kFont));
    // Z draws nothing and breaks the kerning pair: B sits at 11.
    const auto quads = quadsOf(label);
    ASSERT_EQ(quads.size(), 2u);
    EXPECT_FLOAT_EQ(quads[1].bl.x, 11);
    // 11 + 9 = 20, without the −2 that A and B would get side by side.
    EXPECT_EQ(label->getContentSize().width, 20);
    label->setString("ZZ");
    // Uses the same path without writing the file again. Four Zs in three texts and two labels
    // must still give one log line, so what has been reported has to be remembered with the font
    // and not with the label.
    LabelBMFont::create("Z", m_dir + "f.fnt");
    EXPECT_EQ(logs.count("U+005A"), 1);
}

TEST_F(LabelBMFontTest, LoaderToleratesOrderDuplicatesAndUnknowns) {
    LogCapture logs;
    // Lines shuffled, blank lines, CRLF, unknown tags and attributes, a duplicate glyph
    // (the later wins), a bad number (default used), a char without id (skipped).
    const std::string text =
        "\r\nchar id=65 x=0 y=0 width=4 height=4 xadvance=3\r\n"
        "page id=0 file=\"page one.png\" extra=1\r\n"
        "mystery tag=1\r\n"
        "char x=1 width=2 height=2 xadvance=50\r\n"
        "char id=65 x=0 y=0 width=10 height=12 xoffset=1 yoffset=2 xadvance=11 letter=\"A\"\r\n"
        "char id=66 x=0 y=0 width=8 height=12 xadvance=nine\r\n"
        "\r\n"
        "common lineHeight=20 base=15 scaleW=0 scaleH=0\r\n";
    auto* label = LabelBMFont::create("AB", write("shuffled.fnt", text));
    // A advances by 11, as the later of its two lines says, and B by the default of 0. The earlier
    // A would have given 3, and the char without an id must not add its 50. The height of 20 comes
    // from a common line that stands after the glyphs using it.
    EXPECT_EQ(label->getContentSize(), (Size{11, 20}));
    // A bad xadvance costs B its advance but not its picture.
    EXPECT_EQ(label->getQuadCount(), 2u);
    EXPECT_EQ(logs.count("char without a valid id"), 1);
    EXPECT_EQ(logs.count("xadvance=\"nine\" is not a whole number"), 1);
    // scaleW/H of 0: the page picture's own size (64 × 32) gives the coordinates.
    const auto quads = quadsOf(label);
    EXPECT_FLOAT_EQ(quads[0].br.u, 10.0f / 64);
    EXPECT_FLOAT_EQ(quads[0].br.v, 12.0f / 32);
}

TEST_F(LabelBMFontTest, MalformedFilesGiveAnEmptyLabel) {
    struct Case {
        const char* name;
        std::string text;
        const char* reason;
    };
    // A sound glyph line, so that the cases using it fail for the defect they are named after and
    // not for want of glyphs.
    const std::string chars = "char id=65 width=10 height=12 xadvance=11\n";
    // The binary header and the lone NUL are built with explicit lengths, because a plain C string
    // would end at the first zero byte. A page line without a file counts as no page at all, hence
    // the same reason for both cases.
    const Case cases[] = {
        {"xml.fnt", "  \n<?xml version=\"1.0\"?><font><common lineHeight=\"16\"/></font>", "XML"},
        {"binary.fnt", std::string("BMF\x03\x01\x00\x00", 7), "binary"},
        {"nul.fnt",
         "common lineHeight=16\npage id=0 file=\"page one.png\"\n" + std::string(1, '\0') + chars,
         "line 3 holds a NUL byte"},
        {"nocommon.fnt", "page id=0 file=\"page one.png\"\n" + chars, "no common"},
        {"nopage.fnt", "common lineHeight=16\n" + chars, "no page"},
        {"nofile.fnt", "common lineHeight=16\npage id=0\n" + chars, "no page"},
        {"empty.fnt", "", "no common"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LogCapture logs;
        auto* label = LabelBMFont::create("AAA", write(c.name, c.text));
        EXPECT_EQ(label->getContentSize(), Size{});
        EXPECT_EQ(label->getQuadCount(), 0u);
        EXPECT_EQ(quadsOf(label).size(), 0u);
        // The file name may turn up in more than one line, but the reason must be given exactly
        // once.
        EXPECT_GE(logs.count(c.name), 1);
        EXPECT_EQ(logs.count(c.reason), 1);
    }
    LogCapture logs;
    // A file that cannot be found behaves like a malformed one: the caller gets an empty label,
    // not null, and can use it without a check.
    auto* missing = LabelBMFont::create("A", "no/such/font.fnt");
    EXPECT_EQ(missing->getQuadCount(), 0u);
    EXPECT_GE(logs.count("no/such/font.fnt"), 1);
}

TEST_F(LabelBMFontTest, GlyphsOfAMissingPageStillAdvance) {
    std::string text(kFont);
    // 12 is the length of the name being replaced. The new name has no file behind it, while the
    // glyph metrics stay as they were.
    text.replace(text.find("page one.png"), 12, "gone.png");
    auto* label = LabelBMFont::create("AB", write("gone.fnt", text));
    // Same size as with the page present, since layout needs just the numbers in the font file.
    // Text does not shift when a picture is missing.
    EXPECT_EQ(label->getContentSize(), (Size{18, 16}));
    EXPECT_EQ(quadsOf(label).size(), 0u);
}

TEST_F(LabelBMFontTest, DuplicatePagesAndKerningPairs) {
    LogCapture logs;
    std::string text(kFont);
    // Repeats page 0 and the A→B pair with other values. The later line wins in both cases, so
    // kerning becomes 3 and the page the 16 × 16 picture.
    text += "page id=0 file=\"later.png\"\nkerning first=65 second=66 amount=3\n";
    Image small;
    small.width = small.height = 16;
    small.pixels.assign(16 * 16 * 4, 255);
    ASSERT_TRUE(small.savePng(m_dir + "later.png"));
    auto* label = LabelBMFont::create("AB", write("dup.fnt", text));
    EXPECT_EQ(logs.count("page 0 given twice"), 1);
    EXPECT_EQ(label->getContentSize().width, 11 + 3 + 9);
    DrawList list;
    quadsOf(label, &list);
    ASSERT_EQ(list.commands().size(), 1u);
    // The width tells the pages apart: 16 is the later one, 64 would be the first.
    EXPECT_EQ(list.commands()[0].texture->getPixelsWide(), 16);
}

TEST_F(LabelBMFontTest, ColourAndOpacityPerLabelAndPerGlyph) {
    auto* label = LabelBMFont::create("ABA", write("f.fnt", kFont));
    label->setColor({255, 0, 255});
    label->setOpacity(200);
    label->setGlyphColor(1, {0, 255, 255});
    // Index 2 is the last A. The same index is looked at again after the text changes, to see that
    // this opacity is gone.
    label->setGlyphOpacity(2, 0);
    label->setGlyphOpacity(99, 0);  // out of range: ignored
    auto quads = quadsOf(label);
    ASSERT_EQ(quads.size(), 2u);  // the third glyph is fully transparent
    EXPECT_EQ(quads[0].tr.color, (Color4B{255, 0, 255, 200}));
    // Label and glyph colours multiply channel by channel: (255, 0, 255) with (0, 255, 255) leaves
    // just the blue. The label's opacity of 200 still applies.
    EXPECT_EQ(quads[1].tr.color, (Color4B{0, 0, 255, 200}));
    // New text resets the per-glyph tints.
    label->setString("AAB");
    quads = quadsOf(label);
    ASSERT_EQ(quads.size(), 3u);
    EXPECT_EQ(quads[2].tr.color, (Color4B{255, 0, 255, 200}));
}

// Needs no fixture, because parse() takes the text itself and opens no page picture.
TEST(BMFontParse, QuotedStringsAndNegativeNumbers) {
    const BMFont font = BMFont::parse(
        "common lineHeight=-3 base=2\npage id=1 file=\"a b \"c.png\n"
        "char id=32 xoffset=-4 yoffset=-1 xadvance=7\nchar id=-5 width=3\n"
        "kerning first=32 second=32\n",
        "inline");
    ASSERT_EQ(font.pages().size(), 1u);
    // The string ends at the second quote, and the stray text after it is dropped without losing
    // the page.
    EXPECT_EQ(font.pages().at(1), "a b ");
    // A negative line height is raised to 0, whereas the negative offsets checked below are valid
    // and kept.
    EXPECT_EQ(font.lineHeight(), 0);
    ASSERT_NE(font.glyph(U' '), nullptr);
    EXPECT_EQ(font.glyph(U' ')->xoffset, -4);
    // The char with id −5 is skipped, leaving the space.
    EXPECT_EQ(font.glyphCount(), 1u);
    // A pair given without an amount kerns by 0.
    EXPECT_EQ(font.kerning(U' ', U' '), 0);
}

}  // namespace
}  // namespace engine
