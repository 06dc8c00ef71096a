/*
 * Calls the native entry points directly and checks what they leave behind in the screen globals,
 * the Application, the music state and the log. The first rendererNativeInit launches the
 * application and fixes the sizes, and repeats only add log lines. Focus changes from two windows
 * go through separate functions but move one shared counter, and that counter together with the
 * music switch decides whether music plays. This state is global, so the start-up tests must begin
 * with no Application and the focus test resets the counter itself.
 */
#include "Classes/NativeEntry.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Classes/GameStartUpScene.h"
#include "Classes/Sound.h"
#include "engine/director/Application.h"
#include "engine/director/Director.h"
#include "engine/director/GLView.h"
#include "engine/platform/AudioEngine.h"
#include "engine/scene/Scene.h"
#include "tests/Classes/ShellFixture.h"

namespace {

class NativeEntryTest : public ShellFixture {};

// Gives null for a missing scene, an empty one, or one whose first child is of another type. The
// empty check has to come first, because front() on an empty list is undefined.
GameStartUpScene* runningStartUp() {
    engine::Scene* scene = engine::Director::shared().getRunningScene();
    if (!scene || scene->getChildren().empty()) return nullptr;
    return dynamic_cast<GameStartUpScene*>(scene->getChildren().front());
}

TEST_F(NativeEntryTest, FirstSurfaceStartsTheGameLaterOnesOnlyReport) {
    EXPECT_EQ(g_screenInitialised, 0);
    EXPECT_EQ(g_deviceScreenWidth, 480);
    EXPECT_EQ(g_deviceScreenHeight, 320);
    EXPECT_EQ(engine::Application::shared(), nullptr);

    rendererNativeInit(720, 1280);
    engine::Application* app = engine::Application::shared();
    ASSERT_NE(app, nullptr);
    EXPECT_TRUE(app->isLaunched());
    EXPECT_EQ(engine::GLView::shared().getFrameSize(), engine::Size(720, 1280));
    step();
    EXPECT_NE(runningStartUp(), nullptr);

    // The surface comes back after a context loss with another size: nothing is re-created.
    rendererNativeInit(1080, 1920);
    // Here the recorded size stays 720x1280 because an init has already run. Called with no init
    // before it, as in the next test, the same function does store its size.
    rendererSecondInit(600, 800);
    EXPECT_EQ(engine::Application::shared(), app);
    EXPECT_EQ(engine::GLView::shared().getFrameSize(), engine::Size(720, 1280));
    EXPECT_EQ(g_deviceScreenWidth, 720);
    EXPECT_EQ(g_deviceScreenHeight, 1280);
    EXPECT_EQ(g_screenWidth, 720);
    EXPECT_EQ(g_screenHeight, 1280);
    EXPECT_EQ(g_screenInitialised, 1);
    // The ignored sizes still show up in the log, which proves the calls arrived and were not
    // simply lost.
    EXPECT_NE(findLog("LocalJNI: nativeInit width=1080 height=1920"), -1);
    EXPECT_NE(findLog("LocalJNI: rendererSecondInit width=600 height=800"), -1);
}

TEST_F(NativeEntryTest, SecondRendererInitAloneOnlyRecordsTheSize) {
    rendererSecondInit(300, 500);
    EXPECT_EQ(engine::Application::shared(), nullptr);
    EXPECT_EQ(g_screenWidth, 300);
    EXPECT_EQ(g_screenHeight, 500);
}

// One focus change from the activity (A) or the text-input dialog (T), gained (+) or lost
// (-), and the counter and music state expected after it.
struct FocusStep {
    char window;
    bool gained;
    int count;
    bool musicPlaying;
};

// A loss subtracts one, but a gain from a negative count starts again from zero: two losses give
// -2, and the next gain gives 1, not -1. Music plays while the count is above zero, so going from
// 2 to 1 keeps it running and going from 1 to 0 pauses it.
TEST_F(NativeEntryTest, FocusCounterPausesAndResumesAudio) {
    engine::AudioEngine& audio = engine::AudioEngine::shared();
    if (!audio.isAvailable()) GTEST_SKIP() << "no audio device";
    const struct {
        const char* name;
        bool musicOn;
        std::vector<FocusStep> steps;
    } cases[] = {
        {"activity lost twice then gained",
         true,
         {{'A', false, -1, false}, {'A', false, -2, false}, {'A', true, 1, true}}},
        {"music switched off: focus back leaves it paused",
         false,
         {{'A', false, -1, false}, {'A', true, 1, false}, {'T', true, 2, false}}},
        {"dialog over a focused activity",
         true,
         {{'A', true, 1, true}, {'T', true, 2, true}, {'T', false, 1, true}}},
        {"activity loses focus to the dialog and gets it back",
         true,
         {{'A', true, 1, true},
          {'A', false, 0, false},
          {'T', true, 1, true},
          {'T', false, 0, false},
          {'A', true, 1, true}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        resetNativeEntry();
        Sound::setIsMusic(c.musicOn);
        // The track is started straight on the engine, so it plays even in the case with music
        // switched off. That gives the first focus loss something to pause, and shows that the
        // later gain leaves it paused.
        audio.playBackgroundMusic(Sound::kMenuMusic, true);
        ASSERT_TRUE(audio.isBackgroundMusicPlaying());
        EXPECT_EQ(windowFocusCount(), 0);
        for (std::size_t i = 0; i < c.steps.size(); ++i) {
            // Nested inside the case name, so a failure reports both the case and its step,
            // counted from 0.
            SCOPED_TRACE("step " + std::to_string(i));
            const FocusStep& s = c.steps[i];
            if (s.window == 'A') {
                activityWindowFocusChanged(s.gained);
            } else {
                textInputWindowFocusChanged(s.gained);
            }
            EXPECT_EQ(windowFocusCount(), s.count);
            EXPECT_EQ(audio.isBackgroundMusicPlaying(), s.musicPlaying);
        }
        audio.stopBackgroundMusic();
    }
}

TEST_F(NativeEntryTest, FocusChangesAreLogged) {
    activityWindowFocusChanged(true);
    textInputWindowFocusChanged(false);
    EXPECT_NE(findLog("LocalJNI: activity window focus gained"), -1);
    EXPECT_NE(findLog("LocalJNI: text input window focus lost"), -1);
}

}  // namespace
