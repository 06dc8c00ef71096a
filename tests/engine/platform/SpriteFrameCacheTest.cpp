/*
 * Checks how the shared SpriteFrameCache turns property lists and single pictures into named
 * frames, and how a turned frame is drawn. The tests paint a small sheet into a temporary folder,
 * put a property list assembled from text pieces beside it, load that list and look the frames up
 * by name. The caches are shared by the whole process, so the fixtures empty them after each test,
 * and loops empty the frame cache between cases, because a name already registered keeps its first
 * frame. The last test goes on to sample rendered pixels.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/platform/Image.h"
#include "engine/platform/SpriteFrameCache.h"
#include "engine/platform/TextureCache.h"
#include "engine/render/Texture2D.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/SpriteFrame.h"
#include "tests/engine/platform/PaintedImages.h"
#include "tests/engine/render/GlFixture.h"
#include "tests/support/EngineFixture.h"

namespace engine::testing {
namespace {

constexpr Color4B kRed{255, 0, 0, 255};
constexpr Color4B kGreen{0, 255, 0, 255};
constexpr Color4B kBlue{0, 0, 255, 255};
constexpr Color4B kWhite{255, 255, 255, 255};

// A 64×32 sheet. At (4, 2), 10 wide and 20 tall: a 20×10 picture whose upright quadrants
// are red, green (top) and blue, white (bottom), stored turned 90° clockwise. At (32, 0)
// an upright 16×16 green square.
void writeSheet(const std::string& path) {
    Image img;
    img.width = 64;
    img.height = 32;
    img.pixels.assign(64 * 32 * 4, 0);
    // A clockwise turn moves the upright bottom-left quadrant to the top left, so blue lies here
    // and red, the upright top left, lands to its right. Each quadrant is 10×5 upright and
    // therefore 5×10 in the sheet.
    paintRect(img, 4, 2, 5, 10, kBlue);
    paintRect(img, 9, 2, 5, 10, kRed);
    paintRect(img, 4, 12, 5, 10, kWhite);
    paintRect(img, 9, 12, 5, 10, kGreen);
    paintRect(img, 32, 0, 16, 16, kGreen);
    // ASSERT_TRUE compiles only in a function returning void, so this one cannot be changed to
    // return the path.
    ASSERT_TRUE(img.savePng(path));
}

// An empty `texture` leaves the textureFileName key out altogether. `frames` is inserted as it
// stands, and the size is fixed to that of the sheet writeSheet paints.
std::string plist(const std::string& frames, int format, const std::string& texture) {
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
           "<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" "
           "\"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n"
           "<plist version=\"1.0\"><dict><key>frames</key><dict>" +
           frames + "</dict><key>metadata</key><dict><key>format</key><integer>" +
           std::to_string(format) + "</integer>" +
           (texture.empty() ? "" : "<key>textureFileName</key><string>" + texture + "</string>") +
           "<key>size</key><string>{64,32}</string></dict></dict></plist>\n";
}

// Nothing is escaped here, so name and body must already be valid XML text.
std::string entry(const std::string& name, const std::string& body) {
    return "<key>" + name + "</key><dict>" + body + "</dict>";
}

class SpriteFrameCacheTest : public ::testing::Test {
protected:
    void SetUp() override {
        // File names are appended to this path without adding a separator.
        dir = makeTempDir("atlas");
        writeSheet(dir + "sheet.png");
        // The sink holds `this`, so it must not outlive the fixture; TearDown replaces it first of
        // all.
        setLogSink([this](const std::string& line) { logged.push_back(line); });
    }
    void TearDown() override {
        setLogSink({});
        SpriteFrameCache::shared().removeAll();
        TextureCache::shared().removeAllTextures();
    }
    std::string write(const std::string& name, const std::string& text) {
        // The temporary stream is destroyed at the end of this statement, which flushes and closes
        // the file before the caller hands its path to the cache.
        std::ofstream(dir + name) << text;
        return dir + name;
    }
    SpriteFrame* frame(const std::string& name) {
        return SpriteFrameCache::shared().spriteFrameByName(name);
    }

    std::string dir;
    std::vector<std::string> logged;
};

TEST_F(SpriteFrameCacheTest, AllFourFormatsGiveTheSameFrames) {
    // One format with the bodies of its two entries: `turned` is the 20×10 picture at (4, 2),
    // `square` the 16×16 one with an offset and a larger original size.
    struct Case {
        int format;
        std::string turned, square;
    };
    const std::vector<Case> cases = {
        // Some packers write the numbers of format 0 as strings.
        {0,
         "<key>x</key><string>4</string><key>y</key><string> 2 </string>"
         "<key>width</key><integer>20</integer><key>height</key><integer>10</integer>"
         "<key>offsetX</key><real>0</real><key>offsetY</key><real>0</real>"
         "<key>originalWidth</key><integer>20</integer><key>originalHeight</key><integer>10</"
         "integer>",
         "<key>x</key><integer>32</integer><key>y</key><integer>0</integer>"
         "<key>width</key><integer>16</integer><key>height</key><integer>16</integer>"
         "<key>offsetX</key><real>1.5</real><key>offsetY</key><real>-2</real>"
         "<key>originalWidth</key><integer>20</integer><key>originalHeight</key><integer>22</"
         "integer>"},
        {2, "<key>frame</key><string>{{4,2},{20,10}}</string><key>rotated</key><true/>",
         "<key>frame</key><string>{ {32, 0}, {16, 16} }</string>"
         "<key>offset</key><string>{1.5,-2}</string><key>sourceSize</key><string>{20,22}</string>"
         "<key>rotated</key><false/>"},
        {3,
         "<key>textureRect</key><string>{{4,2},{20,10}}</string><key>textureRotated</key><true/>",
         "<key>textureRect</key><string>{{32,0},{16,16}}</string>"
         "<key>spriteOffset</key><string>{1.5,-2}</string>"
         "<key>spriteSourceSize</key><string>{20,22}</string>"
         "<key>aliases</key><array><string>sq-alias.png</string></array>"},
    };
    for (const Case& c : cases) {
        // Every case uses the same two names. Without this the second case would find them taken
        // and register nothing.
        SpriteFrameCache::shared().removeAll();
        const std::string file =
            write(std::string("f").append(std::to_string(c.format)).append(".plist"),
                  plist(entry("ui/turned.png", c.turned) + entry("ui/square.png", c.square),
                        c.format, "sheet.png"));
        // An alias counts as a registered name of its own, so format 3, whose square entry has one
        // alias, gives 2 + 1 = 3.
        const int expected = c.format == 3 ? 3 : 2;
        EXPECT_EQ(SpriteFrameCache::shared().addSpriteFramesWithFile(file), expected) << c.format;
        SpriteFrame* t = frame("ui/turned.png");
        SpriteFrame* s = frame("ui/square.png");
        ASSERT_NE(t, nullptr) << c.format;
        ASSERT_NE(s, nullptr) << c.format;
        // The rectangle keeps the upright size: 20×10, although the sheet stores the picture 10
        // wide and 20 tall.
        EXPECT_EQ(t->getRect(), Rect(4, 2, 20, 10));
        // The format 0 entry carries no rotation key, so its frame must come out as not rotated.
        EXPECT_EQ(t->isRotated(), c.format != 0) << c.format;
        EXPECT_EQ(s->getRect(), Rect(32, 0, 16, 16));
        EXPECT_FALSE(s->isRotated());
        EXPECT_EQ(s->getOffset(), Point(1.5f, -2));
        EXPECT_EQ(s->getOriginalSize(), Size(20, 22));
        // The list names its sheet just "sheet.png", so a width of 64 shows that the file beside
        // the list was found and loaded.
        EXPECT_EQ(s->getTexture()->getPixelsWide(), 64);
        if (c.format == 3) {
            // The alias must lead to the very same frame object, not to an equal copy.
            EXPECT_EQ(frame("sq-alias.png"), s);
        }
    }
}

TEST_F(SpriteFrameCacheTest, BrokenInputIsLoggedAndRegistersNothingOrSkipsTheEntry) {
    // A valid entry goes into the cases with a wrong format or a missing sheet too, so their count
    // of 0 comes from that one defect and not from the entry.
    const std::string good = entry("ok.png", "<key>frame</key><string>{{0,0},{8,8}}</string>");
    struct Case {
        const char* name;
        std::string text;
        int registered;
    };
    // The last case mixes a valid entry with an unreadable rectangle and a value that is no
    // dictionary. Only those two are skipped, which leaves 1.
    const std::vector<Case> cases = {
        {"not-xml.plist", "this is not a property list", 0},
        {"no-frames.plist", "<plist><dict><key>metadata</key><dict/></dict></plist>", 0},
        {"format9.plist", plist(good, 9, "sheet.png"), 0},
        {"no-sheet.plist", plist(good, 1, "missing.png"), 0},
        {"bad-entry.plist",
         plist(good + entry("bad.png", "<key>frame</key><string>{{0,0},{oops}}</string>") +
                   "<key>notadict.png</key><string>x</string>",
               1, "sheet.png"),
         1},
    };
    for (const Case& c : cases) {
        // Clearing first ties the check below to this case; a line left from the one before would
        // satisfy it.
        logged.clear();
        SpriteFrameCache::shared().removeAll();
        EXPECT_EQ(SpriteFrameCache::shared().addSpriteFramesWithFile(write(c.name, c.text)),
                  c.registered)
            << c.name;
        EXPECT_FALSE(logged.empty()) << c.name;
    }
    EXPECT_EQ(SpriteFrameCache::shared().addSpriteFramesWithFile(dir + "absent.plist"), 0);
}

TEST_F(SpriteFrameCacheTest, DuplicatesKeepTheFirstAndAtlasesLoadOnceAndUnload) {
    const std::string a = write(
        "a.plist",
        plist(entry("x.png", "<key>frame</key><string>{{0,0},{8,8}}</string>"), 1, "sheet.png"));
    // Without textureFileName the picture is the plist's name ending in ".png".
    writeSheet(dir + "b.png");
    // Shares the name x.png with the first list but gives it another rectangle, so the check on
    // getRect tells which of the two was kept.
    const std::string b =
        write("b.plist", plist(entry("x.png", "<key>frame</key><string>{{8,8},{4,4}}</string>") +
                                   entry("y.png", "<key>frame</key><string>{{0,0},{2,2}}</string>"),
                               1, ""));
    EXPECT_EQ(SpriteFrameCache::shared().addSpriteFramesWithFile(a), 1);
    // The result counts only newly registered names: y.png is new, x.png is not.
    EXPECT_EQ(SpriteFrameCache::shared().addSpriteFramesWithFile(b), 1);
    EXPECT_EQ(frame("x.png")->getRect(), Rect(0, 0, 8, 8));
    EXPECT_NE(frame("y.png"), nullptr);
    EXPECT_EQ(SpriteFrameCache::shared().addSpriteFramesWithFile(a), 0);  // already loaded
    // Unloading a list takes away the names it registered itself. x.png is also listed in b.plist,
    // yet it came from a.plist and has to stay.
    SpriteFrameCache::shared().removeSpriteFramesFromFile(b);
    EXPECT_EQ(frame("y.png"), nullptr);
    EXPECT_NE(frame("x.png"), nullptr);

    // A picture added on its own becomes a frame covering all of it, registered under the path
    // that was passed in.
    SpriteFrame* whole = SpriteFrameCache::shared().addSpriteFrameWithPicture(dir + "sheet.png");
    ASSERT_NE(whole, nullptr);
    EXPECT_EQ(whole->getRect(), Rect(0, 0, 64, 32));
    EXPECT_EQ(frame(dir + "sheet.png"), whole);
    EXPECT_EQ(SpriteFrameCache::shared().addSpriteFrameWithPicture(dir + "none.png"), nullptr);
}

class SpriteFrameDrawTest : public GlTest {
protected:
    void TearDown() override {
        // The caches are emptied before the base class tears down, while what GlTest set up for
        // drawing is still in place.
        SpriteFrameCache::shared().removeAll();
        TextureCache::shared().removeAllTextures();
        GlTest::TearDown();
    }
};

TEST_F(SpriteFrameDrawTest, RotatedAtlasFrameIsDrawnUpright) {
    const std::string dir = makeTempDir("atlas-draw");
    writeSheet(dir + "sheet.png");
    std::ofstream(dir + "s.plist")
        << plist(entry("turned.png",
                       "<key>frame</key><string>{{4,2},{20,10}}</string><key>rotated</key><true/>"),
                 2, "sheet.png");
    ASSERT_EQ(SpriteFrameCache::shared().addSpriteFramesWithFile(dir + "s.plist"), 1);
    Scene* scene = Scene::create();
    Sprite* s = Sprite::createWithSpriteFrameName("turned.png");
    ASSERT_NE(s, nullptr);
    // The node takes the upright size of the frame, not the 10×20 of the stored pixels.
    EXPECT_EQ(s->getContentSize(), Size(20, 10));
    s->setScale(10);  // 200×100 centred at (270, 480)
    s->setPosition(270, 480);
    s->getTexture()->setAntiAlias(false);
    scene->addChild(s);
    Image img = renderScene(scene);
    // The sprite covers x 170 to 370 and y 430 to 530, with y growing upwards, so these points are
    // the centres of its four 100×50 quadrants: 170 + 50 = 220 and 530 - 25 = 505 for the top
    // left. If the turn were ignored, the region read would be x 4 to 24 of the sheet, whose right
    // half is empty.
    EXPECT_TRUE(colorNear(pixelAt(img, 220, 505), kRed));
    EXPECT_TRUE(colorNear(pixelAt(img, 320, 505), kGreen));
    EXPECT_TRUE(colorNear(pixelAt(img, 220, 455), kBlue));
    EXPECT_TRUE(colorNear(pixelAt(img, 320, 455), kWhite));
}

}  // namespace
}  // namespace engine::testing
