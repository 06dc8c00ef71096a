/*
 * Plays one whole gate with no person at the controls, twice with the same seed, and checks that
 * it is won and that both runs agree. The fixture's play() swaps in a new battle layer and
 * autopilot, resets the random sources and the stocks, then steps frame by frame until the battle
 * reports its end or a frame cap is hit. The outcome is copied into a plain GateResult, so the
 * first run can still be compared once its layers have been replaced.
 */
#include <cstdlib>

#include "Classes/GlobalAppData.h"
#include "Classes/SaveKeys.h"
#include "Classes/Sound.h"
#include "dev/BattleAutopilot.h"
#include "engine/core/Random.h"
#include "engine/platform/KeyValueStore.h"
#include "tests/Classes/GamePlay/Battle2Fixture.h"

namespace {

struct GateResult {
    bool over = false;
    bool finishReached = false;
    int stars = -1;
    int score = 0;
    int kills = 0;
    int coins = 0;
    long frames = 0;
};

class GateRunTest : public Battle2Test {
protected:
    void SetUp() override {
        Battle2Test::SetUp();
        // As the main menu does before any battle: short sound names become "ogg/" files.
        Sound::roadSound();
    }
    void TearDown() override {
        Sound::reset();
        Battle2Test::TearDown();
    }

    // Plays gate 1 from the plane's fly-in to the result with the scripted finger.
    GateResult play(long seed) {
        m_layer->removeFromParentAndCleanup(true);
        if (m_pilot) m_pilot->removeFromParentAndCleanup(true);
        step();
        // The C library's generator and the engine's are separate, so both are seeded; one left
        // running on could give the second run other numbers.
        srand48(seed);
        engine::Random::shared().seed(static_cast<std::uint64_t>(seed));
        g_GlobalAppData.setSheild(999);
        g_GlobalAppData.setBomb(0);
        // The purse is read back as the run's coins, so gold left from the first run would spoil
        // the comparison.
        g_GlobalAppData.setGold(0);
        // Each run is the gate's first win, whose result screen pays the bonus.
        SaveKeys::kFirstPass.write(engine::KeyValueStore::shared(), 1, true);
        m_layer = MainGameLayer::create();
        scene()->addChild(m_layer);
        m_pilot = BattleAutopilot::create();
        scene()->addChild(m_pilot);
        GateResult r;
        // 28800 frames, eight minutes at 60 frames a second, so a battle that never ends fails the
        // test instead of hanging it.
        const long cap = 60L * 60 * 8;
        while (!m_layer->isMissionOver() && r.frames < cap) {
            step();
            ++r.frames;
        }
        r.over = m_layer->isMissionOver();
        r.finishReached = m_layer->getIsFinishScheduled();
        r.stars = m_layer->getResultStars();
        r.score = g_GlobalAppData.getCurrScore();
        r.kills = g_GlobalAppData.getCurrKillNum();
        r.coins = g_GlobalAppData.getGold();
        return r;
    }

    BattleAutopilot* m_pilot = nullptr;
};

TEST_F(GateRunTest, WholeGateWithScriptedFingerIsWonAndRepeatsWithTheSameSeed) {
    const GateResult first = play(20261223);
    ASSERT_TRUE(first.over) << "the gate did not end in " << first.frames << " frames";
    EXPECT_TRUE(first.finishReached);
    EXPECT_GE(first.stars, 1);
    EXPECT_GT(first.score, 20000) << "the boss's second stage alone is worth 20000";
    EXPECT_GT(first.kills, 50);
    EXPECT_GT(first.coins, 0);
    std::printf("gate 1: %ld frames, score %d, kills %d, coins %d, stars %d\n", first.frames,
                first.score, first.kills, first.coins, first.stars);

    const GateResult again = play(20261223);
    EXPECT_EQ(again.frames, first.frames);
    EXPECT_EQ(again.score, first.score);
    EXPECT_EQ(again.kills, first.kills);
    EXPECT_EQ(again.coins, first.coins);
}

}  // namespace
