// Files as other editors, packers and exporters write them (tests/fixtures/other-tools,
// described in its README), each with what the loaders must make of it.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/armature/Armature.h"
#include "engine/armature/ArmatureDataManager.h"
#include "engine/particles/EmitterConfigCache.h"
#include "engine/particles/ParticleEmitter.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/TextureCache.h"
#include "engine/render/DrawList.h"
#include "engine/render/Texture2D.h"
#include "engine/text/BMFont.h"
#include "engine/text/BMFontCache.h"
#include "engine/text/LabelBMFont.h"
#include "tests/engine/armature/ArmatureTestSupport.h"
#include "tests/support/EngineFixture.h"
#include "tests/support/LogCapture.h"
#include "tests/support/SceneTest.h"

namespace engine {
namespace {

using testing::drawn;
using testing::LogCapture;
using testing::pictures;

class OtherToolFilesTest : public testing::SceneTest {
protected:
    static void SetUpTestSuite() {
        if (!s_dir.empty()) return;
        s_dir = testing::makeTempDir("other-tools");
        std::filesystem::copy(testing::sourcePath("tests/fixtures/other-tools"), s_dir,
                              std::filesystem::copy_options::recursive);
    }
    void TearDown() override {
        ArmatureDataManager::shared().removeAll();
        EmitterConfigCache::shared().purge();
        BMFontCache::shared().removeAll();
        SceneTest::TearDown();
        TextureCache::shared().removeAllTextures();
    }

    static std::shared_ptr<const EmitterConfig> emitter(const std::string& name) {
        return EmitterConfigCache::shared().load(s_dir + name);
    }
    Armature* armature(const std::string& file, const std::string& name) {
        ArmatureDataManager::shared().addArmatureFileInfo(s_dir + file);
        Armature* a = Armature::create(name);
        scene()->addChild(a);
        return a;
    }

    static std::string s_dir;
};

std::string OtherToolFilesTest::s_dir;

TEST_F(OtherToolFilesTest, EmitterWithEveryValueAStringEmitsAsWritten) {
    LogCapture logs;
    const auto c = emitter("strings.plist");
    ASSERT_TRUE(c && c->valid);
    EXPECT_EQ(c->maxParticles, 24);
    EXPECT_FLOAT_EQ(c->particleLifespan, 0.8f);
    EXPECT_FLOAT_EQ(c->particleLifespanVariance, 0.1f);
    EXPECT_FLOAT_EQ(c->duration, -1);
    EXPECT_FLOAT_EQ(c->speed, 120);
    EXPECT_FLOAT_EQ(c->speedVariance, 20);
    EXPECT_EQ(c->gravity, (Point{0, -30}));
    EXPECT_EQ(c->sourcePositionVariance, (Point{6, 0}));
    EXPECT_FLOAT_EQ(c->startParticleSize, 14);
    EXPECT_FLOAT_EQ(c->finishParticleSize, 2);
    EXPECT_EQ(c->startColor, (Color4F{1, 0.9f, 0.4f, 1}));
    EXPECT_EQ(c->finishColor, (Color4F{1, 0.6f, 0.2f, 0}));
    EXPECT_EQ(c->blend, (BlendFunc{770, 1}));
    EXPECT_TRUE(c->rotationIsDir);
    EXPECT_EQ(c->configName, "every value a string");
    ASSERT_TRUE(c->texture);
    EXPECT_EQ(c->texture->getPixelsWide(), 16);
    EXPECT_TRUE(logs.lines.empty()) << logs.lines.front();

    RefPtr<ParticleEmitter> e = ParticleEmitter::create(s_dir + "strings.plist");
    for (int f = 0; f < 30; ++f) e->update(1.0f / 60);
    EXPECT_GT(e->getParticleCount(), 0u);
}

TEST_F(OtherToolFilesTest, BytesAfterThePropertyListAreIgnored) {
    LogCapture logs;
    const auto c = emitter("trailing.plist");
    ASSERT_TRUE(c && c->valid);
    // Its editor wrote the emitter's name in GBK; kept as the bytes it is.
    EXPECT_EQ(c->configName, "\xBB\xF0\xBB\xA8");
    EXPECT_EQ(c->maxParticles, 30);
    EXPECT_FLOAT_EQ(c->particleLifespan, 1.5f);
    EXPECT_EQ(c->blend, (BlendFunc{770, 1}));
    EXPECT_TRUE(c->texture);
    EXPECT_TRUE(logs.lines.empty()) << logs.lines.front();
}

TEST_F(OtherToolFilesTest, ZlibEmbeddedPictureIsDrawnAndTheMissingFileNeverOpened) {
    LogCapture logs;
    const auto c = emitter("zlib.plist");
    ASSERT_TRUE(c && c->valid);
    EXPECT_EQ(c->emitterType, EmitterMode::Radius);
    ASSERT_TRUE(c->texture);
    EXPECT_EQ(c->texture->getPixelsWide(), 3);
    EXPECT_EQ(c->texture->getPixelsHigh(), 2);
    EXPECT_TRUE(logs.lines.empty()) << logs.lines.front();
}

TEST_F(OtherToolFilesTest, FontWithALegacyCodePageFaceKeepsEveryGlyph) {
    LogCapture logs;
    const auto text = FileUtils::shared().getFileData(s_dir + "legacy_face.fnt");
    ASSERT_TRUE(text);
    const BMFont font = BMFont::parse(*text, "legacy_face.fnt");
    EXPECT_EQ(font.glyphCount(), 2u);
    EXPECT_EQ(font.lineHeight(), 24);
    EXPECT_EQ(font.base(), 20);
    EXPECT_EQ(font.kerning('A', 'B'), -3);
    ASSERT_NE(font.glyph('B'), nullptr);
    EXPECT_EQ(font.glyph('B')->x, 13);
    EXPECT_EQ(font.pages().at(0), "legacy_face.png");

    // Laid out: A advances 14, the pair kerns by −3, B advances 13.
    auto* label = LabelBMFont::create("AB", s_dir + "legacy_face.fnt");
    EXPECT_EQ(label->getQuadCount(), 2u);
    EXPECT_EQ(label->getContentSize(), (Size{24, 24}));
    EXPECT_TRUE(logs.lines.empty()) << logs.lines.front();
}

TEST_F(OtherToolFilesTest, BonesWithoutATimelineInThePlayingMovementShowNothing) {
    LogCapture logs;
    // The file opens with a byte-order mark.
    Armature* a = armature("one_bone_per_action.ExportJson", "actions");
    ASSERT_EQ(a->getBones().size(), 3u);
    // The setup pose shows every bone's display; each movement only its own.
    EXPECT_EQ(pictures(drawn(a)), (std::vector<std::string>{"stand.png", "fall.png"}));
    a->getAnimation()->play("die");
    EXPECT_EQ(pictures(drawn(a)), (std::vector<std::string>{"fall.png"}));
    step(11);
    const DrawList list = drawn(a);
    ASSERT_EQ(pictures(list), (std::vector<std::string>{"fall.png"}));
    // Fallen: the 48 × 16 picture turned a quarter clockwise stands 48 tall.
    const Quad& q = list.quads()[0];
    EXPECT_NEAR(std::abs(q.tr.y - q.bl.y), 48, 1e-3);
    // Blending into another movement switches the shown displays at once; the hidden
    // bone still follows its setup pose, so its children would too.
    a->getAnimation()->play("stand", 6);
    EXPECT_EQ(pictures(drawn(a)), (std::vector<std::string>{"stand.png"}));
    step(10);
    EXPECT_EQ(pictures(drawn(a)), (std::vector<std::string>{"stand.png"}));
    EXPECT_TRUE(logs.lines.empty()) << logs.lines.front();
}

TEST_F(OtherToolFilesTest, AtlasWhosePictureMovedFallsBackToItsOwnNames) {
    LogCapture logs;
    Armature* a = armature("moved_atlas.ExportJson", "moved");
    EXPECT_EQ(pictures(drawn(a)),
              (std::vector<std::string>{"sheet_a.png", "sheet_b.png", "moved_c.png"}));
    EXPECT_EQ(logs.lines.size(), 3u);
    EXPECT_EQ(logs.count("picture taken from its metadata textureFileName \"sheet_a.png\""), 1);
    EXPECT_EQ(logs.count("picture taken from its metadata realTextureFileName \"sheet_b.png\""), 1);
    EXPECT_EQ(logs.count("picture taken from the atlas's own name \"moved_c.png\""), 1);
    EXPECT_EQ(logs.count("config_png_path \"export/moved_b.png\" names no file"), 1);
}

TEST_F(OtherToolFilesTest, DisplayNamesWithoutAnExtensionFindFramesAndLooseFiles) {
    LogCapture logs;
    Armature* a = armature("no_extension.ExportJson", "old_export");
    const DrawList list = drawn(a);
    // z: the boot (a loose file) under the hat (an atlas frame whose numbers are strings).
    ASSERT_EQ(pictures(list), (std::vector<std::string>{"boot.png", "no_extension0.png"}));
    // Pivots come from texture_data under the same names: the boot hangs from its top
    // centre at y −30, the hat sits on its lower-left corner at y 30.
    const Quad& boot = list.quads()[0];
    EXPECT_NEAR(boot.bl.x, -10, 1e-3);
    EXPECT_NEAR(boot.tr.y, -30, 1e-3);
    EXPECT_NEAR(boot.bl.y, -40, 1e-3);
    const Quad& hat = list.quads()[1];
    EXPECT_NEAR(hat.bl.x, 0, 1e-3);
    EXPECT_NEAR(hat.bl.y, 30, 1e-3);
    EXPECT_NEAR(hat.tr.x, 24, 1e-3);
    EXPECT_NEAR(hat.tr.y, 42, 1e-3);
    EXPECT_TRUE(logs.lines.empty()) << logs.lines.front();
}

}  // namespace
}  // namespace engine
