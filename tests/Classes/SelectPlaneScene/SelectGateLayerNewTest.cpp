#include "Classes/SelectPlaneScene/SelectGateLayerNew.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Classes/DataModel/DataModel.h"
#include "Classes/DataModel/GameMap.h"
#include "Classes/GameConstants.h"
#include "Classes/GamePlay/GameCollisionWorld.h"
#include "Classes/GamePlay/MainGameLayer.h"
#include "Classes/GlobalAppData.h"
#include "Classes/SaveKeys.h"
#include "Classes/SelectPlaneScene/GateItemNew.h"
#include "Classes/SelectPlaneScene/PlaneShowLayer.h"
#include "Classes/SelectPlaneScene/SelectDifficultyLayer.h"
#include "Classes/SelectPlaneScene/SelectPlaneLayer.h"
#include "Classes/SpriteUnit/SpriteBoss.h"
#include "Classes/SpriteUnit/SpriteHero.h"
#include "engine/director/Director.h"
#include "engine/input/KeypadDispatcher.h"
#include "engine/input/TouchDispatcher.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/KeyValueStore.h"
#include "engine/platform/TextureCache.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/text/LabelTTF.h"
#include "engine/ui/Menu.h"
#include "engine/ui/MenuItem.h"
#include "tests/Classes/ShellFixture.h"
#include "tests/support/EngineFixture.h"

namespace {

constexpr int kSnapFrames = 20;  // a snap takes 0.2 s
// The arrows, in screen coordinates (container at (0, 400)).
constexpr engine::Point kForwardArrow{30, 680};
constexpr engine::Point kBackwardArrow{510, 680};
// The bottom bar's buttons once they have slid in.
constexpr engine::Point kBackButton{78, 75};
constexpr engine::Point kStartButton{445, 81};
constexpr int kOpenFrames = 30;  // the bar takes taps after 0.35 s

// The level select over the test's scene on a store whose highest unlocked gate and best
// stars the test chooses.
class SelectGateLayerNewTest : public ShellFixture {
protected:
    void SetUp() override {
        ShellFixture::SetUp();
        g_GlobalAppData.setGameMode(0);
        g_GlobalAppData.setBossDifficulty(0);
        SelectPlaneLayer::s_bIsBossMode = false;
    }
    void TearDown() override {
        SelectPlaneLayer::s_bIsBossMode = false;
        ShellFixture::TearDown();
    }

    SelectGateLayerNew* open(int highestGate) {
        engine::KeyValueStore& store = engine::KeyValueStore::shared();
        SaveKeys::kGate.write(store, highestGate);
        store.flush();
        g_GlobalAppData.loadAllSaveData();
        g_GlobalAppData.setFinishNovice(false);
        SelectGateLayerNew* gate = SelectGateLayerNew::create();
        EXPECT_NE(gate, nullptr);
        if (gate) scene()->addChild(gate);
        step(kOpenFrames);
        return gate;
    }
    static void touch(const std::vector<engine::Point>& path) {
        auto& touches = engine::TouchDispatcher::shared();
        touches.touchBegan(0, path.front());
        for (std::size_t i = 1; i < path.size(); ++i) touches.touchMoved(0, path[i]);
        touches.touchEnded(0, path.back());
    }
    void tap(const engine::Point& p) {
        touch({p});
        step(kSnapFrames);
    }
    static void back() {
        engine::KeypadDispatcher::shared().dispatchKey(engine::KeypadDispatcher::Key::Back);
    }
    bool battlePushed() const {
        engine::Scene* running = engine::Director::shared().getRunningScene();
        return running != scene() &&
               dynamic_cast<MainGameLayer*>(running->getChildren().front()) != nullptr;
    }
    // Every gate rests on the first point of its path, at the scale of its slot, and the
    // front gate is the selection everywhere the screen shows it.
    static void expectSettledOn(SelectGateLayerNew* gate, int frontGate) {
        SCOPED_TRACE(frontGate);
        const auto& paths = gate->getPaths();
        const std::vector<float> scales = DataModel::sharedInstance()->getGateScale();
        for (GateItemNew* item : gate->getGateItems()) {
            EXPECT_EQ(item->getMinIndex(), 0);
            EXPECT_EQ(item->getPosition(), paths[item->getMaxIndex()].front());
            EXPECT_FLOAT_EQ(item->getScale(), scales[item->getMaxIndex()]);
        }
        EXPECT_EQ(gate->getFrontGate(), frontGate);
        EXPECT_EQ(g_GlobalAppData.getGateIndex(), frontGate);
        EXPECT_EQ(gate->getHalo()->getTag(), frontGate - 1);
        EXPECT_EQ(gate->getDescLabel()->getString(),
                  DataModel::sharedInstance()->getGateDesc()[frontGate - 1]);
        ASSERT_NE(gate->getBossPreview(), nullptr);
        EXPECT_EQ(gate->getBossPreview()->getObjectID(), 4000 + frontGate - 1);
        EXPECT_EQ(gate->getGateName()->getTag(), frontGate);
    }
};

TEST_F(SelectGateLayerNewTest, AFreshPlayerSeesGateOneInFrontAndTheOthersLocked) {
    SelectGateLayerNew* gate = open(1);
    ASSERT_NE(gate, nullptr);
    EXPECT_EQ(gate->getTag(), kSelectGateLayerTag);
    ASSERT_EQ(gate->getGateItems().size(), 6u);
    expectSettledOn(gate, 1);
    for (int i = 0; i < 6; ++i) EXPECT_EQ(gate->getGateItems()[i]->isLocked(), i > 0) << i;
    EXPECT_TRUE(gate->isDragReady());

    // The preview is the gate's boss, idle: small, in its own world, and never firing.
    SpriteBoss* boss = gate->getBossPreview();
    EXPECT_FLOAT_EQ(boss->getScale(), 0.4f);
    EXPECT_EQ(boss->getCollisionWorld(), gate->getBossWorld());
    EXPECT_EQ(boss->getPosition(), gate->getPaths().front().front() + engine::Point(0, 100));
    step(240);
    EXPECT_TRUE(boss->getSkillAIBaseVec().empty());
    EXPECT_TRUE(boss->m_ActionSteps.empty());

    // The name picture turns from its lit form to its plain one after 1 s.
    engine::Texture2D* plain = engine::TextureCache::shared().addImage("selectGate/gate1.png");
    EXPECT_EQ(gate->getGateName()->getTexture(), plain);
}

TEST_F(SelectGateLayerNewTest, TheHighestUnlockedGateComesToTheFrontAndAllDoneShowsGateOne) {
    for (int highest : {2, 4, 6}) {
        SelectGateLayerNew* gate = open(highest);
        expectSettledOn(gate, highest);
        for (int i = 0; i < 6; ++i) EXPECT_EQ(gate->getGateItems()[i]->isLocked(), i >= highest);
        gate->removeFromParentAndCleanup(true);
    }
    SelectGateLayerNew* done = open(7);
    expectSettledOn(done, 1);
    for (GateItemNew* item : done->getGateItems()) EXPECT_FALSE(item->isLocked());
}

TEST_F(SelectGateLayerNewTest, ADamagedHighestGateStillShowsAValidFrontGate) {
    for (auto [stored, front] : {std::pair{0, 1}, {-3, 1}, {50, 1}}) {
        SCOPED_TRACE(stored);
        SelectGateLayerNew* gate = open(stored);
        expectSettledOn(gate, front);
        gate->removeFromParentAndCleanup(true);
    }
}

// Each arrow turns the carousel by exactly one slot; six turns bring the same gate back.
TEST_F(SelectGateLayerNewTest, TheArrowsTurnOneSlotAndWrapPastEitherEnd) {
    SelectGateLayerNew* gate = open(7);
    struct Turn {
        engine::Point arrow;
        int front;
    };
    const Turn turns[] = {
        {kForwardArrow, 6},  {kForwardArrow, 5},  {kBackwardArrow, 6}, {kBackwardArrow, 1},
        {kBackwardArrow, 2}, {kBackwardArrow, 3}, {kBackwardArrow, 4}, {kBackwardArrow, 5},
        {kBackwardArrow, 6}, {kBackwardArrow, 1},
    };
    for (const Turn& turn : turns) {
        tap(turn.arrow);
        expectSettledOn(gate, turn.front);
    }
    step(30);
    EXPECT_TRUE(gate->getHalo()->isVisible());
    EXPECT_TRUE(gate->getBossPreview()->isVisible());
}

TEST_F(SelectGateLayerNewTest, ADragInTheTopPanelTurnsOneSlotEvenForASingleSmallStep) {
    SelectGateLayerNew* gate = open(7);
    touch({{270, 800}, {273, 800}});
    EXPECT_EQ(gate->getMoveDirection(), SelectGateLayerNew::kForward);
    EXPECT_FALSE(gate->getHalo()->isVisible());
    step(kSnapFrames);
    expectSettledOn(gate, 6);

    // A long drag backwards: many steps, but the release returns each gate to the start of
    // the path it reached.
    std::vector<engine::Point> drag;
    for (int i = 0; i <= 12; ++i) drag.push_back({300.0f - 4 * i, 800});
    touch(drag);
    step(kSnapFrames);
    expectSettledOn(gate, 2);  // twelve points back: over one whole path, then to a start

    // Below the panel nothing turns, yet the halo and the preview come back.
    touch({{270, 300}, {330, 300}});
    EXPECT_EQ(gate->getMoveDirection(), SelectGateLayerNew::kNone);
    step(10);
    EXPECT_FALSE(gate->getHalo()->isVisible());
    step(20);
    EXPECT_TRUE(gate->getHalo()->isVisible());
    EXPECT_TRUE(gate->getBossPreview()->isVisible());
    expectSettledOn(gate, 2);
}

TEST_F(SelectGateLayerNewTest, ALockedFrontGateCannotBeStartedAndAnOpenOneIs) {
    SelectGateLayerNew* gate = open(2);
    engine::RefPtr<SelectGateLayerNew> keep(gate);
    tap(kBackwardArrow);  // gate 3, locked
    expectSettledOn(gate, 3);
    tap(kStartButton);
    EXPECT_FALSE(battlePushed());
    EXPECT_EQ(gate->getParent(), scene());

    tap(kForwardArrow);
    tap(kStartButton);
    EXPECT_TRUE(battlePushed());
    EXPECT_EQ(gate->getParent(), nullptr);
    EXPECT_EQ(g_GlobalAppData.getGateIndex(), 2);
}

TEST_F(SelectGateLayerNewTest, BackKeyAndBackButtonCloseTheScreen) {
    SelectGateLayerNew* gate = open(3);
    engine::RefPtr<SelectGateLayerNew> keep(gate);
    back();
    step();
    EXPECT_EQ(gate->getParent(), nullptr);

    SelectGateLayerNew* again = open(3);
    ASSERT_NE(again, nullptr);
    tap(kBackButton);
    EXPECT_EQ(scene()->getChildByTag(kSelectGateLayerTag), nullptr);
    EXPECT_FALSE(battlePushed());
}

TEST_F(SelectGateLayerNewTest, OverTheHangarThePreviewHoldsFireAndTheBackKeyBringsItBack) {
    // The hangar's planes draw from the battle's pictures too.
    engine::FileUtils::shared().setSearchPaths(
        {engine::testing::sourcePath("assets/test/"), engine::testing::sourcePath("assets/")});
    engine::Scene* hangarScene = SelectPlaneLayer::scene(false);
    auto* hangar = dynamic_cast<SelectPlaneLayer*>(hangarScene->getChildren().front());
    ASSERT_NE(hangar, nullptr);
    engine::Director::shared().pushScene(hangarScene);
    step(60);
    ASSERT_NE(hangar->getPreview(), nullptr);
    hangar->getPreview()->playShutSound(false);  // as the hangar's start button does
    SpriteHero* plane = hangar->getPreview()->getShowPlane();
    ASSERT_NE(plane, nullptr);
    EXPECT_FALSE(plane->getNeedPlayShutSound());
    hangar->addChild(SelectGateLayerNew::create());
    step(30);
    // Covered by this screen the plane stays silent, also past the end of the super mode it
    // was in and past the next one its demonstration would start (11 s on).
    for (int second = 1; second <= 20; ++second) {
        step(60);
        EXPECT_TRUE(plane->getSkillAIBaseVec().empty()) << "firing again after " << second << " s";
    }

    back();
    step();
    EXPECT_EQ(hangar->getChildByTag(kSelectGateLayerTag), nullptr);
    EXPECT_EQ(engine::Director::shared().getRunningScene(), hangarScene);
    EXPECT_TRUE(plane->getNeedPlayShutSound());
    EXPECT_FALSE(plane->getSkillAIBaseVec().empty());
}

TEST_F(SelectGateLayerNewTest, TheFrontGateShowsItsBestStarsFromThePlayerState) {
    engine::KeyValueStore& store = engine::KeyValueStore::shared();
    SaveKeys::kGateStar.write(store, 1, 4);
    SaveKeys::kGateStar.write(store, 2, 99);  // damaged: no more than six are lit
    SelectGateLayerNew* gate = open(3);
    EXPECT_EQ(gate->getShownStars(), 0);  // gate 3 not won yet
    tap(kForwardArrow);
    EXPECT_EQ(gate->getShownStars(), 6);
    tap(kForwardArrow);
    EXPECT_EQ(gate->getShownStars(), 4);

    // The lit and unlit pictures follow the count.
    engine::Texture2D* lit = engine::TextureCache::shared().addImage("result/star1.png");
    int shown = 0;
    for (engine::Node* child : gate->getTopPanel()->getChildren()) {
        auto* sprite = dynamic_cast<engine::Sprite*>(child);
        shown += sprite && sprite->getTexture() == lit;
    }
    EXPECT_EQ(shown, 4);
}

// --- boss mode's difficulty ---

class SelectDifficultyTest : public SelectGateLayerNewTest {
protected:
    SelectDifficultyLayer* openDialog(SelectGateLayerNew* gate) {
        g_GlobalAppData.setGameMode(1);
        SelectPlaneLayer::s_bIsBossMode = true;
        tap(kStartButton);
        auto* dialog =
            dynamic_cast<SelectDifficultyLayer*>(gate->getChildByTag(kSelectDifficultyTag));
        EXPECT_NE(dialog, nullptr);
        EXPECT_FALSE(battlePushed());
        return dialog;
    }
};

TEST_F(SelectDifficultyTest, EachButtonStoresItsDifficultyAndTheBattlePlaysThatBossMap) {
    const engine::Point buttons[] = {{270, 576}, {270, 480}, {270, 384}};
    for (int difficulty = 1; difficulty <= 3; ++difficulty) {
        SCOPED_TRACE(difficulty);
        SelectGateLayerNew* gate = open(3);
        tap(kForwardArrow);  // gate 2
        ASSERT_NE(openDialog(gate), nullptr);
        tap(buttons[difficulty - 1]);
        EXPECT_EQ(g_GlobalAppData.getBossDifficulty(), difficulty);
        ASSERT_TRUE(battlePushed());
        EXPECT_EQ(scene()->getChildByTag(kSelectGateLayerTag), nullptr);

        // The battle picks its level script from the stored mode, gate and difficulty.
        MainGameLayer* battle = MainGameLayer::g_CurrMainGameLayer;
        ASSERT_NE(battle, nullptr);
        battle->loadEnemy();
        const std::string key = "map_02_boss_0" + std::to_string(difficulty);
        const Json::Value table =
            DataModel::sharedInstance()->readTable("test/Map_02_boss.json", key.c_str());
        ASSERT_NE(g_GlobalAppData.getCurrGameMap(), nullptr);
        EXPECT_EQ(g_GlobalAppData.getCurrGameMap()->getFightGroups().size(), table.size());
        engine::Director::shared().popScene();
        step();
    }
}

TEST_F(SelectDifficultyTest, TheDimmedAreaAndTheBackKeyCloseOnlyTheDialog) {
    SelectGateLayerNew* gate = open(3);
    tap(kForwardArrow);
    ASSERT_NE(openDialog(gate), nullptr);
    tap({270, 100});
    EXPECT_EQ(gate->getChildByTag(kSelectDifficultyTag), nullptr);
    EXPECT_EQ(gate->getParent(), scene());
    expectSettledOn(gate, 2);

    ASSERT_NE(openDialog(gate), nullptr);
    tap({270, 480 + 150});  // inside the panel, beside the buttons: claimed, nothing happens
    EXPECT_NE(gate->getChildByTag(kSelectDifficultyTag), nullptr);
    back();
    step();
    EXPECT_EQ(gate->getChildByTag(kSelectDifficultyTag), nullptr);
    EXPECT_EQ(gate->getParent(), scene());
    expectSettledOn(gate, 2);
    EXPECT_EQ(g_GlobalAppData.getBossDifficulty(), 0);
}

TEST_F(SelectDifficultyTest, MissionModeStartsWithoutTheDialog) {
    ASSERT_NE(open(1), nullptr);
    tap(kStartButton);
    EXPECT_EQ(scene()->getChildByTag(kSelectDifficultyTag), nullptr);
    step();
    EXPECT_TRUE(battlePushed());
}

}  // namespace
