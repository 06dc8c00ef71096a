#include "Classes/GamePlay/ResultLayer.h"

#include <gtest/gtest.h>

#include "Classes/GameConstants.h"
#include "Classes/GlobalAppData.h"
#include "Classes/SaveKeys.h"
#include "engine/director/Director.h"
#include "engine/platform/TextureCache.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/Menu.h"
#include "tests/Classes/GamePlay/Battle2Fixture.h"

namespace {

class ResultLayerTest : public Battle2Test {
protected:
    engine::KeyValueStore& store() { return engine::KeyValueStore::shared(); }

    // A result screen over the battle layer, as the battle shows it.
    ResultLayer* show(bool win, int stars, int score, int coins) {
        ResultLayer* result = ResultLayer::create(win, stars, score, coins);
        EXPECT_NE(result, nullptr);
        m_layer->addChild(result, kDialogZOrder);
        return result;
    }
    // The six star slots of `result`, lit (true) or not.
    static std::vector<bool> stars(ResultLayer* result) {
        engine::Texture2D* lit = engine::TextureCache::shared().addImage("result/star1.png");
        std::vector<bool> out;
        for (engine::Node* child : result->getBg()->getChildren()) {
            auto* sprite = dynamic_cast<engine::Sprite*>(child);
            if (sprite && sprite->getPositionY() == 360) out.push_back(sprite->getTexture() == lit);
        }
        return out;
    }
};

// The first mission-mode win of a gate pays twenty times the coins; every later win, and
// a first win in boss mode, pays them once and uses the bonus up.
TEST_F(ResultLayerTest, TheFirstMissionWinOfAGatePaysTwentyFold) {
    struct Case {
        int mode, gate;
        int expectedPaid;
        bool badge;
    };
    g_GlobalAppData.setGold(100);
    int gold = 100;
    for (const Case& c : {Case{0, 2, 20 * 50, true}, Case{0, 2, 50, false}, Case{1, 3, 50, false},
                          Case{0, 3, 50, false}}) {
        g_GlobalAppData.setGameMode(c.mode);
        g_GlobalAppData.setGateIndex(c.gate);
        ResultLayer* result = show(true, 3, 1000, 50);
        gold += c.expectedPaid;
        EXPECT_EQ(result->getPaidCoins(), c.expectedPaid) << c.mode << " " << c.gate;
        EXPECT_EQ(g_GlobalAppData.getGold(), gold);
        EXPECT_EQ(result->getBonusBadge() != nullptr, c.badge);
        EXPECT_FALSE(SaveKeys::kFirstPass.read(store(), c.gate));
        // The purse is saved at once.
        EXPECT_EQ(SaveKeys::kTotalGold.read(store()), gold);
        EXPECT_EQ(result->getTag(), kReviveTag);
        result->removeFromParentAndCleanup(true);
    }
    EXPECT_TRUE(SaveKeys::kFirstPass.read(store(), 4));
}

TEST_F(ResultLayerTest, StarsLightLeftToRight) {
    for (int count : {0, 1, 4, 6}) {
        ResultLayer* result = show(count > 0, count, 100, 0);
        std::vector<bool> slots = stars(result);
        ASSERT_EQ(slots.size(), 6u);
        for (int i = 0; i < 6; ++i)
            EXPECT_EQ(slots[static_cast<std::size_t>(i)], i < count) << count;
        result->removeFromParentAndCleanup(true);
    }
}

TEST_F(ResultLayerTest, ALossPaysNothingButSavesTheStocks) {
    g_GlobalAppData.setGold(70);
    g_GlobalAppData.setBomb(4);
    g_GlobalAppData.setSheild(2);
    ResultLayer* result = show(false, 0, 500, 0);
    EXPECT_FALSE(result->getIsWin());
    EXPECT_EQ(result->getPaidCoins(), 0);
    EXPECT_EQ(SaveKeys::kTotalGold.read(store()), 70);
    EXPECT_EQ(SaveKeys::kTotalBomb.read(store()), 4);
    EXPECT_EQ(SaveKeys::kTotalSheild.read(store()), 2);
    // A loss does not use up the first-win bonus.
    EXPECT_TRUE(SaveKeys::kFirstPass.read(store(), 1));
}

// Every way out pops the battle scene; "continue" and "shop" leave a note for the hangar.
TEST_F(ResultLayerTest, TheButtonsLeaveTheBattle) {
    struct Case {
        int tag;
        bool continuePlay, openShop;
    };
    for (const Case& c :
         {Case{ResultLayer::kContinueTag, true, false}, Case{ResultLayer::kShopTag, false, true},
          Case{ResultLayer::kCloseTag, false, false}}) {
        SaveKeys::kContinuePlay.write(store(), false);
        SaveKeys::kNeedOpenShop.write(store(), false);
        engine::Scene* battleScene = engine::Scene::create();
        engine::Director::shared().pushScene(battleScene);
        step();
        ResultLayer* result = ResultLayer::create(true, 1, 100, 10);
        battleScene->addChild(result);
        result->menuCallBack(result->getMenu()->getChildByTag(c.tag));
        step();
        EXPECT_EQ(engine::Director::shared().getRunningScene(), scene()) << c.tag;
        EXPECT_EQ(SaveKeys::kContinuePlay.read(store()), c.continuePlay) << c.tag;
        EXPECT_EQ(SaveKeys::kNeedOpenShop.read(store()), c.openShop) << c.tag;
    }
}

}  // namespace
