#include "Classes/GamePlay/BattlePreload.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "Classes/GameConstants.h"
#include "Classes/Sound.h"
#include "engine/armature/ArmatureDataManager.h"
#include "engine/core/AllocationCounter.h"
#include "engine/particles/EmitterConfigCache.h"
#include "engine/platform/AudioEngine.h"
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

// Pickups, power-ups, the plane's change, the countdown, the boss warning and the pause
// buttons sound in the middle of a battle: after the preload, their first play loads
// nothing (found or not, each name is known).
TEST_F(BattlePreloadTest, TheBattlesShortSoundsPlayWithoutAFirstLoad) {
    engine::AudioEngine& audio = engine::AudioEngine::shared();
    audio.end();  // the battle's start may have tried a real device
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    if (!audio.isAvailable()) GTEST_SKIP() << "no audio device";
    preloadBattle(nullptr);
    for (const char* file :
         {Sound::kCoinSound, Sound::kShieldItemSound, Sound::kTransformSound,
          Sound::kTransformBackSound, Sound::kPowerUpSound, Sound::kButtonSound}) {
        const std::uint64_t before = engine::allocationsOnThisThread();
        Sound::playmp3(file);
        EXPECT_EQ(engine::allocationsOnThisThread() - before, 0u) << file;
    }
    for (const char* name : {Sound::kCountEffect, Sound::kWarningEffect}) {
        const std::uint64_t before = engine::allocationsOnThisThread();
        Sound::playEffect(name);
        EXPECT_EQ(engine::allocationsOnThisThread() - before, 0u) << name;
    }
    audio.end();
}

}  // namespace
