/*
 * Brings the game up and carries it through background and foreground. Launching prepares the
 * screen and the log, then the search paths, then the shared data, and runs the first scene last,
 * so that scene finds all of it ready. The two application hooks only forward to static methods,
 * which work on shared objects and need no instance.
 */
#include "Classes/AppDelegate.h"

#include <string>

#include "Classes/DataModel/DataModel.h"
#include "Classes/GameConstants.h"
#include "Classes/GamePlay/MainGameLayer.h"
#include "Classes/GameStartUpScene.h"
#include "Classes/GlobalAppData.h"
#include "Classes/RookLog.h"
#include "Classes/Sound.h"
#include "Classes/morvantstat/Statistics.h"
#include "engine/core/Log.h"
#include "engine/director/Director.h"
#include "engine/director/GLView.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/TextureCache.h"

AppDelegate::~AppDelegate() {
    RookLog::shareLog()->flushFile();
    RookLog::destroy();
}

bool AppDelegate::applicationDidFinishLaunching() {
    engine::Director& director = engine::Director::shared();
    // The director always draws through the one GL view.
    engine::GLView& view = engine::GLView::shared();
    view.setDesignResolutionSize(kDesignWidth, kDesignHeight, engine::ResolutionPolicy::ExactFit);
    director.setDisplayStats(false);
    director.setAnimationInterval(1.0 / 60);
    director.setDepthTest(false);

    engine::FileUtils& files = engine::FileUtils::shared();
    const std::string writable = files.getWritablePath();
    RookLog* log = RookLog::shareLog();
    log->setWritePath((writable + "zephyrix.txt").c_str());
    log->setWriteToFile(false);
    log->setLogLevel(3);
    log->setWriteCache(5);
    ROOKLOG("zephyrix starting");
    ROOKLOG("log file %s", log->getWritePath().c_str());
    const engine::Size frame = view.getFrameSize();
    const engine::Size win = director.getWinSize();
    // ExactFit stretches each axis on its own, so the two ratios may differ: with a 960 x 640
    // design, a 1920 x 1280 frame logs 2.000 x 2.000 and a 1920 x 960 frame 2.000 x 1.500.
    ROOKLOG("frame to design ratio %.3f x %.3f", frame.width / win.width,
            frame.height / win.height);

    setGameSearchPaths();
    engine::log("%s", writable.c_str());

    Statistics::init();
    DataModel::sharedInstance();
    g_GlobalAppData.setShopNovice(true);
    g_GlobalAppData.setFinishNovice(true);

    director.runWithScene(GameStartUpScene::scene());
    return true;
}

void AppDelegate::applicationDidEnterBackground() {
    enterBackground();
}

void AppDelegate::applicationWillEnterForeground() {
    enterForeground();
}

void AppDelegate::enterBackground() {
    // A running battle opens its pause menu, so it is waiting when the player comes back.
    if (MainGameLayer* battle = MainGameLayer::g_CurrMainGameLayer) battle->pressPause();
    engine::Director::shared().stopAnimation();
    Sound::isPauseMusic(true);
    Statistics::appDidEnterBackground();
}

// Restarts music and frames but does not undo pressPause: a battle paused on the way out stays in
// its pause menu.
void AppDelegate::enterForeground() {
    Sound::resumeMusic();
    engine::Director::shared().startAnimation();
    Statistics::appWillEnterForeground();
}

void AppDelegate::setGameSearchPaths() {
    auto& files = engine::FileUtils::shared();
    // Order matters: a file in the writable folder takes the place of a packaged one with the same
    // name.
    files.setSearchPaths({files.getWritablePath(), "test", "", "assets/"});
    engine::TextureCache::shared().addAtlasesListedIn(kAtlasIndexFile);
}
