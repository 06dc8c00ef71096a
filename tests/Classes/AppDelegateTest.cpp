/*
 * Runs the real application object against the shared engine singletons and checks what launching,
 * destroying and backgrounding it leave behind in them. The fixture owns the one application
 * object: a test calls launch() first, then reads the director, view, file utilities, log and
 * audio engine to see the effect. Because that state is global, the tests set their own starting
 * values before the step they check.
 */
#include "Classes/AppDelegate.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Classes/DataModel/DataModel.h"
#include "Classes/GameStartUpScene.h"
#include "Classes/GlobalAppData.h"
#include "Classes/RookLog.h"
#include "Classes/SaveKeys.h"
#include "Classes/Sound.h"
#include "engine/director/Director.h"
#include "engine/director/GLView.h"
#include "engine/platform/AudioEngine.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/KeyValueStore.h"
#include "engine/scene/Scene.h"
#include "tests/Classes/ShellFixture.h"

namespace {

class AppDelegateTest : public ShellFixture {
protected:
    void TearDown() override {
        // Deleting null does nothing, so this also suits a test that skipped before launch() or
        // already deleted the object itself. It runs before the base class teardown.
        delete m_app;
        m_app = nullptr;
        ShellFixture::TearDown();
    }
    // Launches a new application object the way the engine does.
    void launch() {
        m_app = new AppDelegate();
        // A fatal assertion leaves only this helper, so the calling test carries on after a failed
        // run.
        ASSERT_TRUE(m_app->run());
    }
    AppDelegate* m_app = nullptr;
};

TEST_F(AppDelegateTest, LaunchConfiguresTheEngineInOrder) {
    engine::Director& director = engine::Director::shared();
    // This interval and the design size and policy below differ from the values expected after
    // launch, so the checks cannot pass on settings left as they were.
    director.setAnimationInterval(1.0 / 30);
    // With the 540 x 960 design size set by the launch, this frame gives 1080 / 540 = 2 and 1920 /
    // 960 = 2, the "2.000 x 2.000" looked up in the log.
    engine::GLView::shared().setFrameSize(1080, 1920);
    engine::GLView::shared().setDesignResolutionSize(320, 480, engine::ResolutionPolicy::ShowAll);
    // The save data says both tutorials are still open; until the start-up scene loads
    // it, the flags must read as finished.
    engine::KeyValueStore::shared().setBoolForKey(SaveKeys::kNovice.name, false);
    engine::KeyValueStore::shared().setBoolForKey(SaveKeys::kShopNovice.name, false);
    launch();

    engine::GLView& view = engine::GLView::shared();
    EXPECT_EQ(view.getDesignResolutionSize(), engine::Size(540, 960));
    EXPECT_EQ(view.getResolutionPolicy(), engine::ResolutionPolicy::ExactFit);
    EXPECT_DOUBLE_EQ(director.getAnimationInterval(), 1.0 / 60);

    const std::string writable = engine::FileUtils::shared().getWritablePath();
    EXPECT_EQ(engine::FileUtils::shared().getSearchPaths(),
              (std::vector<std::string>{writable, "test/", "", "assets/"}));

    RookLog* log = RookLog::shareLog();
    EXPECT_EQ(log->getWritePath(), writable + "zephyrix.txt");
    EXPECT_FALSE(log->isWriteToFile());
    EXPECT_EQ(log->getLogLevel(), 3);
    EXPECT_EQ(log->getWriteCache(), 5);

    // Three debug lines, then the writable directory, in this order.
    const int banner = findLog("[debug] [");
    ASSERT_NE(banner, -1);
    // Each search starts one past the previous hit, so a line logged too early is not found and
    // the order is proved.
    const int path = findLog("zephyrix.txt", banner + 1);
    ASSERT_NE(path, -1);
    const int ratio = findLog("2.000 x 2.000", path + 1);
    ASSERT_NE(ratio, -1);
    EXPECT_NE(findLog(writable, ratio + 1), -1);

    // The catalogue was read through the new search paths (the units are under "test").
    EXPECT_FALSE(g_GlobalAppData.getHeroList().empty());
    EXPECT_TRUE(g_GlobalAppData.getShopNovice());
    EXPECT_TRUE(g_GlobalAppData.getFinishNovice());

    step();
    engine::Scene* scene = director.getRunningScene();
    ASSERT_NE(scene, nullptr);
    // Fatal, because front() below needs a child to exist.
    ASSERT_EQ(scene->getChildren().size(), 1u);
    EXPECT_NE(dynamic_cast<GameStartUpScene*>(scene->getChildren().front()), nullptr);
}

TEST_F(AppDelegateTest, TeardownFlushesTheLogFile) {
    launch();
    RookLog* log = RookLog::shareLog();
    log->setWriteToFile(true);
    ROOKLOG("one line short of a batch");
    // Copied before the application is deleted, since the log does not outlive it.
    const std::string file = log->getWritePath();
    EXPECT_FALSE(engine::FileUtils::shared().isFileExist(file));
    delete m_app;
    // Without this, TearDown would delete the same object twice.
    m_app = nullptr;
    auto text = engine::FileUtils::shared().getFileData(file);
    ASSERT_TRUE(text.has_value());
    EXPECT_NE(text->find("one line short of a batch"), std::string::npos);
    // A new log starts with its defaults.
    EXPECT_EQ(RookLog::shareLog()->getLogLevel(), 1);
}

TEST_F(AppDelegateTest, BackgroundStopsFramesAndMusicForegroundKeepsMusicOffWhenSwitchedOff) {
    engine::AudioEngine& audio = engine::AudioEngine::shared();
    if (!audio.isAvailable()) GTEST_SKIP() << "no audio device";
    launch();
    engine::Director& director = engine::Director::shared();
    const struct {
        bool musicSwitch;
        bool playingAfterReturn;
    } cases[] = {{true, true}, {false, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.musicSwitch ? "music on" : "music off");
        // Both cases share one application, so each turns the switch on and starts the music
        // afresh before going to the background.
        Sound::setIsMusic(true);
        Sound::playMp3Music(Sound::kMenuMusic);
        ASSERT_TRUE(audio.isBackgroundMusicPlaying());
        m_app->applicationDidEnterBackground();
        EXPECT_FALSE(director.isAnimating());
        EXPECT_FALSE(audio.isBackgroundMusicPlaying());
        const auto frames = director.getTotalFrames();
        // Calling the loop by hand while animation is stopped must not count a frame.
        director.mainLoop();
        EXPECT_EQ(director.getTotalFrames(), frames);

        Sound::setIsSound(true);
        // The switch changes while in the background, as the menu would have left it.
        if (!c.musicSwitch) Sound::setIsMusic(false);
        m_app->applicationWillEnterForeground();
        EXPECT_TRUE(director.isAnimating());
        // In the second case frames resume but the music stays silent.
        EXPECT_EQ(audio.isBackgroundMusicPlaying(), c.playingAfterReturn);
    }
}

}  // namespace
