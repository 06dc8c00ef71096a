#include "Classes/GameStartUpScene.h"

#include <cstdlib>

#include "Classes/CreateFunctions.h"
#include "Classes/CustomUI/SaveNoticeLayer.h"
#include "Classes/GameConstants.h"
#include "Classes/GamePlay/NoviceLayer.h"
#include "Classes/GlobalAppData.h"
#include "Classes/MenuScene/DailyRewardsLayer.h"
#include "Classes/MenuScene/GameMenuLayer.h"
#include "Classes/RookLog.h"
#include "Classes/morvantstat/Statistics.h"
#include "engine/director/Application.h"
#include "engine/director/Director.h"
#include "engine/scene/Scene.h"
#include "engine/time/ActionComposites.h"
#include "engine/time/ActionInstants.h"
#include "engine/time/ActionIntervals.h"

engine::Scene* GameStartUpScene::scene() {
    engine::Scene* scene = engine::Scene::create();
    if (GameStartUpScene* layer = create()) scene->addChild(layer);
    return scene;
}

GameStartUpScene* GameStartUpScene::create() {
    return engine::createWithInit<GameStartUpScene>();
}

bool GameStartUpScene::init() {
    if (!KeyPadCCLayer::init()) return false;
    setTouchEnabled(true);
    setZOrder(kStartUpLayerZOrder);
    CREATE_SP(this, "bg.jpg", {270, 480}, 1.0f);
    // The save data loads on the first tick, not during set-up.
    runAction(engine::Sequence::create(
        {engine::DelayTime::create(0),
         engine::CallFunc::create(this,
                                  engine::callfunc_selector(&GameStartUpScene::playIntroVideo))}));
    return true;
}

void GameStartUpScene::playIntroVideo() {
    g_GlobalAppData.loadAllSaveData();
    if (!g_GlobalAppData.checkContinueLogin()) {
        nextScene();
        return;
    }
    DailyRewardsLayer* panel = DailyRewardsLayer::create();
    if (!panel) {
        nextScene();
        return;
    }
    panel->setPosition({0, 0});
    panel->setConfirmTarget(this, engine::callfunc_selector(&GameStartUpScene::nextScene));
    addChild(panel);
}

void GameStartUpScene::nextScene() {
    // Built for no battle and dropped: this only puts the tutorial's pictures into the
    // texture cache before the first battle needs them.
    NoviceLayer::create(nullptr, false);
    engine::Scene* next = GameMenuLayer::scene();
    // Whatever happened to the save when it was opened is told once, over the first screen.
    SaveNoticeLayer::showOver(next);
    engine::Director::shared().replaceScene(next);
}

void GameStartUpScene::keyBackClicked() {
    endGame();
}

void GameStartUpScene::endGame() {
    Statistics::beforeEnd();
    engine::Director::shared().end();
    if (engine::Application::targetPlatform() != engine::Application::Platform::Android) {
        // exit() skips the application object's teardown, which would write the log.
        RookLog::shareLog()->flushFile();
        std::exit(0);
    }
}
