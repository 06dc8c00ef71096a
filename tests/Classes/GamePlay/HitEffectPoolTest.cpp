#include "Classes/GamePlay/HitEffectPool.h"

#include <gtest/gtest.h>

#include "engine/particles/ParticleEmitter.h"
#include "tests/Classes/GamePlay/BattleFixture.h"

class HitEffectPoolTest : public BattleTest {};

// An effect plays once, leaves, and is handed out again for a later hit; effects playing
// at the same time are distinct, and a file that cannot be read gives nothing.
TEST_F(HitEffectPoolTest, FinishedEffectsPlayAgainForLaterHits) {
    HitEffectPool& pool = m_world->getHitEffects();
    engine::ParticleEmitter* first = pool.obtain("spark");
    ASSERT_NE(first, nullptr);
    m_world->addChild(first, 0);
    engine::ParticleEmitter* second = pool.obtain("spark");
    ASSERT_NE(second, nullptr);
    EXPECT_NE(first, second);
    m_world->addChild(second, 0);
    step(5);  // the file emits its one particle in the fourth frame
    EXPECT_GT(first->getParticleCount(), 0u);
    step(60);
    EXPECT_EQ(first->getParent(), nullptr);
    EXPECT_EQ(second->getParent(), nullptr);

    engine::ParticleEmitter* again = pool.obtain("spark");
    EXPECT_TRUE(again == first || again == second);
    m_world->addChild(again, 0);
    step(5);
    EXPECT_GT(again->getParticleCount(), 0u);
    step(60);
    EXPECT_EQ(again->getParent(), nullptr);
    EXPECT_EQ(pool.size(), 2u);

    EXPECT_EQ(pool.obtain("no_such_effect"), nullptr);
    EXPECT_EQ(pool.size(), 2u);
}
