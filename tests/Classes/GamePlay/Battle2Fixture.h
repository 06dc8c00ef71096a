#pragma once

#include <memory>
#include <string>
#include <vector>

#include "Classes/DataModel/FightObjectGroup.h"
#include "Classes/DataModel/GameMap.h"
#include "Classes/GamePlay/MainGameLayer.h"
#include "tests/support/SceneTest.h"

class SpriteHero;
class SpriteMonster;
class SpriteMonsterGroup;

// A running scene with a battle layer in it, over the game's real catalogue (assets/),
// an empty key-value store in a temporary directory and player state at its defaults
// (mission mode, gate 1, no shields, no bombs, upgrade levels 0).
class Battle2Test : public engine::testing::SceneTest {
protected:
    void SetUp() override;
    void TearDown() override;

    // The plane of hero 1000 at `pos`, registered and steered by the battle layer, with
    // its weapons not started unless `fire`.
    SpriteHero* addHero(engine::Point pos, bool fire = false, int heroId = 1000);
    // Seconds of simulation at 60 frames per second.
    void run(float seconds);
    // Registered units of `group`.
    std::size_t units(int group) const;

    // Takes away what a battle start made (plane, HUD, background), leaving the bare
    // battlefield.
    static void clearBattleStart(MainGameLayer* layer);
    // Where the catalogue and the pictures come from, first found first.
    virtual std::vector<std::string> searchPaths() const;

    MainGameLayer* m_layer = nullptr;

private:
    std::vector<std::string> m_savedSearchPaths;
    std::string m_savedWritablePath;
};

// The same battle layer over the small tables of tests/fixtures/battle2/ only:
// - hero 1000: picture "unit.png", life 1, radius 8, no weapons, no skeletal body;
// - hero 1100: the same with the skeletal body "fx_hero" (bank movements "unit", "unit_30"
//   ... "unit_150" of 1 s each; "super_in", "super_loop" and "super_out");
// - hero 1200: the same over the body "fx_enemy", which has none of those movements;
// - enemy 101: picture, life 3, score 100; 103: the same, firing "fx_down" (slow bullets
//   straight down, without end); 102: skeletal body "fx_enemy" idling on "idle", with the
//   animation steps "a1", "a2" and "a3" at 1 s, 3 s and 4 s;
// - bosses 4000, 4100 and 4150: life 100, score 5000, 20000 and 20000; 4001: 4000 over the
//   body "fx_enemy", whose transformation "transform" it lacks;
// - the paths "path/wave8" (up to eight particles) and "path/leg" (one), and the pictures
//   of "coin_01" and "item_bomb".
class BattleFixtureTablesTest : public Battle2Test {
protected:
    std::vector<std::string> searchPaths() const override;

    // A group of `count` enemies `monsterId` launched at `delay` s from `start`, whose
    // steps are (seconds, path) pairs flying down at 100; owned by the test unless taken
    // into a map with `map`.
    FightObjectGroup* group(int monsterId, int count, float delay, engine::Point start,
                            const std::vector<std::pair<float, std::string>>& steps);
    // A map of the groups made so far (owned by the test; it owns the groups).
    GameMap* map();
    // An enemy outside any wave, in the world at `pos`.
    SpriteMonster* enemy(int monsterId, engine::Point pos);
    // A wave made from `config`, registered with the battle layer and added to it.
    SpriteMonsterGroup* wave(FightObjectGroup* config);

private:
    std::vector<std::unique_ptr<FightObjectGroup>> m_groups;
    std::vector<std::unique_ptr<GameMap>> m_maps;
};
