#include "Classes/GamePlay/BattlePreload.h"

#include <gtest/gtest.h>

#include "Classes/GameConstants.h"
#include "engine/armature/ArmatureDataManager.h"
#include "engine/particles/EmitterConfigCache.h"
#include "engine/platform/TextureCache.h"
#include "tests/Classes/GamePlay/Battle2Fixture.h"

namespace {

using BattlePreloadTest = BattleFixtureTablesTest;

// A first appearance in a battle parses files in the middle of a frame; after the preload
// of the battle's map the waves' entry, their next step, a skeletal body and a volley of
// bullets read nothing more.
TEST_F(BattlePreloadTest, WavesOfAPreloadedMapReadNothingOnTheirFirstAppearance) {
    FightObjectGroup* bodies = group(102, 2, 0, {270, 900}, {{1, "path/wave8"}, {3, "path/leg"}});
    FightObjectGroup* gunners = group(103, 1, 0, {100, 900}, {{4, "path/wave8"}});
    // Not launched: a missing path is logged by the cache and skipped.
    group(101, 1, 0, {0, 0}, {{1, "path/nowhere"}});
    GameMap* level = map();

    auto& configs = engine::EmitterConfigCache::shared();
    auto& armatures = engine::ArmatureDataManager::shared();
    configs.purge();
    armatures.removeAll();
    preloadBattle(level);
    EXPECT_TRUE(armatures.isFileRegistered("spine/fx_enemy.ExportJson"));
    const std::size_t configsKnown = configs.count();
    const std::size_t texturesKnown = engine::TextureCache::shared().count();
    EXPECT_GE(configsKnown, 3u);  // the two paths and the bullets

    wave(bodies);
    wave(gunners);
    run(2);
    EXPECT_EQ(units(GroupMonster), 3u);
    run(2);  // the bodies are on their second step

    EXPECT_EQ(configs.count(), configsKnown);
    EXPECT_EQ(engine::TextureCache::shared().count(), texturesKnown);
}

}  // namespace
