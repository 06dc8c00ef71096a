#include "Classes/DataModel/DropItem.h"
#include "Classes/DataModel/FightObjectGroup.h"
#include "Classes/DataModel/Movement.h"
#include "Classes/GameConstants.h"
#include "Classes/GlobalAppData.h"
#include "Classes/SpriteUnit/MovementAIBase.h"
#include "Classes/SpriteUnit/SpriteItemNew.h"
#include "Classes/SpriteUnit/SpriteMonster.h"
#include "Classes/SpriteUnit/SpriteMonsterGroup.h"
#include "engine/armature/Armature.h"
#include "engine/core/AllocationCounter.h"
#include "engine/core/Array.h"
#include "engine/text/LabelTTF.h"
#include "tests/Classes/GamePlay/Battle2Fixture.h"

namespace {

class SpriteMonsterTest : public BattleFixtureTablesTest {
protected:
    // The cast is unchecked and the index must be below the wave's current count, which shrinks as
    // enemies die.
    SpriteMonster* member(SpriteMonsterGroup* w, std::size_t i) {
        return static_cast<SpriteMonster*>(w->getMonsters()->objectAtIndex(i));
    }
};

TEST_F(SpriteMonsterTest, AnimationStepsPlayAtTheirTimesAndReturnToIdle) {
    SpriteMonster* unit = enemy(102, {270, 600});
    step();
    ASSERT_NE(unit->getArmature(), nullptr);
    engine::ArmatureAnimation* animation = unit->getArmature()->getAnimation();
    EXPECT_EQ(animation->getCurrentMovementID(), "idle");
    // (time in seconds since the body was loaded, movement expected then)
    const std::pair<float, const char*> timeline[] = {
        {0.95f, "idle"}, {1.05f, "a1"}, {1.6f, "idle"}, {2.95f, "idle"}, {3.05f, "a2"},
        {3.6f, "idle"},  {4.05f, "a3"}, {4.6f, "idle"}, {8.0f, "idle"},
    };
    float now = 0;
    for (const auto& [at, movement] : timeline) {
        // The table holds absolute times but run takes a duration, so only the difference is run:
        // from 0.95 to 1.05 that is 0.1 s.
        run(at - now);
        now = at;
        EXPECT_EQ(animation->getCurrentMovementID(), movement) << "at " << at << " s";
    }
    EXPECT_EQ(unit->getActionStep(), 3);
}

TEST_F(SpriteMonsterTest, ADeadEnemyScoresAndCountsOnce) {
    engine::RefPtr<SpriteMonster> unit(enemy(101, {270, 600}));
    step();
    // One point of damage leaves the enemy alive and pays nothing. The five that follow finish it.
    unit->BeAttacked(1);
    EXPECT_EQ(g_GlobalAppData.getCurrScore(), 0);
    unit->BeAttacked(5);
    EXPECT_EQ(g_GlobalAppData.getCurrScore(), 100);
    EXPECT_EQ(g_GlobalAppData.getCurrKillNum(), 1);
    EXPECT_EQ(unit->getParent(), nullptr);
    // Bullets and rams already under way still arrive.
    unit->BeAttacked(1000);
    // The dead enemy stands in as its own collision partner, since the call only needs some unit
    // to be passed.
    unit->OnCollisionedByUnit(unit.get());
    EXPECT_EQ(g_GlobalAppData.getCurrScore(), 100);
    EXPECT_EQ(g_GlobalAppData.getCurrKillNum(), 1);
}

namespace {

// The fixture's straight path down at 100 units/s, lasting `seconds`.
Movement downwardLeg(float seconds) {
    Movement leg;
    leg.setPlistName("path/leg");
    leg.setDelayTime(seconds);
    leg.setStartSpeed(100);
    // The y axis points up, so -90 degrees is straight down.
    leg.setStartAngle(-90);
    return leg;
}

}  // namespace

TEST_F(SpriteMonsterTest, AnEnemyAtTheEndOfItsOwnPathLeavesWithoutScoreOrDrops) {
    engine::RefPtr<SpriteMonster> unit(enemy(101, {270, 600}));
    step();
    // The path is passed by address, and this local outlives every run in the test.
    Movement leg = downwardLeg(0.5f);
    unit->exeMovementAI(&leg);
    // 0.3 s at 100 units/s is about 30 units down with the 0.5 s path still going. The next run
    // brings the total to 0.8 s, past its end.
    run(0.3f);
    EXPECT_LT(unit->getPositionY(), 600);
    EXPECT_EQ(units(GroupMonster), 1u);
    run(0.5f);
    EXPECT_EQ(unit->getParent(), nullptr);
    EXPECT_EQ(units(GroupMonster), 0u);
    EXPECT_EQ(units(GroupItem), 0u);
    EXPECT_EQ(g_GlobalAppData.getCurrScore(), 0);
    EXPECT_EQ(g_GlobalAppData.getCurrKillNum(), 0);
}

// An enemy that leaves alive before its path is over (off the screen, or when the field
// is cleared) takes the path along instead of leaving it to fly on, updated, for no one.
TEST_F(SpriteMonsterTest, AnEnemyLeavingAliveTakesItsPathAlong) {
    engine::RefPtr<SpriteMonster> unit(enemy(101, {270, 600}));
    step();
    // Thirty seconds is far longer than the 0.6 s this test runs, so the path cannot finish by
    // itself and hide what removal does.
    Movement leg = downwardLeg(30);
    unit->exeMovementAI(&leg);
    // Counts the layer's children that are path objects. dynamic_cast gives null for other nodes,
    // so each match adds one.
    auto paths = [this] {
        std::size_t n = 0;
        for (engine::Node* child : m_layer->getChildren()) {
            n += dynamic_cast<MovementAIBase*>(child) != nullptr;
        }
        return n;
    };
    run(0.3f);
    ASSERT_EQ(paths(), 1u);
    unit->removeFromCollisionWorld();
    EXPECT_EQ(paths(), 0u);
    run(0.3f);
    EXPECT_EQ(unit->getCurrMovementAI(), nullptr);
}

TEST_F(SpriteMonsterTest, EveryDropEntryOfTheWaveFallsWhereTheEnemyDied) {
    FightObjectGroup* config = group(101, 2, 0, {270, 900}, {{3, "path/wave8"}, {3, "path/leg"}});
    // Two coins and one bomb, so a single death must put three items on the layer.
    for (auto [name, count] : {std::pair{"coin_01", 2}, std::pair{"item_bomb", 1}}) {
        auto* drop = new DropItem();
        drop->setName(name);
        drop->setDropNum(count);
        config->getDropItems().push_back(drop);
    }
    SpriteMonsterGroup* w = wave(config);
    run(0.5f);
    ASSERT_EQ(w->getMonsters()->count(), 2u);
    SpriteMonster* victim = member(w, 0);
    // Saved before the blow, because the test holds no reference to the victim and must not read
    // it after its death.
    const engine::Point where = victim->getPosition();
    victim->BeAttacked(10);
    ASSERT_EQ(units(GroupItem), 3u);
    int coins = 0;
    for (engine::Ref* ref : *m_layer->getGroupUnits(GroupItem)) {
        auto* item = static_cast<SpriteItemNew*>(ref);
        coins += item->getItemName() == "coin_01";
        EXPECT_EQ(item->getParent(), m_layer);
        EXPECT_EQ(item->getZOrder(), kDropZOrder);
        // Items need not lie exactly on the spot; up to 60 units of height either way is accepted.
        EXPECT_NEAR(item->getPositionY(), where.y, 60) << item->getItemName();
    }
    EXPECT_EQ(coins, 2);
    // The wave has a step left: the other enemy flies on.
    EXPECT_EQ(w->getMonsters()->count(), 1u);
    EXPECT_EQ(units(GroupMonster), 1u);
}

TEST_F(SpriteMonsterTest, ASpawnMakesTheEnemyAndItsOwnRecordsOnly) {
    // (definition, allocations of a warm create: the object, then one record per skill and
    // animation step and one list for each kind present)
    const std::pair<int, std::uint64_t> spawns[] = {{101, 1}, {103, 1 + 1 + 1}, {102, 1 + 3 + 1}};
    for (const auto& [id, expected] : spawns) {
        ASSERT_NE(SpriteMonster::create(id), nullptr);  // first use: pictures, bodies
        step();
        const std::uint64_t before = engine::allocationsOnThisThread();
        engine::RefPtr<SpriteMonster> unit(SpriteMonster::create(id));
        EXPECT_EQ(engine::allocationsOnThisThread() - before, expected) << "enemy " << id;
        // The hidden debug read-out is made only when asked for, still hidden.
        EXPECT_EQ(unit->getChildrenCount(), 0u) << "enemy " << id;
        ASSERT_NE(unit->getDebugLabel(), nullptr);
        EXPECT_FALSE(unit->getDebugLabel()->isVisible());
        EXPECT_EQ(unit->getDebugLabel()->getParent(), unit.get());
    }
}

}  // namespace
