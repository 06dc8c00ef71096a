/*
 * Runs the start-up screen frame by frame, from the loading of the save to the scene that follows
 * it. One frame lets the scene enter; the next loads the save, checks the login streak and then
 * either changes to the menu or puts up the daily rewards panel. The tests seed or damage the
 * key-value store before the scene runs, then read the outcome from g_GlobalAppData and from the
 * layers of the running scene. A restored or restarted save is also announced by a notice over the
 * menu, and the back key is checked on and off Android.
 */
#include "Classes/GameStartUpScene.h"

#include <gtest/gtest.h>

#include "Classes/CustomUI/SaveNoticeLayer.h"
#include "Classes/GameConstants.h"
#include "Classes/GlobalAppData.h"
#include "Classes/MenuScene/DailyRewardsLayer.h"
#include "Classes/MenuScene/GameMenuLayer.h"
#include "Classes/SaveKeys.h"
#include "engine/director/Application.h"
#include "engine/director/Director.h"
#include "engine/input/KeypadDispatcher.h"
#include "engine/input/TouchDispatcher.h"
#include "engine/platform/KeyValueStore.h"
#include "engine/scene/Scene.h"
#include "engine/text/LabelTTF.h"
#include "tests/Classes/ShellFixture.h"

#include <ctime>
#include <fstream>

namespace {

class GameStartUpSceneTest : public ShellFixture {
protected:
    // Looks only at the first child of the running scene and answers null when there is no scene,
    // when it is empty, or when that child has another type. Comparing with null therefore tells
    // which screen is up.
    template <class T>
    T* runningLayer() {
        engine::Scene* scene = engine::Director::shared().getRunningScene();
        if (!scene || scene->getChildren().empty()) return nullptr;
        return dynamic_cast<T*>(scene->getChildren().front());
    }

    // The text of the save notice over the running screen, or "" when there is none.
    std::string noticeText() {
        engine::Scene* scene = engine::Director::shared().getRunningScene();
        if (!scene) return {};
        for (engine::Node* child : scene->getChildren()) {
            if (!dynamic_cast<SaveNoticeLayer*>(child)) continue;
            for (engine::Node* part : child->getChildren()) {
                if (auto* label = dynamic_cast<engine::LabelTTF*>(part)) return label->getString();
            }
        }
        return {};
    }

    // Two frames are needed: the scene enters on the first and does its work on the second, so the
    // following scene is already running when this returns.
    void startUp() {
        engine::Director::shared().replaceScene(GameStartUpScene::scene());
        step();
        step();
    }

    // Overwrites the store's file behind the closed store, as a broken disk could.
    static void damageStore() {
        // The path has to be fetched before the reset, while the old store is still there. The
        // next call to shared() then meets the overwritten file.
        const std::string path = engine::KeyValueStore::shared().filePath();
        engine::KeyValueStore::resetShared();
        // The stream is a temporary, so the file is closed at the end of this statement and the
        // damage is on disk before anyone opens the store again.
        std::ofstream(path, std::ios::binary | std::ios::trunc) << "overwritten by something";
    }
};

TEST_F(GameStartUpSceneTest, SaveDataLoadsOnTheFirstTickThenTheNextSceneFollows) {
    // The store says false and memory says true, so the flag turning false is the sign that the
    // load has run.
    engine::KeyValueStore::shared().setBoolForKey(SaveKeys::kNovice.name, false);
    g_GlobalAppData.setFinishNovice(true);
    engine::Scene* scene = GameStartUpScene::scene();
    ASSERT_EQ(scene->getChildren().size(), 1u);
    auto* layer = dynamic_cast<GameStartUpScene*>(scene->getChildren().front());
    ASSERT_NE(layer, nullptr);
    EXPECT_EQ(layer->getZOrder(), 1000);
    EXPECT_TRUE(layer->isTouchEnabled());
    // Set-up only schedules the load.
    EXPECT_TRUE(g_GlobalAppData.getFinishNovice());

    engine::Director::shared().replaceScene(scene);
    step();  // the scene enters; its actions start with the next frame
    EXPECT_EQ(runningLayer<GameStartUpScene>(), layer);
    EXPECT_TRUE(g_GlobalAppData.getFinishNovice());
    step();  // first tick: load, streak, and the scene change
    EXPECT_FALSE(g_GlobalAppData.getFinishNovice());
    EXPECT_NE(runningLayer<GameMenuLayer>(), nullptr);
    // A sound save has nothing to tell.
    EXPECT_EQ(noticeText(), "");
}

TEST_F(GameStartUpSceneTest, DamagedSaveComesBackFromItsCopyAndThePlayerIsTold) {
    auto& store = engine::KeyValueStore::shared();
    // 2400 and 5 differ from the fresh-install values of 500 and 1, so finding them again can only
    // come from the copy.
    SaveKeys::kTotalGold.write(store, 2400);
    SaveKeys::kGate.write(store, 5);
    ASSERT_TRUE(store.flush());
    damageStore();

    startUp();
    EXPECT_NE(runningLayer<GameMenuLayer>(), nullptr);
    EXPECT_EQ(g_GlobalAppData.getGold(), 2400);
    EXPECT_EQ(g_GlobalAppData.getHighestGate(), 5);
    const std::string notice = noticeText();
    EXPECT_NE(notice.find("备份恢复"), std::string::npos) << notice;
    // Of today: the copy was made by the flush above.
    char today[16];
    const std::time_t now = std::time(nullptr);
    std::strftime(today, sizeof today, "%Y-%m-%d", std::localtime(&now));
    EXPECT_NE(notice.find(today), std::string::npos) << notice;

    // The notice goes away by itself.
    for (int frame = 0; frame < 60 * 7 && !noticeText().empty(); ++frame) step();
    // This also fails when the loop used up its 420 frames with the notice still showing.
    EXPECT_EQ(noticeText(), "");
}

TEST_F(GameStartUpSceneTest, DamagedSaveWithoutACopyStartsFreshAndSaysSo) {
    damageStore();
    startUp();
    // 500 is the gold of a fresh install, so nothing of the damaged file was taken over.
    EXPECT_EQ(g_GlobalAppData.getGold(), 500);
    EXPECT_NE(noticeText().find("重新开始"), std::string::npos) << noticeText();
}

TEST_F(GameStartUpSceneTest, ALoginCheckAskingForThePanelWaitsForItsButton) {
    // The login check hands this stored flag back on a new day, and a true answer brings up the
    // panel in place of the scene change.
    SaveKeys::kFirstLoginToday.write(engine::KeyValueStore::shared(), true);
    engine::KeyValueStore::shared().flush();
    engine::Director::shared().replaceScene(GameStartUpScene::scene());
    // One frame enters and one runs the tick; the third shows that the screen stays where it is
    // while the panel is open.
    step(3);
    GameStartUpScene* layer = runningLayer<GameStartUpScene>();
    ASSERT_NE(layer, nullptr);
    auto* panel = dynamic_cast<DailyRewardsLayer*>(layer->getChildByTag(kDailyRewardsTag));
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->getZOrder(), kDailyRewardsTag);

    // Touches anywhere are the panel's; the back key does nothing.
    engine::TouchDispatcher::shared().touchBegan(0, {30, 900});
    engine::TouchDispatcher::shared().touchEnded(0, {30, 900});
    engine::KeypadDispatcher::shared().dispatchKey(engine::KeypadDispatcher::Key::Back);
    step(3);
    EXPECT_FALSE(engine::Director::shared().isEnded());
    EXPECT_EQ(runningLayer<GameStartUpScene>(), layer);

    // "领取" sits at the centre of the screen.
    engine::TouchDispatcher::shared().touchBegan(0, {270, 480});
    engine::TouchDispatcher::shared().touchEnded(0, {270, 480});
    step();
    EXPECT_NE(runningLayer<GameMenuLayer>(), nullptr);
}

TEST_F(GameStartUpSceneTest, BackKeyEndsTheDirector) {
    engine::Application::setTargetPlatform(engine::Application::Platform::Android);
    engine::Director::shared().replaceScene(GameStartUpScene::scene());
    // Just one frame: the second would load the save and replace this layer before the key reaches
    // it.
    step();
    ASSERT_NE(runningLayer<GameStartUpScene>(), nullptr);
    engine::KeypadDispatcher::shared().dispatchKey(engine::KeypadDispatcher::Key::Back);
    // The main loop gets one more pass for the ending to take effect; after it no scene is
    // running.
    engine::Director::shared().mainLoop();
    EXPECT_TRUE(engine::Director::shared().isEnded());
    EXPECT_EQ(engine::Director::shared().getRunningScene(), nullptr);
}

TEST_F(GameStartUpSceneTest, BackKeyOffAndroidEndsTheProcessWithStatusZero) {
    // In this style the child process runs the test binary again from its start instead of
    // continuing from a fork, which matters when other threads may be alive.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    engine::Director::shared().replaceScene(GameStartUpScene::scene());
    step();
    GameStartUpScene* layer = runningLayer<GameStartUpScene>();
    ASSERT_NE(layer, nullptr);
    // The call is made in a child process, so its exit does not end the test run.
    EXPECT_EXIT(layer->keyBackClicked(), ::testing::ExitedWithCode(0), "");
}

}  // namespace
