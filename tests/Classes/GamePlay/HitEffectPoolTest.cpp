#include "Classes/GamePlay/HitEffectPool.h"

#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "engine/core/AllocationCounter.h"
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

// Effects made before the fight play like ones made for a hit, the ready pool plays a
// round of hits again without allocating, and a file that runs out makes half as many
// again as it has.
TEST_F(HitEffectPoolTest, EffectsMadeAheadPlayLikeNewOnesAndARoundOfHitsAllocatesNothing) {
    HitEffectPool& pool = m_world->getHitEffects();
    pool.reserve("spark", 3);
    pool.reserve("spark", 2);
    pool.reserve("no_such_effect", 2);
    EXPECT_EQ(pool.size(), 3u);

    constexpr int kFrames = 40;
    using Counts = std::array<std::size_t, kFrames>;
    // Three hits at once, until they are over: the particles each shows, frame by frame,
    // and what handing them out allocated.
    std::uint64_t handedOut = 0;
    auto round = [&](std::array<Counts, 3>& counts) {
        std::array<engine::ParticleEmitter*, 3> hits{};
        for (engine::ParticleEmitter*& hit : hits) {
            const std::uint64_t start = engine::allocationsOnThisThread();
            hit = pool.obtain("spark");
            handedOut += engine::allocationsOnThisThread() - start;
            ASSERT_NE(hit, nullptr);
            m_world->addChild(hit, 0);
        }
        for (int f = 0; f < kFrames; ++f) {
            step();
            for (std::size_t i = 0; i < hits.size(); ++i)
                counts[i][f] = hits[i]->getParticleCount();
        }
        for (engine::ParticleEmitter* hit : hits) EXPECT_EQ(hit->getParent(), nullptr);
    };
    std::array<Counts, 3> ahead{}, again{};
    round(ahead);
    EXPECT_EQ(handedOut, 0u);
    EXPECT_EQ(pool.size(), 3u);
    const std::uint64_t before = engine::allocationsOnThisThread();
    round(again);
    EXPECT_EQ(engine::allocationsOnThisThread() - before, 0u);
    EXPECT_EQ(again, ahead);
    EXPECT_EQ(pool.size(), 3u);

    engine::RefPtr<engine::ParticleEmitter> made(engine::ParticleEmitter::create("spark.plist"));
    ASSERT_NE(made, nullptr);
    made->setAutoRemoveOnFinish(true);
    m_world->addChild(made.get(), 0);
    Counts alone{};
    for (int f = 0; f < kFrames; ++f) {
        step();
        alone[f] = made->getParticleCount();
    }
    EXPECT_GT(*std::max_element(alone.begin(), alone.end()), 0u);
    for (const Counts& c : ahead) EXPECT_EQ(c, alone);

    for (int i = 0; i < 4; ++i) m_world->addChild(pool.obtain("spark"), 0);
    EXPECT_EQ(pool.size(), 5u);
}
