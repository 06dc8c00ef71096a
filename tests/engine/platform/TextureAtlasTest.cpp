/*
 * Checks that TextureCache can serve a picture from a region of an atlas sheet under the picture's
 * own file name, and that it falls back to the file when the atlas cannot give it. The tests write
 * an atlas list into a temporary search path, register it, then request pictures directly, through
 * sprites or asynchronously. Colours tell where the pixels came from: red and green from the
 * sheet, yellow from a separate file. The draw list of a stepped scene then shows which nodes
 * share a batch. Atlases, textures and search paths are process-wide, so TearDown resets them.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/director/Director.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/Image.h"
#include "engine/platform/TextureCache.h"
#include "engine/render/DrawList.h"
#include "engine/render/Texture2D.h"
#include "engine/scene/LayerColor.h"
#include "engine/scene/Sprite.h"
#include "tests/engine/platform/PaintedImages.h"
#include "tests/support/EngineFixture.h"
#include "tests/support/SceneTest.h"

namespace engine::testing {
namespace {

constexpr Color4B kRed{255, 0, 0, 255};
constexpr Color4B kGreen{0, 255, 0, 255};
constexpr Color4B kYellow{255, 255, 0, 255};
constexpr Color4B kMagenta{255, 0, 255, 255};

// Compares exactly, with no tolerance, so one pixel taken from outside a region makes it fail.
// Pixels are four bytes each, in the order red, green, blue, alpha.
bool allOf(const Image& img, const Color4B& c) {
    for (std::size_t i = 0; i < img.pixels.size(); i += 4) {
        if (img.pixels[i] != c.r || img.pixels[i + 1] != c.g || img.pixels[i + 2] != c.b ||
            img.pixels[i + 3] != c.a) {
            return false;
        }
    }
    // An image without pixels never enters the loop, and must not pass as being of the right
    // colour.
    return !img.pixels.empty();
}

// `rect` is the text "{{x,y},{w,h}}" in sheet pixels, counted from the top left.
std::string frame(const std::string& name, const std::string& rect, bool rotated = false) {
    return "<key>" + name + "</key><dict><key>frame</key><string>" + rect +
           "</string><key>offset</key><string>{0,0}</string><key>rotated</key>" +
           (rotated ? "<true/>" : "<false/>") + "</dict>";
}

// `white`: the metadata's whiteTexel, or none when empty.
std::string atlas(const std::string& frames, const std::string& sheet,
                  const std::string& white = "") {
    // The format is fixed at 2, the one whose entries use the keys that frame() writes.
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\"><dict>"
           "<key>frames</key><dict>" +
           frames +
           "</dict><key>metadata</key><dict><key>format</key><integer>2</integer>"
           "<key>textureFileName</key><string>" +
           sheet + "</string>" +
           (white.empty() ? "" : "<key>whiteTexel</key><string>" + white + "</string>") +
           "</dict></dict></plist>\n";
}

// A 32×16 magenta sheet in "pack/" holding a red 8×8 "pics/a.png" at (2, 2), a green
// 4×4 "pics/b.png" at (14, 2), a 4×4 blank at (24, 10) and a white 3×3 block at (28, 2). The
// pictures' own files are yellow, so a test sees which of the two was read.
class TextureAtlasTest : public SceneTest {
protected:
    // The search path is replaced by the temporary folder alone, so names such as "pics/a.png"
    // resolve there. The old paths are kept first, for TearDown to put back.
    void SetUp() override {
        SceneTest::SetUp();
        dir = makeTempDir("atlases");
        searchPaths = FileUtils::shared().getSearchPaths();
        FileUtils::shared().setSearchPaths({dir});
        // The folders have to exist before the pictures and lists are written, since a file stream
        // does not create directories.
        ensureFolder("pack");
        ensureFolder("pics");
        // The magenta ground appears in no expected result, so a region cut one pixel off shows up
        // at once.
        Image sheet = solidImage(32, 16, kMagenta);
        paintRect(sheet, 2, 2, 8, 8, kRed);
        paintRect(sheet, 14, 2, 4, 4, kGreen);
        paintRect(sheet, 24, 10, 4, 4, Color4B{0, 0, 0, 0});
        // The block covers texels 28 to 30 across and 2 to 4 down, so (29, 3), used as the white
        // texel later, has white neighbours on every side.
        paintRect(sheet, 28, 2, 3, 3, Color4B{255, 255, 255, 255});
        ASSERT_TRUE(sheet.savePng(dir + "pack/sheet.png"));
        for (const char* own : {"pics/a.png", "pics/b.png", "pics/c.png"}) {
            ASSERT_TRUE(solidImage(8, 8, kYellow).savePng(dir + own));
        }
        setLogSink([this](const std::string& line) { logged.push_back(line); });
    }
    void TearDown() override {
        // The sink holds `this` and has to go before the fixture does. The base class is torn down
        // last, in the reverse order of SetUp.
        setLogSink({});
        TextureCache::shared().forgetAtlases();
        TextureCache::shared().removeAllTextures();
        FileUtils::shared().setSearchPaths(searchPaths);
        SceneTest::TearDown();
    }
    void ensureFolder(const std::string& name) {
        ASSERT_TRUE(FileUtils::shared().writeFile(dir + name + "/.keep", ""));
    }
    void write(const std::string& name, const std::string& text) {
        std::ofstream(dir + name) << text;
    }
    // Matches a part of a line, so the tests depend on a few words of each message and not on its
    // full text.
    bool loggedSomething(const std::string& part) const {
        for (const std::string& line : logged) {
            if (line.find(part) != std::string::npos) return true;
        }
        return false;
    }

    std::string dir;
    std::vector<std::string> searchPaths;
    std::vector<std::string> logged;
};

TEST_F(TextureAtlasTest, PicturesOfAnAtlasAreCutFromItsSheetAndBatchTogether) {
    write("pack/sheet.plist",
          atlas(frame("pics/a.png", "{{2,2},{8,8}}") + frame("pics/b.png", "{{14,2},{4,4}}") +
                    frame("pics/blank.png", "{{24,10},{4,4}}"),
                "sheet.png"));
    // The index holds a comment, a line ending in a carriage return and an empty line; only the
    // path may be taken from it. The result is the number of pictures registered, here 3, not the
    // number of atlases.
    write("pack/index.txt", "# the atlases\npack/sheet.plist\r\n\n");
    TextureCache& cache = TextureCache::shared();
    // The counter is not reset between tests, so only its growth from here is compared.
    const std::size_t decodesBefore = cache.decodeCount();
    EXPECT_EQ(cache.addAtlasesListedIn("pack/index.txt"), 3);

    Texture2D* a = cache.addImage("pics/a.png");
    Texture2D* b = cache.addImage("pics/b.png");
    ASSERT_TRUE(a && b);
    EXPECT_EQ(a->getPixelsWide(), 8);
    EXPECT_EQ(b->getPixelsWide(), 4);
    EXPECT_TRUE(allOf(a->copyImage(), kRed));
    EXPECT_TRUE(allOf(b->copyImage(), kGreen));
    ASSERT_NE(a->getSheet(), nullptr);
    // Both pictures point to one sheet texture, which is what lets their sprites share a draw
    // command.
    EXPECT_EQ(a->getSheet(), b->getSheet());
    EXPECT_EQ(cache.decodeCount() - decodesBefore, 1u);  // the sheet, once for both
    EXPECT_EQ(cache.addImage("pics/a.png"), a);

    scene()->addChild(Sprite::create("pics/a.png"));
    scene()->addChild(Sprite::create("pics/blank.png"));  // its region of the sheet is empty
    scene()->addChild(Sprite::create("pics/b.png"));
    scene()->addChild(Sprite::create("pics/c.png"));  // a picture of its own
    step();
    const DrawList& list = Director::shared().lastDrawList();
    // Four sprites give two commands. The first draws a and b from the sheet; the blank picture
    // between them adds no quad and does not split the batch. The second draws c, which has a
    // texture of its own.
    ASSERT_EQ(list.commands().size(), 2u);
    EXPECT_EQ(list.commands()[0].texture, a->getSheet());
    EXPECT_EQ(list.commands()[0].quadCount, 2u);
    const Quad& qa = list.quads()[0];
    // Texture coordinates are those of the whole 32×16 sheet. The region starts at (2, 2) and is
    // 8×8, so it ends at (10, 10), and v grows downwards from the top edge.
    EXPECT_FLOAT_EQ(qa.tl.u, 2.0f / 32);
    EXPECT_FLOAT_EQ(qa.tl.v, 2.0f / 16);
    EXPECT_FLOAT_EQ(qa.br.u, 10.0f / 32);
    EXPECT_FLOAT_EQ(qa.br.v, 10.0f / 16);
    EXPECT_EQ(list.commands()[1].texture, cache.addImage("pics/c.png"));
}

TEST_F(TextureAtlasTest, APictureTheAtlasCannotGiveIsReadFromItsOwnFile) {
    // `registered` is the count addAtlas returns and `log` a part of the message expected by the
    // time the picture has been requested.
    struct Case {
        const char* what;
        std::string plist;
        int registered;
        const char* log;
    };
    // The last case is counted as registered although it cannot be used: 28 + 8 = 36 goes past the
    // sheet's width of 32. The picture still has to come from its own file.
    const Case cases[] = {
        {"sheet missing", atlas(frame("pics/a.png", "{{2,2},{8,8}}"), "gone.png"), 0, "is missing"},
        {"not a property list", "<plist><dict><key>frames", 0, "atlas \""},
        {"turned frame", atlas(frame("pics/a.png", "{{2,2},{8,8}}", true), "sheet.png"), 0,
         "is turned"},
        {"frame naming its sheet", atlas(frame("pack/sheet.png", "{{0,0},{8,8}}"), "sheet.png"), 0,
         "the sheet itself"},
        {"region off the sheet", atlas(frame("pics/a.png", "{{28,2},{8,8}}"), "sheet.png"), 1,
         "not inside its sheet"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        logged.clear();
        write("pack/sheet.plist", c.plist);
        EXPECT_EQ(TextureCache::shared().addAtlas("pack/sheet.plist"), c.registered);
        Texture2D* a = TextureCache::shared().addImage("pics/a.png");
        ASSERT_NE(a, nullptr);
        // No sheet and yellow pixels together show that the separate file was read and not a piece
        // of the atlas.
        EXPECT_EQ(a->getSheet(), nullptr);
        EXPECT_TRUE(allOf(a->copyImage(), kYellow));
        EXPECT_TRUE(loggedSomething(c.log));
        // The same names return in the next case. A texture left in the cache would be handed out
        // again and hide what that case does.
        TextureCache::shared().forgetAtlases();
        TextureCache::shared().removeAllTextures();
    }
    logged.clear();
    EXPECT_EQ(TextureCache::shared().addAtlasesListedIn("pack/none.txt"), 0);
    EXPECT_TRUE(loggedSomething("no index"));
}

// A colour layer drawn right after a sheet's pictures joins their batch when the atlas
// names a white texel of the sheet; an unreadable or outside one is ignored.
TEST_F(TextureAtlasTest, AColourLayerJoinsTheBatchOfASheetThatHasAWhiteTexel) {
    // `batches` is 1 when the layer joins the sprite's batch and 2 when it needs its own. A null
    // `log` means that the log is not checked.
    struct Case {
        const char* white;
        std::size_t batches;
        const char* log;  // expected in the log, or null
    };
    // Texels across run from 0 to 31, so {32,3} is the first one outside. The others are an empty
    // text, which leaves the key out, a fraction, a negative number and a word.
    const Case cases[] = {
        {"{29,3}", 1, nullptr},
        {"", 2, nullptr},
        {"{32,3}", 2, "is not one of its own texels"},
        {"{29.5,3}", 2, nullptr},
        {"{-1,3}", 2, nullptr},
        {"white", 2, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.white);
        logged.clear();
        write("pack/sheet.plist",
              atlas(frame("pics/a.png", "{{2,2},{8,8}}"), "sheet.png", c.white));
        // An unusable white texel does not spoil the atlas: its one picture is registered in every
        // case.
        ASSERT_EQ(TextureCache::shared().addAtlas("pack/sheet.plist"), 1);
        scene()->removeAllChildren();
        scene()->addChild(Sprite::create("pics/a.png"));
        scene()->addChild(LayerColor::create(Color4B{10, 20, 30, 128}, 5, 5));
        step();
        const DrawList& list = Director::shared().lastDrawList();
        EXPECT_EQ(list.batchCount(), c.batches);
        if (c.batches == 1) {
            // The sprite was added first, so its quad is number 0 and the layer's is number 1.
            const Quad& colour = list.quads()[1];
            for (const QuadVertex* corner : {&colour.bl, &colour.br, &colour.tl, &colour.tr}) {
                // All four corners use one point, the centre of texel (29, 3): 29 + 0.5 across and
                // 3 + 0.5 down. The layer's own alpha of 128 stays in the vertices.
                EXPECT_FLOAT_EQ(corner->u, 29.5f / 32);
                EXPECT_FLOAT_EQ(corner->v, 3.5f / 16);
                EXPECT_EQ(corner->color.a, 128);
            }
        }
        if (c.log) {
            EXPECT_TRUE(loggedSomething(c.log));
        }
        // The sprite leaves the scene before the texture it draws is dropped from the cache.
        scene()->removeAllChildren();
        TextureCache::shared().forgetAtlases();
        TextureCache::shared().removeAllTextures();
    }
}

TEST_F(TextureAtlasTest, AnAsynchronousRequestForAnAtlasPictureGetsItsRegion) {
    write("pack/sheet.plist", atlas(frame("pics/b.png", "{{14,2},{4,4}}"), "sheet.png"));
    TextureCache& cache = TextureCache::shared();
    ASSERT_EQ(cache.addAtlas("pack/sheet.plist"), 1);
    Texture2D* got = nullptr;
    int calls = 0;
    // The callback writes to local variables through references, so it must have run before this
    // test returns.
    cache.addImageAsync("pics/b.png", [&](Texture2D* t) {
        got = t;
        ++calls;
    });
    EXPECT_EQ(calls, 0);  // never from inside the request
    // Completions are delivered by this call, and a single one is expected to bring the result,
    // with no waiting beforehand.
    cache.dispatchAsyncCompletions();
    ASSERT_EQ(calls, 1);
    ASSERT_NE(got, nullptr);
    EXPECT_NE(got->getSheet(), nullptr);
    EXPECT_TRUE(allOf(got->copyImage(), kGreen));
}

}  // namespace
}  // namespace engine::testing
