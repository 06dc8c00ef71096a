#include "Classes/GamePlay/NoviceLayer.h"

#include <gtest/gtest.h>

#include "Classes/GameConstants.h"
#include "Classes/GamePlay/SkillButton.h"
#include "Classes/GamePlay/UserOperationLayer.h"
#include "Classes/GlobalAppData.h"
#include "Classes/SaveKeys.h"
#include "Classes/SpriteUnit/SpriteHero.h"
#include "engine/input/TouchDispatcher.h"
#include "engine/scene/Sprite.h"
#include "engine/text/LabelTTF.h"
#include "engine/ui/MenuItemSprite.h"
#include "tests/Classes/GamePlay/Battle2Fixture.h"

namespace {

// A battle layer with a plane and its HUD, running the game's own dialogue scripts.
class NoviceLayerTest : public Battle2Test {
protected:
    void SetUp() override {
        Battle2Test::SetUp();
        m_hero = addHero({270, 200});
        m_hud = UserOperationLayer::create();
        m_layer->addChild(m_hud, kHudZOrder);
    }
    NoviceLayer* open(bool closing) {
        NoviceLayer* novice = NoviceLayer::create(m_layer, closing);
        EXPECT_NE(novice, nullptr);
        m_layer->addChild(novice, kOverlayZOrder);
        step();
        return novice;
    }
    void tap(const engine::Point& p) {
        auto& touches = engine::TouchDispatcher::shared();
        touches.queue(engine::TouchDispatcher::Phase::Began, 3, p);
        touches.queue(engine::TouchDispatcher::Phase::Ended, 3, p);
        step();
    }
    void tapAway(int times) {
        for (int i = 0; i < times; ++i) tap({300, 500});
    }
    // After the box's one blink: `speaker` is on screen with a line.
    bool saying(NoviceLayer* novice, NoviceLayer::Speaker speaker) {
        run(1.05f);
        return novice->getSpeechBox(speaker)->isVisible() &&
               novice->getPortrait(speaker)->isVisible() &&
               !novice->getText(speaker)->getString().empty();
    }

    SpriteHero* m_hero = nullptr;
    UserOperationLayer* m_hud = nullptr;
};

TEST_F(NoviceLayerTest, TheScriptFollowsTheTutorialTheShopAndTheGate) {
    struct Case {
        bool tutorialPending, shopOpened, closing;
        const char* key;
    };
    g_GlobalAppData.setGateIndex(3);
    for (const Case& c :
         {Case{true, true, false, "gateMap_0"}, Case{true, false, true, "gateMap_0"},
          Case{false, true, false, "playDesc"}, Case{false, false, false, "gateMap_3"},
          Case{false, false, true, "gateMap_3_end"}}) {
        g_GlobalAppData.setFinishNovice(c.tutorialPending);
        SaveKeys::kNeedOpenShop.write(engine::KeyValueStore::shared(), c.shopOpened);
        // Without a battle it only builds itself.
        NoviceLayer* novice = NoviceLayer::create(nullptr, c.closing);
        ASSERT_NE(novice, nullptr);
        EXPECT_EQ(novice->getScriptKey(), c.key);
        EXPECT_EQ(novice->getTag(), kTutorialLayerTag);
    }
}

// The first-run tutorial, step by step: lines on taps, the battle let run between steps,
// the hand on the plane, the drag, the bomb button and the shield; then the level ends.
TEST_F(NoviceLayerTest, TheTutorialTeachesStepByStep) {
    g_GlobalAppData.setFinishNovice(true);
    g_GlobalAppData.setBomb(1);
    NoviceLayer* novice = open(false);
    EXPECT_TRUE(m_layer->getIsGamePause());
    ASSERT_NE(novice->getHand(), nullptr);  // "role": the hand bobs over the plane
    EXPECT_NEAR(novice->getHand()->getPositionX(), 270, 0.01);
    EXPECT_NEAR(novice->getHand()->getPositionY(), 280, 1);
    EXPECT_TRUE(saying(novice, NoviceLayer::kCommander));

    tap({300, 500});
    EXPECT_EQ(novice->getLineIndex(), 2);
    EXPECT_TRUE(saying(novice, NoviceLayer::kNavigator));
    // The step's lines are through: the battle runs for two seconds without the layer.
    tap({300, 500});
    EXPECT_FALSE(m_layer->getIsGamePause());
    EXPECT_TRUE(novice->isWaiting());
    EXPECT_FALSE(novice->isVisible());
    EXPECT_EQ(novice->getHand(), nullptr);
    tap({300, 500});  // nothing happens meanwhile
    EXPECT_EQ(novice->getStepIndex(), 1u);
    EXPECT_EQ(novice->getLineIndex(), 0);

    run(2.1f);
    EXPECT_TRUE(m_layer->getIsGamePause());
    EXPECT_TRUE(novice->isVisible());
    EXPECT_EQ(novice->getLineIndex(), 1);
    ASSERT_NE(novice->getHand(), nullptr);  // "arrow": the hand slides to the right
    run(0.5f);
    EXPECT_GT(novice->getHand()->getPositionX(), 300);
    tapAway(2);
    run(6.1f);
    EXPECT_EQ(novice->getStepIndex(), 2u);
    EXPECT_EQ(novice->getHand(), nullptr);  // a step without an event points at nothing
    tapAway(2);
    run(8.1f);

    // "pow": only the bomb button goes on; touches elsewhere do nothing.
    EXPECT_EQ(novice->getStepIndex(), 3u);
    EXPECT_EQ(novice->getTouchRect(), engine::Rect(20, 20, 100, 100));
    ASSERT_NE(novice->getHighlight(), nullptr);
    tapAway(3);
    EXPECT_EQ(novice->getLineIndex(), 1);
    EXPECT_TRUE(m_layer->getIsGamePause());
    SkillButton* bomb = m_hud->getBombButton();
    ASSERT_TRUE(bomb->getMenuItem()->isEnabled());
    tap(bomb->getPosition());
    EXPECT_FALSE(m_layer->getIsGamePause());
    EXPECT_TRUE(novice->isWaiting());
    EXPECT_FALSE(bomb->getMenuItem()->isEnabled()) << "the tap reached the bomb button";
    run(6.1f);

    // "sheild": the script's end will end the level.
    EXPECT_EQ(novice->getStepIndex(), 4u);
    EXPECT_TRUE(novice->isClosing());
    ASSERT_NE(novice->getHighlight(), nullptr);
    tapAway(2);
    run(5.1f);
    EXPECT_EQ(novice->getStepIndex(), 5u);
    engine::RefPtr<NoviceLayer> keep(novice);
    tapAway(2);
    // "remove" after the shield: the battle goes on into the end of the level.
    EXPECT_EQ(novice->getParent(), nullptr);
    EXPECT_FALSE(m_layer->getIsGamePause());
    EXPECT_FALSE(g_GlobalAppData.getFinishNovice());
    EXPECT_FALSE(m_hero->getCollisonable());
}

TEST_F(NoviceLayerTest, TheClosingDialogueMovesOnByItself) {
    g_GlobalAppData.setFinishNovice(false);
    g_GlobalAppData.setGateIndex(1);
    NoviceLayer* novice = NoviceLayer::create(m_layer, true);
    novice->finish();
    m_layer->addChild(novice, kOverlayZOrder);
    step();
    EXPECT_EQ(novice->getScriptKey(), "gateMap_1_end");
    EXPECT_EQ(novice->getLineIndex(), 1);
    EXPECT_TRUE(saying(novice, NoviceLayer::kNavigator));
    run(2.1f);
    EXPECT_EQ(novice->getLineIndex(), 2);
    // The enemy speaks in the box the commander shares with it.
    EXPECT_TRUE(saying(novice, NoviceLayer::kEnemy));
    EXPECT_FALSE(novice->getSpeechBox(NoviceLayer::kCommander)->isVisible());
    tapAway(2);
    EXPECT_TRUE(saying(novice, NoviceLayer::kCommander));
    EXPECT_FALSE(novice->getSpeechBox(NoviceLayer::kEnemy)->isVisible());
    engine::RefPtr<NoviceLayer> keep(novice);
    tap({300, 500});
    // Its "remove" ends the level: the plane is on its way out.
    EXPECT_EQ(novice->getParent(), nullptr);
    EXPECT_FALSE(m_hero->getCollisonable());
}

}  // namespace
