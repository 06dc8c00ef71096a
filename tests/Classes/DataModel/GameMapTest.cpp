/*
 * Checks how level data becomes GameMap objects with their waves, drops and movement steps. The
 * tests select the "catalogue" data set, then ask g_GlobalAppData for a map by number or hand JSON
 * values straight to the builders of DataModel. Lookups through g_GlobalAppData also move a shared
 * current map: a gate that loads becomes the current one and a failed lookup leaves none, so the
 * order of the lookups inside a test matters.
 */
#include "Classes/DataModel/GameMap.h"

#include <gtest/gtest.h>

#include "Classes/DataModel/DataModel.h"
#include "Classes/DataModel/DropItem.h"
#include "Classes/DataModel/FightObjectGroup.h"
#include "Classes/DataModel/Movement.h"
#include "Classes/GlobalAppData.h"
#include "tests/Classes/DataFixture.h"

using engine::Point;

// Adds nothing to DataFixture; TEST_F needs a class of this name, and it becomes the name of the
// suite.
class GameMapTest : public DataFixture {};

TEST_F(GameMapTest, GateMapWaves) {
    useDataSet("catalogue");
    GameMap* map = g_GlobalAppData.getGameMapById(3);
    ASSERT_NE(map, nullptr);
    // Loading has a side effect: the returned object itself, not a copy, becomes the current map.
    EXPECT_EQ(g_GlobalAppData.getCurrGameMap(), map);
    EXPECT_EQ(map->getMapName(), "");
    // Asserted rather than expected, because the code below indexes waves 0 and 1 and must not run
    // on a shorter list.
    ASSERT_EQ(map->getFightGroups().size(), 2u);  // the null wave gives no record

    FightObjectGroup* wave = map->getFightGroups()[0];
    EXPECT_EQ(wave->getRun(), 1);
    EXPECT_EQ(wave->getMonsterNum(), 5);
    EXPECT_EQ(wave->getMonsterID(), 1);
    EXPECT_EQ(wave->getMonsterLevel(), 2);
    EXPECT_EQ(wave->getKind(), 3);
    EXPECT_FLOAT_EQ(wave->getDelayTime(), 2.5f);
    EXPECT_EQ(wave->getStartPosition(), Point(120, -30));  // integers, toward zero
    EXPECT_EQ(wave->getScore(), 77);
    EXPECT_FALSE(wave->getisFinish());
    EXPECT_EQ(wave->getSpecial(), "aura");
    // A wave is a FightObject with the usual defaults.
    EXPECT_EQ(wave->getUnitGroup(), GroupItem);
    EXPECT_TRUE(wave->getCollisonable());

    const auto& drops = wave->getDropItems();
    ASSERT_EQ(drops.size(), 3u);
    EXPECT_EQ(drops[0]->getName(), "bomb");
    EXPECT_EQ(drops[0]->getDropNum(), 1);
    EXPECT_EQ(drops[1]->getName(), "gold");
    EXPECT_EQ(drops[1]->getDropNum(), 3);
    EXPECT_EQ(drops[2]->getName(), "item_up");
    EXPECT_EQ(drops[2]->getDropNum(), 2);

    const auto& steps = wave->getMovements();
    ASSERT_EQ(steps.size(), 2u);
    EXPECT_FLOAT_EQ(steps[0]->getDelayTime(), 1.5f);
    EXPECT_FLOAT_EQ(steps[0]->getStartSpeed(), 100);
    EXPECT_FLOAT_EQ(steps[0]->getStartAngle(), 180);
    EXPECT_EQ(steps[0]->getPlistName(), "path_in");
    EXPECT_EQ(steps[1]->getPlistName(), "path_out");

    FightObjectGroup* last = map->getFightGroups()[1];
    EXPECT_TRUE(last->getisFinish());
    EXPECT_TRUE(last->getDropItems().empty());
    EXPECT_TRUE(last->getMovements().empty());
    EXPECT_EQ(last->getStartPosition(), Point());
}

TEST_F(GameMapTest, BossTutorialAndMissingMaps) {
    useDataSet("catalogue");
    // The second argument counts from 0 within boss 2: 0 gives a map with one wave, 1 gives a map
    // with two, and 2 is past the end of the data.
    GameMap* boss = g_GlobalAppData.getBossGameMapById(2, 1);
    ASSERT_NE(boss, nullptr);
    ASSERT_EQ(boss->getFightGroups().size(), 2u);
    EXPECT_EQ(boss->getFightGroups()[1]->getMonsterID(), 4100);
    ASSERT_NE(g_GlobalAppData.getBossGameMapById(2, 0), nullptr);
    EXPECT_EQ(g_GlobalAppData.getBossGameMapById(2, 0)->getFightGroups().size(), 1u);

    GameMap* tutorial = g_GlobalAppData.getNoviceMap();
    ASSERT_NE(tutorial, nullptr);
    EXPECT_EQ(tutorial->getMapName(), "novice");
    EXPECT_TRUE(tutorial->getFightGroups().empty());

    // A missing member or file gives no map and leaves no current map behind.
    EXPECT_EQ(g_GlobalAppData.getBossGameMapById(2, 2), nullptr);
    EXPECT_EQ(g_GlobalAppData.getCurrGameMap(), nullptr);
    // A good load in between sets the current map again. The null expected after gate 4 then
    // proves that the failed load cleared it, not that it was still null from the boss lookup.
    ASSERT_NE(g_GlobalAppData.getGameMapById(3), nullptr);
    EXPECT_EQ(g_GlobalAppData.getGameMapById(4), nullptr);
    EXPECT_EQ(g_GlobalAppData.getCurrGameMap(), nullptr);
}

TEST_F(GameMapTest, BuildersTakeNullForNoRecord) {
    useDataSet("catalogue");
    DataModel* data = DataModel::sharedInstance();
    EXPECT_EQ(data->getGameMapFromJson(Json::Value()), nullptr);
    EXPECT_EQ(data->getFightGroupFromJson(Json::Value()), nullptr);
    EXPECT_EQ(data->getMovementFromJson(Json::Value()), nullptr);
    EXPECT_EQ(data->getSkillFromParseArray(Json::Value()), nullptr);
    EXPECT_EQ(data->getEffectFromParseArray(Json::Value()), nullptr);
    EXPECT_EQ(data->getHeroFromParseArray(Json::Value()), nullptr);
    EXPECT_EQ(data->getMonsterFromParseArray(Json::Value()), nullptr);
    // Not a list of waves: a map without waves.
    GameMap* odd = data->getGameMapFromJson(Json::Value("text"));
    ASSERT_NE(odd, nullptr);
    EXPECT_TRUE(odd->getFightGroups().empty());
    // A map built directly from JSON belongs to the caller, unlike the maps fetched through
    // g_GlobalAppData, which the tests do not delete.
    delete odd;
}
