#include "Classes/Common.h"
#include "Classes/GlobalAppData.h"
#include "Classes/SpriteUnit/SpriteHero.h"
#include "Classes/SpriteUnit/SpriteItemNew.h"
#include "engine/core/AllocationCounter.h"
#include "engine/core/Array.h"
#include "engine/core/Random.h"
#include "tests/Classes/GamePlay/Battle2Fixture.h"

namespace {

class SpriteItemNewTest : public BattleFixtureTablesTest {
protected:
    void SetUp() override {
        BattleFixtureTablesTest::SetUp();
        // Two separate random sources are seeded, the C library's and the engine's, so random
        // movement repeats from run to run.
        srand48(7);
        engine::Random::shared().seed(7);
    }
    // A pickup `name` dropped at `pos` the way enemies drop them.
    SpriteItemNew* drop(const char* name, engine::Point pos) {
        SpriteItemNew* item = SpriteItemNew::create(name);
        EXPECT_NE(item, nullptr) << name;
        if (!item) return nullptr;
        item->setPosition(pos);
        // The layer is both collision world and parent node, and the item is told its world before
        // it is added as a child.
        item->setCollisionWorld(m_layer);
        m_layer->addChildCollisionNode(item);
        m_layer->addChild(item, 92);
        return item;
    }
};

TEST_F(SpriteItemNewTest, ACoinTouchedTwiceCountsOnce) {
    SpriteHero* hero = addHero({270, 200});
    engine::RefPtr<SpriteItemNew> coin(drop("coin_01", {270, 200}));
    step();
    coin->OnCollisionedByUnit(hero);
    coin->OnCollisionedByUnit(hero);
    EXPECT_EQ(g_GlobalAppData.getGold(), 5);
    EXPECT_FALSE(coin->isVisible());
    step(2);
    EXPECT_EQ(coin->getParent(), nullptr);
    EXPECT_EQ(g_GlobalAppData.getGold(), 5);
}

TEST_F(SpriteItemNewTest, OnlyCoinsThatComeWithin300OfThePlaneArePulledIn) {
    // The coins start about 756 and 320 units from the plane, both beyond 300, so the near one is
    // pulled only once its own motion has brought it closer.
    addHero({500, 900});
    engine::RefPtr<SpriteItemNew> far(drop("coin_01", {40, 300}));
    engine::RefPtr<SpriteItemNew> near(drop("coin_01", {300, 650}));
    run(1.0f);
    EXPECT_EQ(far->getBresenham(), nullptr);
    run(1.2f);
    // The far coin fell off the screen; the near one reached the plane.
    EXPECT_EQ(far->getParent(), nullptr);
    EXPECT_EQ(near->getParent(), nullptr);
    EXPECT_EQ(g_GlobalAppData.getGold(), 5);
}

TEST_F(SpriteItemNewTest, PullsStopWhenThePlaneDies) {
    SpriteHero* hero = addHero({270, 200});
    engine::RefPtr<SpriteItemNew> coin(drop("coin_01", {270, 450}));
    int frames = 0;
    // The cap of 120 frames turns a magnet that never acts into a failed assertion instead of an
    // endless loop.
    while (!coin->getBresenham() && frames < 120) {
        step();
        ++frames;
    }
    ASSERT_NE(coin->getBresenham(), nullptr) << "the magnet never took the coin";
    EXPECT_GE(frames, 30) << "the magnet waits half a second";
    hero->BeAttacked(1);
    ASSERT_TRUE(m_layer->getIsPlayerDead());
    // Tops the time since the drop up to 1.5 s whatever the loop used: after 30 frames, 1.0 s
    // remains.
    run(1.5f - frames / 60.0f);
    // Still on its fall (which ends below the plane's last position), not at the plane.
    EXPECT_LT(coin->getPositionY(), 120);
    EXPECT_EQ(g_GlobalAppData.getGold(), 0);
    run(0.7f);
    EXPECT_EQ(coin->getParent(), nullptr);
}

TEST_F(SpriteItemNewTest, ABombPickupWandersOnScreenUntilTouched) {
    SpriteHero* hero = addHero({270, 100});
    hero->setCollisonable(false);
    engine::RefPtr<SpriteItemNew> bomb(drop("item_bomb", {270, 900}));
    // Its walk goes on leg after leg (one each 5 s) without allocating once under way.
    std::uint64_t allocationsAt6s = 0;
    for (int second = 0; second < 16; ++second) {
        if (second == 6) allocationsAt6s = engine::allocationsOnThisThread();
        run(1);
        if (second == 11) {
            EXPECT_EQ(engine::allocationsOnThisThread() - allocationsAt6s, 0u);
        }
        ASSERT_EQ(bomb->getParent(), m_layer) << "after " << second + 1 << " s";
        EXPECT_GE(bomb->getPositionX(), 0);
        EXPECT_LE(bomb->getPositionX(), 540);
        EXPECT_GE(bomb->getPositionY(), 0);
        EXPECT_LE(bomb->getPositionY(), 960);
    }
    EXPECT_EQ(units(GroupItem), 1u);
    bomb->OnCollisionedByUnit(hero);
    EXPECT_EQ(g_GlobalAppData.getBomb(), 1);
    EXPECT_EQ(g_GlobalAppData.getGold(), 0);
}

TEST_F(SpriteItemNewTest, AMagnetPullAllocatesNothingOnceWarmAndStillEndsWithTheFall) {
    SpriteHero* hero = addHero({270, 200});
    engine::RefPtr<SpriteItemNew> first(drop("coin_01", {270, 450}));
    engine::RefPtr<SpriteItemNew> second(drop("coin_01", {270, 1000}));
    // Hidden pickups cannot be collected, so neither coin's collection (its sound and
    // effects) comes into the count, and both are still there when their falls end.
    first->setVisible(false);
    second->setVisible(false);
    int frames = 0;
    while (!first->getBresenham() && frames < 120) {
        step();
        ++frames;
    }
    ASSERT_NE(first->getBresenham(), nullptr) << "the magnet never took the first coin";
    step(10);
    frames += 10;
    ASSERT_EQ(second->getBresenham(), nullptr) << "the second coin is to be pulled later";

    // The second pull starts and runs for a while: nothing of it allocates.
    const std::uint64_t before = engine::allocationsOnThisThread();
    int pulled = 0;
    while (pulled < 10 && frames < 110) {
        step();
        ++frames;
        if (second->getBresenham()) ++pulled;
    }
    EXPECT_EQ(engine::allocationsOnThisThread() - before, 0u);
    ASSERT_EQ(pulled, 10) << "the magnet never took the second coin";
    EXPECT_LT(Common::getDistance(second->getPosition(), hero->getPosition()), 300);

    // Pulled coins that are never collected go when their 2 s falls would have ended.
    while (second->getParent() && frames < 200) {
        step();
        ++frames;
    }
    EXPECT_NEAR(frames, 120, 1);
    EXPECT_EQ(first->getParent(), nullptr);
    EXPECT_EQ(g_GlobalAppData.getGold(), 0);
}

}  // namespace
