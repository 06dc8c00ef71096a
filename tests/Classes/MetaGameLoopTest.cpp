// The whole loop between battles, headless, from a fresh save: title → main menu →
// hangar → tutorial battle → hangar → level select → gate 1 → result → shop → the next
// battle. Every tap goes through the engine's touch dispatcher at the place the player
// would touch; the battles are flown by the scripted finger.

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "Classes/CustomUI/ResourceLoadingLayer.h"
#include "Classes/DataModel/DataModel.h"
#include "Classes/GameConstants.h"
#include "Classes/GamePlay/MainGameLayer.h"
#include "Classes/GamePlay/ResultLayer.h"
#include "Classes/GlobalAppData.h"
#include "Classes/MenuScene/GameMenuLayer.h"
#include "Classes/MenuScene/LoginAwardLayer.h"
#include "Classes/SaveKeys.h"
#include "Classes/SelectPlaneScene/PlaneShowLayer.h"
#include "Classes/SelectPlaneScene/SelectGateLayerNew.h"
#include "Classes/SelectPlaneScene/SelectPlaneLayer.h"
#include "Classes/ShopScene/ShopLayer.h"
#include "Classes/Sound.h"
#include "Classes/SpriteUnit/SkillEffectBase.h"
#include "Classes/SpriteUnit/SpriteHero.h"
#include "dev/BattleAutopilot.h"
#include "engine/core/Random.h"
#include "engine/director/Director.h"
#include "engine/input/KeypadDispatcher.h"
#include "engine/input/TouchDispatcher.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/KeyValueStore.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Menu.h"
#include "engine/ui/MenuItem.h"
#include "tests/Classes/ShellFixture.h"
#include "tests/support/EngineFixture.h"

namespace {

// The bottom bar's start button, at rest (the hangar's and the level select's alike).
constexpr engine::Point kBarStart{445, 81};
constexpr engine::Point kTitleTap{270, 600};
// Frames a battle may take before the test gives up on it (8 minutes of play).
constexpr long kBattleFrameCap = 60L * 60 * 8;

class MetaGameLoopTest : public ShellFixture {
protected:
    void SetUp() override {
        ShellFixture::SetUp();
        engine::FileUtils::shared().setSearchPaths(
            {engine::testing::sourcePath("assets/test/"), engine::testing::sourcePath("assets/")});
        engine::Random::shared().seed(20270103);
        srand48(20270103);
        DataModel::sharedInstance();
        g_GlobalAppData.loadAllSaveData();
    }

    static void tap(const engine::Point& p) {
        engine::TouchDispatcher::shared().touchBegan(0, p);
        engine::TouchDispatcher::shared().touchEnded(0, p);
    }
    // A tap on the middle of `item`, wherever it stands on screen.
    static void tapItem(const engine::MenuItem* item) {
        ASSERT_NE(item, nullptr);
        const engine::Size s = item->getContentSize();
        tap(item->convertToWorldSpace({s.width / 2, s.height / 2}));
    }
    static engine::Scene* running() { return engine::Director::shared().getRunningScene(); }
    template <class T>
    static T* find(engine::Node* root) {
        if (!root) return nullptr;
        for (engine::Node* child : root->getChildren()) {
            if (auto* hit = dynamic_cast<T*>(child)) return hit;
            if (T* deeper = find<T>(child)) return deeper;
        }
        return nullptr;
    }
    static engine::MenuItem* itemWithTag(engine::Node* root, int tag) {
        std::function<engine::MenuItem*(engine::Node*)> walk = [&](engine::Node* node) {
            for (engine::Node* child : node->getChildren()) {
                auto* item = dynamic_cast<engine::MenuItem*>(child);
                if (item && item->getTag() == tag) return item;
                if (engine::MenuItem* deeper = walk(child)) return deeper;
            }
            return static_cast<engine::MenuItem*>(nullptr);
        };
        return root ? walk(root) : nullptr;
    }
    static MainGameLayer* battle() { return find<MainGameLayer>(running()); }

    // Flies the running battle with the scripted finger until `done` says so.
    long fly(const std::function<bool()>& done) {
        MainGameLayer* layer = battle();
        EXPECT_NE(layer, nullptr);
        if (!layer) return 0;
        running()->addChild(BattleAutopilot::create());
        long frames = 0;
        while (!done() && frames < kBattleFrameCap) {
            step();
            ++frames;
        }
        return frames;
    }
    static int firedBullets(engine::Node* root) {
        int n = 0;
        std::function<void(engine::Node*)> walk = [&](engine::Node* node) {
            for (engine::Node* child : node->getChildren()) {
                if (auto* e = dynamic_cast<SkillEffectBase*>(child))
                    n += static_cast<int>(e->getParticleCount());
                walk(child);
            }
        };
        walk(root);
        return n;
    }
};

TEST_F(MetaGameLoopTest, AFreshSaveFliesGateOneBuysAnUpgradeAndTheNextBattleFiresAtIt) {
    Sound::roadSound();

    // Title: loading, then the first tap opens the menu and the day's login award.
    engine::Director::shared().replaceScene(GameMenuLayer::scene());
    step();
    ResourceLoadingLayer::resForeachEnd();
    step(100);
    tap(kTitleTap);
    step(30);
    auto* award = find<LoginAwardLayer>(running());
    ASSERT_NE(award, nullptr);
    tapItem(find<engine::MenuItem>(award));
    step(60);
    const int goldAfterAward = g_GlobalAppData.getGold();
    EXPECT_GT(goldAfterAward, 0);
    engine::Scene* menuScene = running();
    auto* menu = find<GameMenuLayer>(menuScene);
    ASSERT_NE(menu, nullptr);

    // Mission mode opens the hangar; a first start flies the tutorial battle.
    tapItem(itemWithTag(menu, GameMenuLayer::kMissionTag));
    step(60);
    auto* hangar = find<SelectPlaneLayer>(running());
    ASSERT_NE(hangar, nullptr);
    engine::Scene* hangarScene = running();
    tap(kBarStart);
    step();
    ASSERT_NE(battle(), nullptr);
    EXPECT_EQ(g_GlobalAppData.getGateIndex(), 0);
    const long tutorialFrames = fly([&] { return running() == hangarScene; });
    ASSERT_EQ(running(), hangarScene) << "the tutorial did not end in " << tutorialFrames;
    EXPECT_FALSE(g_GlobalAppData.getFinishNovice());
    step(60);

    // Now start opens the level select; its start flies the front gate, gate 1.
    tap(kBarStart);
    step(60);
    auto* gates = find<SelectGateLayerNew>(hangar);
    ASSERT_NE(gates, nullptr);
    EXPECT_EQ(gates->getFrontGate(), 1);
    tap(kBarStart);
    step();
    ASSERT_NE(battle(), nullptr);
    ASSERT_EQ(g_GlobalAppData.getGateIndex(), 1);
    SpriteHero* firstPlane = battle()->getPlaySpriteUnit();
    ASSERT_NE(firstPlane, nullptr);
    EXPECT_EQ(firstPlane->getCurrMainSkillLevel(), 0);

    ResultLayer* result = nullptr;
    const long gateFrames = fly([&] {
        result = find<ResultLayer>(running());
        return result != nullptr;
    });
    ASSERT_NE(result, nullptr) << "gate 1 did not end in " << gateFrames << " frames";
    ASSERT_TRUE(result->getIsWin());
    step(120);  // the coins are counted up
    const int earned = result->getPaidCoins();
    EXPECT_GT(earned, 0);
    // Coins picked up in flight come on top of what the result screen paid.
    EXPECT_GE(g_GlobalAppData.getGold(), goldAfterAward + earned);
    EXPECT_EQ(SaveKeys::kTotalGold.read(engine::KeyValueStore::shared()),
              g_GlobalAppData.getGold());
    std::printf("tutorial %ld frames; gate 1 %ld frames, paid %d coins (gold %d)\n", tutorialFrames,
                gateFrames, earned, g_GlobalAppData.getGold());

    // The result's shop button returns to a fresh hangar with the shop open.
    tapItem(itemWithTag(result->getMenu(), ResultLayer::kShopTag));
    step(60);
    ASSERT_EQ(running(), hangarScene);
    auto* shop = find<ShopLayer>(hangar);
    ASSERT_NE(shop, nullptr);
    step(60);
    tapItem(shop->getAttributeButton(ShuZhiGongji));
    step(30);
    const int price = shop->priceOf(ShuZhiGongji, 0);
    const int goldBefore = g_GlobalAppData.getGold();
    ASSERT_GE(goldBefore, price);
    tapItem(shop->getUpgradeButton());
    step(30);
    EXPECT_EQ(g_GlobalAppData.getLevelData(ShuZhiGongji), 1);
    EXPECT_EQ(g_GlobalAppData.getGold(), goldBefore - price);
    // Stored, not only shown: a fresh load of the store reads the purchase.
    engine::KeyValueStore::resetShared();
    EXPECT_EQ(SaveKeys::kTotalGold.read(engine::KeyValueStore::shared()), goldBefore - price);
    g_GlobalAppData.loadAllSaveData();
    EXPECT_EQ(g_GlobalAppData.getLevelData(ShuZhiGongji), 1);

    // Back out of the shop; the next battle's plane starts at main fire level 1.
    engine::KeypadDispatcher::shared().dispatchKey(engine::KeypadDispatcher::Key::Back);
    step(60);
    ASSERT_EQ(find<ShopLayer>(hangar), nullptr);
    EXPECT_EQ(hangar->getPreview()->getShowPlane()->getCurrMainSkillLevel(), 1);
    tap(kBarStart);
    step(60);
    ASSERT_NE(find<SelectGateLayerNew>(hangar), nullptr);
    tap(kBarStart);
    step();
    ASSERT_NE(battle(), nullptr);
    SpriteHero* nextPlane = battle()->getPlaySpriteUnit();
    ASSERT_NE(nextPlane, nullptr);
    EXPECT_EQ(nextPlane->getCurrMainSkillLevel(), 1);
    EXPECT_EQ(nextPlane->mainLevelIndex(), 1);
    fly([&] { return firedBullets(battle()) > 0; });
    EXPECT_GT(firedBullets(battle()), 0);
}

}  // namespace
