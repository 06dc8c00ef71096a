#include "host/SceneChoice.h"

#include "Classes/AppDelegate.h"
#include "Classes/NativeEntry.h"
#include "engine/director/Application.h"
#include "engine/director/Director.h"
#include "engine/director/GLView.h"
#include "engine/platform/FileUtils.h"
#include "engine/scene/Scene.h"
#include "host/BattleDemo.h"
#include "host/BattlePreviewScene.h"
#include "host/BattleScene.h"
#include "host/DemoScene.h"
#include "host/Focus.h"
#include "host/InputTape.h"
#include "host/JavaSide.h"
#include "host/PreviewScene.h"

namespace host {

namespace {

// Starts the game the way a phone does (there is no VM here, so the Java side's calls go to
// the handlers JavaSide registers): the Java side hands over identity and the asset listing,
// the surface reports its size (which creates and launches the application) and the activity
// gains focus. Minimising the window sends the application to the background, restoring it
// brings it back.
void startGame(const std::string& assetRoot) {
    JavaSide::start(assetRoot, ZX_VERSION);
    const engine::Size frame = engine::GLView::shared().getFrameSize();
    rendererNativeInit(static_cast<int>(frame.width), static_cast<int>(frame.height));
    setFocusHandler(activityWindowFocusChanged);
    activityWindowFocusChanged(true);
    setVisibilityHandler([](bool visible) {
        engine::Application* app = engine::Application::shared();
        if (!app) return;
        if (visible) {
            app->applicationWillEnterForeground();
        } else {
            app->applicationDidEnterBackground();
        }
    });
}

// A battle opened directly has no application object; minimising its window still pauses
// it, as the game's background hook does, and focus still pauses the sound.
void watchBattleWindow() {
    setFocusHandler(activityWindowFocusChanged);
    activityWindowFocusChanged(true);
    setVisibilityHandler([](bool visible) {
        if (visible) {
            AppDelegate::enterForeground();
        } else {
            AppDelegate::enterBackground();
        }
    });
}

bool run(engine::Scene* scene) {
    if (!scene) return false;
    engine::Director::shared().runWithScene(scene);
    return true;
}

}  // namespace

SceneChoice::~SceneChoice() {
    if (m_prepared) m_prepared->release();
}

bool SceneChoice::prepare(const Options& options) {
    if (!options.preview.empty()) {
        m_prepared = makePreviewScene(options.preview);
        if (!m_prepared) return false;
        m_prepared->retain();
    }
    return true;
}

bool SceneChoice::start(const Options& options) {
    if (options.demo) return run(DemoScene::scene());
    if (options.battleDemo) return run(makeBattleDemoScene());
    if (m_prepared) {
        run(m_prepared);
        m_prepared->release();
        m_prepared = nullptr;
        return true;
    }
    if (options.battlePreview) return run(makeBattlePreviewScene(options.battlePreview));
    if (options.battle >= 0) {
        BattleSetup setup;
        setup.gate = options.battle;
        setup.mode = options.battleMode;
        setup.difficulty = options.difficulty;
        setup.plane = options.plane;
        setup.autopilot = options.autopilot;
        setup.autopilotSkill = options.autopilotSkill;
        setup.seed = static_cast<std::uint64_t>(options.seed);
        setup.upgrades = options.upgrades;
        // A replay's result screen closes as the recorded run's did.
        const InputTape* tape = InputTape::active();
        setup.headless = tape && tape->isReplay() ? tape->autoClose() : options.headless;
        watchBattleWindow();
        return run(makeBattleScene(setup));
    }
    startGame(engine::FileUtils::shared().getResourceRoot());
    return true;
}

}  // namespace host
