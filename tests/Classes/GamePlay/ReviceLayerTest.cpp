/*
 * Kills the plane in a battle layer and follows both answers to the offer that comes up. Accepting
 * leads from the offer through a countdown to a new plane with the old fire level; closing leads,
 * after a delay, to a lost battle. The offer and the result layer are looked up under the same
 * kReviveTag, so only the dynamic_cast tells them apart.
 */
#include "Classes/GamePlay/ReviceLayer.h"

#include <gtest/gtest.h>

#include "Classes/GameConstants.h"
#include "Classes/GamePlay/PauseMenuLayer.h"
#include "Classes/GamePlay/ResultLayer.h"
#include "Classes/GlobalAppData.h"
#include "Classes/SpriteUnit/SpriteHero.h"
#include "tests/Classes/GamePlay/Battle2Fixture.h"

namespace {

class ReviceLayerTest : public Battle2Test {
protected:
    // The plane dies and, 1.5 s later, the offer is up.
    ReviceLayer* die() {
        m_layer->playDiedEffect();
        run(1.6f);
        auto* offer = dynamic_cast<ReviceLayer*>(m_layer->getChildByTag(kReviveTag));
        EXPECT_NE(offer, nullptr);
        return offer;
    }
};

TEST_F(ReviceLayerTest, EveryDeathOffersARevive) {
    addHero({270, 200});
    for (int death = 1; death <= 3; ++death) {
        // Each round uses its own level, 1 to 3, so the check after the revive shows that the
        // level is carried over from the dead plane and not set to a fixed value.
        m_layer->getPlaySpriteUnit()->setCurrMainSkillLevel(death);
        ReviceLayer* offer = die();
        ASSERT_NE(offer, nullptr) << death;
        EXPECT_TRUE(m_layer->getIsGamePause());
        EXPECT_EQ(m_layer->getPlaySpriteUnit(), nullptr);
        offer->acceptRevive(nullptr);
        step();
        // The offer is gone; the countdown runs before the new plane comes in.
        EXPECT_EQ(m_layer->getChildByTag(kReviveTag), nullptr);
        auto* countdown = dynamic_cast<PauseMenuLayer*>(m_layer->getChildByTag(kPauseMenuTag));
        ASSERT_NE(countdown, nullptr);
        EXPECT_TRUE(countdown->getIsCountDown());
        run(3.1f);
        EXPECT_EQ(m_layer->getChildByTag(kPauseMenuTag), nullptr);
        EXPECT_FALSE(m_layer->getIsGamePause());
        ASSERT_NE(m_layer->getPlaySpriteUnit(), nullptr) << death;
        EXPECT_EQ(m_layer->getPlaySpriteUnit()->getCurrMainSkillLevel(), death);
        EXPECT_FALSE(m_layer->getIsPlayerDead());
    }
}

TEST_F(ReviceLayerTest, ClosingTheOfferLosesTheBattleLater) {
    addHero({270, 200});
    ReviceLayer* offer = die();
    ASSERT_NE(offer, nullptr);
    offer->closeCallBack(nullptr);
    EXPECT_EQ(m_layer->getChildByTag(kReviveTag), nullptr);
    // The two runs bracket the delay: nothing is up after 1.4 s, and the result is there by 1.6 s.
    run(1.4f);
    EXPECT_EQ(m_layer->getChildByTag(kReviveTag), nullptr);
    run(0.2f);
    auto* result = dynamic_cast<ResultLayer*>(m_layer->getChildByTag(kReviveTag));
    ASSERT_NE(result, nullptr);
    EXPECT_FALSE(result->getIsWin());
}

}  // namespace
