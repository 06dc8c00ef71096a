/*
 * Plays two-stage boss fights frame by frame and checks life, score, ownership and the
 * notifications posted on the way. A listener on each test's stack counts those notifications,
 * while the fixture looks up whichever boss the layer currently holds. In the wave-driven tests
 * the groups are declared first, the level is built from them, and a controller added to the layer
 * then brings the bosses in as time runs. The time spans are cumulative, so each check depends on
 * the runs before it.
 */
#include <map>
#include <string>

#include "Classes/GameConstants.h"
#include "Classes/GlobalAppData.h"
#include "Classes/SpriteUnit/GameMapControler.h"
#include "Classes/SpriteUnit/SpriteBoss.h"
#include "engine/core/AllocationCounter.h"
#include "engine/core/Array.h"
#include "engine/input/NotificationCenter.h"
#include "tests/Classes/GamePlay/Battle2Fixture.h"

namespace {

// Counts the boss notifications it hears.
class BossListener : public engine::Ref {
public:
    BossListener() {
        listen(kBossEnter, &BossListener::enter);
        listen(kBossTransformMove, &BossListener::move);
        listen(kBossTransformBegin, &BossListener::begin);
        listen(kBossTransformEnd, &BossListener::end);
        listen(kBossNewCreate, &BossListener::created);
        listen(kBossEndAllMove, &BossListener::away);
    }
    // The centre was given this object's address, so the registrations must go before a test's
    // stack frame does; a later post would otherwise call into a destroyed listener.
    ~BossListener() override { engine::NotificationCenter::shared().removeAllObservers(this); }
    // Reading a name that was never heard inserts it with 0, so a test can expect a count of 0
    // without preparing the entry.
    std::map<std::string, int> counts;

private:
    void listen(const char* name, void (BossListener::*heard)(engine::Ref*)) {
        engine::NotificationCenter::shared().addObserver(this, engine::callfuncO_selector(heard),
                                                         name);
    }
    void enter(engine::Ref*) { ++counts[kBossEnter]; }
    void move(engine::Ref*) { ++counts[kBossTransformMove]; }
    void begin(engine::Ref*) { ++counts[kBossTransformBegin]; }
    void end(engine::Ref*) { ++counts[kBossTransformEnd]; }
    void created(engine::Ref*) { ++counts[kBossNewCreate]; }
    void away(engine::Ref*) { ++counts[kBossEndAllMove]; }
};

class SpriteBossTest : public BattleFixtureTablesTest {
protected:
    // Gives null both when the layer has no boss and when its boss has another id, so a non-null
    // result also proves which stage is current.
    SpriteBoss* boss(int id) {
        auto* found = dynamic_cast<SpriteBoss*>(m_layer->getBossUnit());
        return found && found->getObjectID() == id ? found : nullptr;
    }
};

// The parameter tells whether the level's bosses are made before the controller starts.
class SpriteBossFlowTest : public SpriteBossTest, public ::testing::WithParamInterface<bool> {};

TEST_F(SpriteBossTest, AFirstStageEndsAtHalfLifeAndCannotBeHurtFurther) {
    SpriteBoss* first = SpriteBoss::create(4000);
    ASSERT_NE(first, nullptr);
    first->setCollisionWorld(m_layer);
    m_layer->addChild(first);
    step();
    EXPECT_FLOAT_EQ(first->getCurrLife(), 100);
    first->BeAttacked(30);
    EXPECT_FLOAT_EQ(first->getCurrLife(), 70);
    // A blow of 1000 on 70 life stops at 50, half of the full 100, and sets both flags; the next
    // blow then changes nothing. No score or kill is counted, since a beaten first stage is not a
    // death.
    first->BeAttacked(1000);
    EXPECT_FLOAT_EQ(first->getCurrLife(), 50);
    EXPECT_TRUE(first->IsAlive());
    EXPECT_TRUE(first->getIsFirstFailed());
    EXPECT_TRUE(first->getUnBeatable());
    first->BeAttacked(1000);
    EXPECT_FLOAT_EQ(first->getCurrLife(), 50);
    EXPECT_EQ(g_GlobalAppData.getCurrScore(), 0);
    EXPECT_EQ(g_GlobalAppData.getCurrKillNum(), 0);
}

// The same whether the level made its bosses ahead (as a battle does) or the waves make them.
TEST_P(SpriteBossFlowTest, TheSecondStageTakesOverAtHalfLifeAndDiesForReal) {
    BossListener listener;
    group(4000, 1, 0, {270, 900}, {{60, "path/wave8"}});
    group(4100, 1, 100, {200, 700}, {{60, "path/wave8"}});
    GameMap* level = map();
    // Making the bosses ahead must stay silent: the entry count is still 0 afterwards, with either
    // parameter.
    if (GetParam()) m_layer->makeReadyFor(*level);
    EXPECT_EQ(listener.counts[kBossEnter], 0);
    GameMapControler* controller = GameMapControler::create(level, m_layer);
    m_layer->addChild(controller);
    m_layer->setCurrGameMapControler(controller);
    run(0.5f);
    // Held by reference because its parent is read after it has left the layer.
    engine::RefPtr<SpriteBoss> first(boss(4000));
    ASSERT_NE(first.get(), nullptr);
    EXPECT_EQ(listener.counts[kBossEnter], 1);

    // 100 - 80 would leave 20, but the first stage stops at 50.
    first->BeAttacked(80);
    EXPECT_FLOAT_EQ(first->getCurrLife(), 50);
    // Together with the next run this brackets the move notice between 2.9 and 3.1 s after the
    // blow.
    run(2.9f);
    EXPECT_EQ(listener.counts[kBossTransformMove], 0);
    run(0.2f);
    EXPECT_EQ(listener.counts[kBossTransformMove], 1);
    // The next stage's group is launched and waits; the first stage flies to its start.
    EXPECT_EQ(listener.counts[kBossNewCreate], 0);
    run(2.2f);
    EXPECT_EQ(listener.counts[kBossTransformBegin], 1);
    EXPECT_EQ(listener.counts[kBossTransformEnd], 1);
    // The new boss is announced between 5.3 and 5.5 s after the blow, and by then the first stage
    // has left the layer.
    run(0.2f);
    EXPECT_EQ(listener.counts[kBossNewCreate], 1);
    EXPECT_EQ(first->getParent(), nullptr);
    EXPECT_FALSE(m_layer->isHaveChild(first.get()));

    engine::RefPtr<SpriteBoss> second(boss(4100));
    ASSERT_NE(second.get(), nullptr);
    EXPECT_FLOAT_EQ(second->getCurrLife(), 50);
    EXPECT_EQ(units(GroupMonster), 1u);
    // 49 of its 50 life leaves 1, so the boss must survive this blow and die of the next single
    // point.
    second->BeAttacked(49);
    EXPECT_TRUE(second->IsAlive());
    second->BeAttacked(1);
    EXPECT_FALSE(second->IsAlive());
    EXPECT_EQ(g_GlobalAppData.getCurrScore(), 20000);
    EXPECT_EQ(g_GlobalAppData.getCurrKillNum(), 1);
    // The layer forgets its boss at death, although the wreck is still its child.
    EXPECT_EQ(m_layer->getBossUnit(), nullptr);
    // The wreck stays 3 s.
    EXPECT_EQ(second->getParent(), m_layer);
    run(3.1f);
    EXPECT_EQ(second->getParent(), nullptr);
    EXPECT_EQ(listener.counts[kBossEndAllMove], 0);
}

INSTANTIATE_TEST_SUITE_P(MadeAheadOrNot, SpriteBossFlowTest, ::testing::Bool());

// A boss made with the level is handed to its wave without making anything, as a new one
// is, and announces itself only when it joins the battle.
TEST_F(SpriteBossTest, ABossMadeWithTheLevelIsTakenWithoutMakingAnything) {
    BossListener listener;
    group(4001, 1, 0, {270, 900}, {{60, "path/wave8"}});
    group(4100, 1, 100, {200, 700}, {{60, "path/wave8"}});
    m_layer->makeReadyFor(*map());
    // Taken after the level is made ready, so that work is not counted, and compared before the
    // checks below, which may allocate themselves.
    const std::uint64_t before = engine::allocationsOnThisThread();
    engine::RefPtr<SpriteBoss> first(m_layer->getEnemies().obtainBoss(4001));
    engine::RefPtr<SpriteBoss> second(m_layer->getEnemies().obtainBoss(4100));
    EXPECT_EQ(engine::allocationsOnThisThread() - before, 0u);
    ASSERT_NE(first.get(), nullptr);
    ASSERT_NE(second.get(), nullptr);
    EXPECT_EQ(listener.counts[kBossEnter], 0);
    // Each boss made ahead is measured against a newly created one of the same id, and must not
    // have a parent yet.
    for (const auto& [made, id] : {std::pair{first.get(), 4001}, std::pair{second.get(), 4100}}) {
        SCOPED_TRACE(id);
        engine::RefPtr<SpriteBoss> fresh(SpriteBoss::create(id));
        EXPECT_EQ(made->getObjectID(), id);
        EXPECT_TRUE(made->getIsBoss());
        EXPECT_FLOAT_EQ(made->getCurrLife(), fresh->getCurrLife());
        EXPECT_EQ(made->getChildrenCount(), fresh->getChildrenCount());
        EXPECT_EQ(made->getParent(), nullptr);
    }
    // Three calls give one notice: the repeat on the first stage adds none, nor does the second
    // stage.
    first->enterBattle();
    first->enterBattle();
    second->enterBattle();
    EXPECT_EQ(listener.counts[kBossEnter], 1);  // a first stage's, once
    // A second ask is a new one: the level made one of each.
    engine::RefPtr<SpriteBoss> another(m_layer->getEnemies().obtainBoss(4001));
    ASSERT_NE(another.get(), nullptr);
    // The first boss is still held, so a different address really means a different object and not
    // reused memory.
    EXPECT_NE(another.get(), first.get());
}

TEST_F(SpriteBossTest, ABodyWithoutItsTransformationStillHandsOverToTheNextStage) {
    BossListener listener;
    group(4001, 1, 0, {270, 900}, {{60, "path/wave8"}});
    group(4100, 1, 100, {200, 700}, {{60, "path/wave8"}});
    GameMapControler* controller = GameMapControler::create(map(), m_layer);
    m_layer->addChild(controller);
    m_layer->setCurrGameMapControler(controller);
    run(0.5f);
    SpriteBoss* first = boss(4001);
    ASSERT_NE(first, nullptr);
    ASSERT_NE(first->getArmature(), nullptr);
    first->BeAttacked(80);
    // The same 5.3 s as 2.9 + 0.2 + 2.2 in the flow test; both transformation notices must have
    // come by then.
    run(5.3f);
    EXPECT_EQ(listener.counts[kBossTransformBegin], 1);
    EXPECT_EQ(listener.counts[kBossTransformEnd], 1);
    EXPECT_NE(boss(4100), nullptr);
}

TEST_F(SpriteBossTest, ABossThatOutlivesItsWaveGetsAwayAndFailsTheMission) {
    BossListener listener;
    group(4100, 1, 0, {270, 900}, {{0.5f, "path/wave8"}});
    GameMapControler* controller = GameMapControler::create(map(), m_layer);
    m_layer->addChild(controller);
    step(2);
    // This level has no first stage, so the test itself posts the notice that ends a
    // transformation, and the second stage appears within 0.3 s.
    engine::NotificationCenter::shared().postNotification(kBossTransformEnd);
    run(0.3f);
    engine::RefPtr<SpriteBoss> second(boss(4100));
    ASSERT_NE(second.get(), nullptr);
    // The boss is still there 1.8 s after the notice and gone by 2.1 s. Getting away scores
    // nothing.
    run(1.5f);
    EXPECT_EQ(listener.counts[kBossEndAllMove], 0);
    EXPECT_EQ(second->getParent(), m_layer);
    run(0.3f);
    EXPECT_EQ(listener.counts[kBossEndAllMove], 1);
    EXPECT_EQ(second->getParent(), nullptr);
    EXPECT_EQ(g_GlobalAppData.getCurrScore(), 0);
}

}  // namespace
