#include "Classes/DataModel/FightObjectGroup.h"
#include "Classes/GameConstants.h"
#include "Classes/GamePlay/GameCollisionWorld.h"
#include "Classes/GlobalAppData.h"
#include "Classes/SpriteUnit/GameMapControler.h"
#include "Classes/SpriteUnit/MovementAIBase.h"
#include "Classes/SpriteUnit/SpriteMonster.h"
#include "Classes/SpriteUnit/SpriteMonsterGroup.h"
#include "engine/core/AllocationCounter.h"
#include "engine/core/Array.h"
#include "engine/core/Random.h"
#include "engine/input/NotificationCenter.h"
#include "tests/Classes/GamePlay/Battle2Fixture.h"

namespace {

class SpriteMonsterGroupTest : public BattleFixtureTablesTest {
protected:
    // A layer that has no wave array yet counts as zero waves, so this can be called before the
    // first launch.
    std::size_t waves() const {
        engine::Array* all = m_layer->getMonsterGroups();
        return all ? all->count() : 0;
    }
    // Copies the pointers out, so a kill that shrinks the wave's own array does not disturb the
    // caller's loop. The vector retains nothing: the pointers are good only while something else
    // keeps the enemies alive.
    std::vector<SpriteMonster*> members(SpriteMonsterGroup* w) {
        std::vector<SpriteMonster*> out;
        for (engine::Ref* ref : *w->getMonsters()) out.push_back(static_cast<SpriteMonster*>(ref));
        return out;
    }
};

TEST_F(SpriteMonsterGroupTest, GroupsAreLaunchedAtTheirAbsoluteTimes) {
    for (float at : {2.0f, 5.0f, 5.0f}) group(101, 1, at, {270, 900}, {{20, "path/wave8"}});
    GameMap* level = map();
    GameMapControler* controller = GameMapControler::create(level, m_layer);
    ASSERT_NE(controller, nullptr);
    m_layer->addChild(controller);
    std::vector<int> launchedAt;
    // 360 frames are six seconds, one more than the latest launch time, and the loop ends early
    // once three waves are seen.
    for (int frame = 1; frame <= 6 * 60 && launchedAt.size() < 3; ++frame) {
        const std::size_t before = waves();
        step();
        // One entry is stored per new wave, so two waves launched in the same frame would store
        // the same number twice and break the last check.
        for (std::size_t n = before; n < waves(); ++n) launchedAt.push_back(frame);
    }
    ASSERT_EQ(launchedAt.size(), 3u);
    // At 60 frames a second, 2 s is frame 120 and the 3 s up to the next launch are 180 frames.
    // The two groups due at 5 s come out in consecutive frames, not together.
    EXPECT_NEAR(launchedAt[0], 120, 1);
    EXPECT_NEAR(launchedAt[1] - launchedAt[0], 180, 1);
    EXPECT_EQ(launchedAt[2] - launchedAt[1], 1);
}

TEST_F(SpriteMonsterGroupTest, AnEightParticleWaveOfFiveCarriesFiveEnemies) {
    SpriteMonsterGroup* w = wave(group(101, 5, 0, {100, 900}, {{3, "path/wave8"}}));
    run(1);
    // Eight particles fly but the group asks for five enemies, so three particles carry none.
    EXPECT_EQ(w->getParticleCount(), 8u);
    EXPECT_EQ(w->getCreateNum(), 5);
    EXPECT_EQ(w->getMonsters()->count(), 5u);
    EXPECT_EQ(units(GroupMonster), 5u);
    // They ride their particles one after another down the same path.
    std::vector<float> heights;
    for (SpriteMonster* enemy : members(w)) heights.push_back(enemy->getPositionY());
    for (std::size_t i = 1; i < heights.size(); ++i) EXPECT_GT(heights[i], heights[i - 1]);
}

TEST_F(SpriteMonsterGroupTest, KillingEveryEnemyEndsTheWaveAtOnceAndTellsTheBattle) {
    FightObjectGroup* config = group(101, 2, 0, {270, 900}, {{5, "path/wave8"}, {5, "path/leg"}});
    // Marks this group as the finishing one. The layer's finish flag must still stay false until
    // its last enemy is dead.
    config->setisFinish(true);
    engine::RefPtr<SpriteMonsterGroup> w(wave(config));
    // Half a second into a five-second first step, so it is the kills and not the clock that end
    // the wave.
    run(0.5f);
    const std::vector<SpriteMonster*> enemies = members(w.get());
    ASSERT_EQ(enemies.size(), 2u);
    enemies[0]->BeAttacked(10);
    EXPECT_EQ(w->getParent(), m_layer);
    EXPECT_FALSE(m_layer->getIsFinishScheduled());
    enemies[1]->BeAttacked(10);
    EXPECT_EQ(w->getParent(), nullptr);
    EXPECT_EQ(waves(), 0u);
    EXPECT_TRUE(m_layer->getIsFinishScheduled());
    EXPECT_EQ(g_GlobalAppData.getCurrScore(), 200);
}

// The wave's first enemy is shot down before the second has entered: the rest still come,
// whether the wave has further steps or only its entry path.
TEST_F(SpriteMonsterGroupTest, AKillBeforeTheWaveHasEnteredLeavesTheRestToCome) {
    for (bool withSteps : {true, false}) {
        SCOPED_TRACE(withSteps ? "entry and a further step" : "entry path only");
        std::vector<std::pair<float, std::string>> steps = {{3, "path/wave8"}};
        if (withSteps) steps.push_back({5, "path/leg"});
        engine::RefPtr<SpriteMonsterGroup> w(wave(group(101, 5, 0, {270, 900}, steps)));
        for (int frame = 0; frame < 60 && w->getCreateNum() == 0; ++frame) step();
        ASSERT_EQ(w->getCreateNum(), 1);
        members(w.get())[0]->BeAttacked(10);
        EXPECT_EQ(w->getParent(), m_layer);
        run(1);
        EXPECT_EQ(w->getCreateNum(), 5);
        EXPECT_EQ(w->getMonsters()->count(), 4u);
        w->removeFromParentAndCleanup(true);
    }
}

// Every enemy that entered is down when the entry leg ends: the empty wave goes at once.
TEST_F(SpriteMonsterGroupTest, AWaveShotEmptyDuringItsEntryEndsWithTheEntry) {
    engine::RefPtr<SpriteMonsterGroup> w(
        wave(group(101, 50, 0, {270, 900}, {{0.3f, "path/wave8"}, {5, "path/leg"}})));
    for (int frame = 0; frame < 30; ++frame) {
        step();
        for (SpriteMonster* enemy : members(w.get())) enemy->BeAttacked(10);
    }
    EXPECT_GT(w->getCreateNum(), 1);
    EXPECT_LT(w->getCreateNum(), 50);
    EXPECT_EQ(w->getParent(), nullptr);
    EXPECT_EQ(waves(), 0u);
}

TEST_F(SpriteMonsterGroupTest, AKillInTheLastStepWithdrawsTheRestWithoutScore) {
    // With a single step the wave is in its last step from the start, so one kill removes all
    // three enemies but pays 100 for one, not 300.
    engine::RefPtr<SpriteMonsterGroup> w(wave(group(101, 3, 0, {270, 900}, {{5, "path/wave8"}})));
    run(0.5f);
    std::vector<SpriteMonster*> enemies = members(w.get());
    ASSERT_EQ(enemies.size(), 3u);
    enemies[1]->BeAttacked(10);
    EXPECT_EQ(w->getParent(), nullptr);
    EXPECT_EQ(units(GroupMonster), 0u);
    EXPECT_EQ(g_GlobalAppData.getCurrScore(), 100);
    EXPECT_EQ(g_GlobalAppData.getCurrKillNum(), 1);
}

TEST_F(SpriteMonsterGroupTest, SurvivorsOfTheLastStepLeaveWithoutScore) {
    engine::RefPtr<SpriteMonsterGroup> w(
        wave(group(101, 2, 0, {270, 900}, {{1, "path/wave8"}, {1, "path/leg"}})));
    // The steps last 1 s each, so the checks at 0.5, 1.5 and 2.5 s fall inside the first step,
    // inside the second, and after the end.
    run(0.5f);
    EXPECT_EQ(units(GroupMonster), 2u);
    run(1.0f);
    // The second step: each enemy on a path of its own.
    EXPECT_EQ(units(GroupMonster), 2u);
    for (SpriteMonster* enemy : members(w.get())) EXPECT_NE(enemy->getCurrMovementAI(), nullptr);
    run(1.0f);
    EXPECT_EQ(units(GroupMonster), 0u);
    EXPECT_EQ(w->getParent(), nullptr);
    EXPECT_EQ(g_GlobalAppData.getCurrScore(), 0);
    EXPECT_EQ(g_GlobalAppData.getCurrKillNum(), 0);
    EXPECT_EQ(units(GroupItem), 0u);
}

// Once the world has paths to give out again, a wave's further steps cost nothing: each
// enemy leaves its path for the pool and takes another, and the wave's list of them is
// kept. The enemies still change path at every step and leave after the last.
TEST_F(SpriteMonsterGroupTest, WaveStepsOnceWarmAllocateNothing) {
    std::vector<std::pair<float, std::string>> steps = {{1, "path/wave8"}};
    for (int i = 0; i < 6; ++i) steps.push_back({1, "path/leg"});
    engine::RefPtr<SpriteMonsterGroup> w(wave(group(101, 3, 0, {270, 900}, steps)));
    run(3.5f);  // two steps in: the pool holds the paths of both
    ASSERT_EQ(units(GroupMonster), 3u);
    std::vector<MovementAIBase*> paths;
    for (SpriteMonster* enemy : members(w.get())) paths.push_back(enemy->getCurrMovementAI());
    const std::size_t made = m_layer->getPaths().size();

    const std::uint64_t before = engine::allocationsOnThisThread();
    run(3.0f);  // three more steps
    EXPECT_EQ(engine::allocationsOnThisThread() - before, 0u);
    EXPECT_EQ(m_layer->getPaths().size(), made);
    const std::vector<SpriteMonster*> enemies = members(w.get());
    ASSERT_EQ(enemies.size(), 3u);
    for (std::size_t i = 0; i < enemies.size(); ++i) {
        ASSERT_NE(enemies[i]->getCurrMovementAI(), nullptr);
        EXPECT_NE(enemies[i]->getCurrMovementAI(), paths[i]);
    }
    run(1.5f);
    EXPECT_EQ(units(GroupMonster), 0u);
    EXPECT_EQ(w->getParent(), nullptr);
}

// A level made ready has its waves' paths: the first step of a wave of eight, each enemy
// taking its path at once, allocates nothing, not even for the list of the wave's enemies
// it walks.
TEST_F(SpriteMonsterGroupTest, AWavesFirstStepFindsItsPathsMadeReadyWithTheLevel) {
    FightObjectGroup* config =
        group(101, 8, 0, {270, 900}, {{2, "path/wave8"}, {1, "path/leg"}, {1, "path/leg"}});
    m_layer->makeReadyFor(*map());
    const std::size_t made = m_layer->getPaths().size();
    EXPECT_GE(made, GameCollisionWorld::kPathsReady);
    engine::RefPtr<SpriteMonsterGroup> w(wave(config));
    run(1.5f);  // all eight have come in
    ASSERT_EQ(units(GroupMonster), 8u);
    for (SpriteMonster* enemy : members(w.get())) EXPECT_EQ(enemy->getCurrMovementAI(), nullptr);

    const std::uint64_t before = engine::allocationsOnThisThread();
    run(1.0f);  // the first step, at 2 s
    EXPECT_EQ(engine::allocationsOnThisThread() - before, 0u);
    EXPECT_EQ(m_layer->getPaths().size(), made);
    for (SpriteMonster* enemy : members(w.get())) EXPECT_NE(enemy->getCurrMovementAI(), nullptr);
}

// The waves are made with the level: the first group's launch makes nothing, and a group
// launched after an earlier wave has ended gets that wave back, set up as a new one, and
// from the same draws its enemies fly exactly the flight of the first wave's.
TEST_F(SpriteMonsterGroupTest, ALaterGroupTakesAnEndedWaveBackAndFliesAsANewOne) {
    for (float at : {0.0f, 4.0f}) {
        group(101, 2, at, {270, 900}, {{1, "path/wave8"}, {1, "path/leg"}});
    }
    GameMap* level = map();
    m_layer->makeReadyFor(*level);
    engine::Random::shared().seed(77);
    GameMapControler* controller = GameMapControler::create(level, m_layer);
    ASSERT_NE(controller, nullptr);
    m_layer->addChild(controller);
    struct Flight {
        SpriteMonsterGroup* wave = nullptr;
        std::uint64_t launchAllocations = 0;
        std::vector<std::vector<engine::Point>> enemies;  // per frame from the launch
    };
    std::vector<Flight> flights;
    for (int frame = 0; frame < 7 * 60; ++frame) {
        const std::size_t before = waves();
        const std::uint64_t mark = engine::allocationsOnThisThread();
        step();
        const std::uint64_t made = engine::allocationsOnThisThread() - mark;
        if (waves() > before) {
            engine::Array* all = m_layer->getMonsterGroups();
            flights.push_back({all->at<SpriteMonsterGroup>(all->count() - 1), made, {}});
        }
        if (!flights.empty() && flights.back().wave->getParent()) {
            std::vector<engine::Point> at;
            for (SpriteMonster* enemy : members(flights.back().wave)) {
                at.push_back(enemy->getPosition());
            }
            flights.back().enemies.push_back(at);
        }
        if (flights.size() == 1 && !flights[0].wave->getParent() && waves() == 0) {
            engine::Random::shared().seed(77);  // nothing draws until the next launch
        }
    }
    ASSERT_EQ(flights.size(), 2u);
    EXPECT_EQ(flights[1].wave, flights[0].wave);
    EXPECT_EQ(flights[0].launchAllocations, 0u);
    EXPECT_EQ(flights[1].launchAllocations, 0u);
    EXPECT_GT(flights[0].enemies.size(), 60u);
    EXPECT_EQ(flights[1].enemies, flights[0].enemies);
    EXPECT_EQ(units(GroupMonster), 0u);
}

TEST_F(SpriteMonsterGroupTest, ALaterBossStageEmitsNothingUntilTheTransformationEnds) {
    SpriteMonsterGroup* w = wave(group(4150, 1, 0, {270, 800}, {{10, "path/wave8"}}));
    run(2);
    EXPECT_EQ(w->getParticleCount(), 0u);
    EXPECT_EQ(units(GroupMonster), 0u);
    // Two seconds passed without a particle. This notification is what releases the wave, and 0.2
    // s is then enough for the boss to appear.
    engine::NotificationCenter::shared().postNotification(kBossTransformEnd);
    run(0.2f);
    ASSERT_EQ(units(GroupMonster), 1u);
    auto* boss =
        static_cast<SpriteMonster*>(m_layer->getGroupUnits(GroupMonster)->objectAtIndex(0));
    EXPECT_EQ(boss->getObjectID(), 4150);
    EXPECT_FLOAT_EQ(boss->getCurrLife(), 50);
    EXPECT_EQ(m_layer->getBossUnit(), static_cast<CollisionNode*>(boss));
}

TEST_F(SpriteMonsterGroupTest, AGroupWithoutStepsIsLeftOut) {
    // create gives null for an empty step list and also when the only step names path/none, so a
    // caller has to test the result before using it.
    EXPECT_EQ(SpriteMonsterGroup::create(group(101, 1, 0, {270, 900}, {})), nullptr);
    EXPECT_EQ(SpriteMonsterGroup::create(group(101, 1, 0, {270, 900}, {{1, "path/none"}})),
              nullptr);
}

}  // namespace
