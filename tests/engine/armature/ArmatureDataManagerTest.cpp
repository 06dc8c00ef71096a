#include "engine/armature/ArmatureDataManager.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "engine/armature/Armature.h"
#include "engine/core/AllocationCounter.h"
#include "engine/particles/EmitterConfigCache.h"
#include "engine/platform/FileUtils.h"
#include "engine/render/DrawList.h"
#include "tests/engine/armature/ArmatureTestSupport.h"

namespace engine {
namespace {

constexpr float kTol = 1e-4f;

class ArmatureDataManagerTest : public engine::testing::ArmatureTest {};

TEST_F(ArmatureDataManagerTest, RegisteringAFileAgainDoesNothing) {
    ArmatureDataManager& registry = ArmatureDataManager::shared();
    engine::testing::ArmatureLog log;
    EXPECT_TRUE(registry.addArmatureFileInfo(fixture("problems.ExportJson")));
    const std::size_t lines = log.lines.size();
    EXPECT_GT(lines, 0u);  // the fixture has problems to report
    const ArmatureData* data = registry.getArmatureData("problems");
    ASSERT_NE(data, nullptr);

    // The same file by another spelling, and through the search paths.
    EXPECT_TRUE(registry.addArmatureFileInfo(fixture("./problems.ExportJson")));
    const auto paths = FileUtils::shared().getSearchPaths();
    FileUtils::shared().setSearchPaths({fixture("")});
    EXPECT_TRUE(registry.isFileRegistered("problems.ExportJson"));
    EXPECT_TRUE(registry.addArmatureFileInfo("problems.ExportJson"));
    FileUtils::shared().setSearchPaths(paths);

    EXPECT_EQ(log.lines.size(), lines);  // nothing read or reported again
    EXPECT_EQ(registry.getArmatureData("problems"), data);

    // A file that is not there is reported once too.
    EXPECT_FALSE(registry.addArmatureFileInfo(fixture("nowhere.ExportJson")));
    EXPECT_FALSE(registry.addArmatureFileInfo(fixture("nowhere.ExportJson")));
    EXPECT_EQ(log.count("cannot read"), 1);
}

// A unit of an armature model asks for its file on every spawn, and a body that shows a
// particle display would read that file the first time it does, in the middle of a battle.
TEST_F(ArmatureDataManagerTest, RegisteringReadsParticleDisplaysAndAskingAgainAllocatesNothing) {
    ArmatureDataManager& registry = ArmatureDataManager::shared();
    EmitterConfigCache& configs = EmitterConfigCache::shared();
    configs.purge();
    ASSERT_TRUE(registry.addArmatureFileInfo(fixture("nested.ExportJson")));
    EXPECT_EQ(configs.count(), 1u);  // spark.plist, before any armature is made

    const std::string file = fixture("nested.ExportJson");
    registry.isFileRegistered(file);  // the name's first question may allocate
    const std::uint64_t before = allocationsOnThisThread();
    EXPECT_TRUE(registry.isFileRegistered(file));
    EXPECT_TRUE(registry.addArmatureFileInfo(file));
    EXPECT_EQ(allocationsOnThisThread() - before, 0u);

    ASSERT_NE(load("nested.ExportJson", "outer"), nullptr);
    EXPECT_EQ(configs.count(), 1u);  // showing the emitter read nothing new
}

TEST_F(ArmatureDataManagerTest, BadInputGivesAnEmptyArmature) {
    struct Case {
        const char* file;
        const char* armature;
        const char* logged;
    };
    const Case cases[] = {
        {"nowhere.ExportJson", "nowhere", "cannot read"},
        // The parser's report, which spans lines, is logged on one.
        {"notjson.ExportJson", "broken", "not JSON: Line 1, Column"},
        {"array.ExportJson", "array", "root is not an object"},
        {"cycle.ExportJson", "cycle", "form a cycle"},
        {"hierarchy.ExportJson", "nobody", "no armature \"nobody\" is registered"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        engine::testing::ArmatureLog log;
        Armature* a = load(c.file, c.armature);
        EXPECT_GE(log.count(c.logged), 1);
        for (const std::string& line : log.lines) {
            EXPECT_EQ(line.find('\n'), std::string::npos) << line;
        }
        EXPECT_EQ(a->getArmatureData(), nullptr);
        EXPECT_TRUE(a->getBones().empty());
        a->getAnimation()->play("walk");
        a->getAnimation()->playByIndex(0);
        EXPECT_EQ(log.count("no movement"), 2);
        EXPECT_FALSE(a->getAnimation()->isPlaying());
        step(2);
        DrawList list;
        a->visit(list, AffineTransform::identity(), 255, colors::white);
        EXPECT_EQ(list.quadCount(), 0u);
        a->removeFromParent();
    }
}

TEST_F(ArmatureDataManagerTest, AnArmatureNamedLikeItsFileFallsBackToTheFirst) {
    engine::testing::ArmatureLog log;
    Armature* a = load("renamed.ExportJson", "renamed");
    EXPECT_EQ(a->getName(), "actual");
    EXPECT_EQ(log.count("using its first, \"actual\""), 1);
    EXPECT_NE(a->getBone("only"), nullptr);
    // A name that matches neither an armature nor a file stays empty.
    EXPECT_EQ(Armature::create("actually")->getArmatureData(), nullptr);
}

TEST_F(ArmatureDataManagerTest, PlacesAtlasFramesWithPivotsTrimAndRotation) {
    engine::testing::ArmatureLog log;
    Armature* a = load("atlas.ExportJson", "atlas");
    EXPECT_EQ(log.count("no frame or image \"missing.png\""), 1);
    EXPECT_EQ(log.count("frame parts/hat.png is already registered"), 1);

    DrawList list;
    a->visit(list, AffineTransform::identity(), 255, colors::white);
    ASSERT_EQ(list.quadCount(), 3u);  // head, foot, shoe; the ghost shows nothing

    // The hat: 8x6 untrimmed, trimmed to 4x3 at (2,1) on a 16x8 sheet, offset (1,-1);
    // pivot (0.25, 0.5); the bone at (100, 50) and its skin 10 further right.
    const Quad& hat = list.quads()[0];
    EXPECT_NEAR(hat.bl.x, 100 + 10 - 2 + 3, kTol);
    EXPECT_NEAR(hat.bl.y, 50 - 3 + 0.5f, kTol);
    EXPECT_NEAR(hat.tr.x, 100 + 10 - 2 + 7, kTol);
    EXPECT_NEAR(hat.tr.y, 50 - 3 + 3.5f, kTol);
    EXPECT_NEAR(hat.bl.u, 2 / 16.0f, kTol);
    EXPECT_NEAR(hat.bl.v, 4 / 8.0f, kTol);  // the bottom edge samples the bottom row
    EXPECT_NEAR(hat.tr.u, 6 / 16.0f, kTol);
    EXPECT_NEAR(hat.tr.v, 1 / 8.0f, kTol);

    // The boot: 3x5 upright, stored turned clockwise at (8,0) as 5 wide and 3 tall; its
    // upright top-left is the stored top-right. Default pivot: centred.
    const Quad& boot = list.quads()[1];
    EXPECT_NEAR(boot.bl.x, -1.5f, kTol);
    EXPECT_NEAR(boot.bl.y, -2.5f, kTol);
    EXPECT_NEAR(boot.tr.x, 1.5f, kTol);
    EXPECT_NEAR(boot.tr.y, 2.5f, kTol);
    EXPECT_NEAR(boot.tl.u, 13 / 16.0f, kTol);
    EXPECT_NEAR(boot.tl.v, 0, kTol);
    EXPECT_NEAR(boot.tr.u, 13 / 16.0f, kTol);
    EXPECT_NEAR(boot.tr.v, 3 / 8.0f, kTol);
    EXPECT_NEAR(boot.bl.u, 8 / 16.0f, kTol);
    EXPECT_NEAR(boot.bl.v, 0, kTol);

    // The shoe is an alias in a format-3 atlas whose sheet comes from its metadata.
    const Quad& shoe = list.quads()[2];
    EXPECT_NEAR(shoe.tl.u, 4 / 16.0f, kTol);
    EXPECT_NEAR(shoe.tl.v, 4 / 8.0f, kTol);
    EXPECT_NEAR(shoe.br.u, 6 / 16.0f, kTol);
    EXPECT_NEAR(shoe.br.v, 6 / 8.0f, kTol);
}

}  // namespace
}  // namespace engine
