/*
 * Turns the host's surface and focus reports into engine start-up and audio state. The first
 * reported size fills the screen record, and the first rendererNativeInit also sizes the GL view
 * and runs the application. The activity and the text-input dialog share one focus counter, and
 * after each change applyFocus resumes audio if it is above zero and pauses it otherwise.
 */
#include "Classes/NativeEntry.h"

#include <atomic>

#include "Classes/AppDelegate.h"
#include "Classes/Sound.h"
#include "engine/core/Log.h"
#include "engine/director/GLView.h"
#include "engine/platform/AudioEngine.h"

extern "C" {
int g_deviceScreenWidth = 480;
int g_deviceScreenHeight = 320;
int g_screenWidth = 480;
int g_screenHeight = 320;
unsigned char g_screenInitialised = 0;
}

namespace {
constexpr float kContentScaleFactor = 1.0f;

AppDelegate* g_application = nullptr;
std::atomic<int> g_focusCount{0};

void applyFocus() {
    engine::AudioEngine& audio = engine::AudioEngine::shared();
    if (g_focusCount.load() > 0) {
        // Music the player switched off stays off.
        Sound::resumeMusic();
        audio.resumeAllEffects();
    } else {
        audio.pauseBackgroundMusic();
        audio.pauseAllEffects();
    }
}
}  // namespace

extern "C" void GameInit(int width, int height) {
    if (g_screenInitialised) return;
    g_deviceScreenWidth = width;
    g_deviceScreenHeight = height;
    g_screenWidth = static_cast<int>(width * kContentScaleFactor);
    // The cast drops any fraction; at the present factor of 1.0 the screen size equals the device
    // size.
    g_screenHeight = static_cast<int>(height * kContentScaleFactor);
    g_screenInitialised = 1;
}

void rendererNativeInit(int width, int height) {
    engine::log("LocalJNI: nativeInit width=%d height=%d", width, height);
    GameInit(width, height);
    // The application object exists exactly when the GL view has been set up.
    if (g_application) return;
    // Uses this call's size, even when an earlier rendererSecondInit has already filled the
    // record.
    engine::GLView::shared().setFrameSize(static_cast<float>(width), static_cast<float>(height));
    g_application = new AppDelegate();
    g_application->run();
}

void rendererSecondInit(int width, int height) {
    engine::log("LocalJNI: rendererSecondInit width=%d height=%d", width, height);
    GameInit(width, height);
}

void activityWindowFocusChanged(bool hasFocus) {
    engine::log("LocalJNI: activity window focus %s", hasFocus ? "gained" : "lost");
    if (hasFocus) {
        // Set, not incremented, so a gain discards whatever imbalance earlier reports left.
        // Activity gain, dialog gain, activity loss runs 1, 2, 1: audio keeps going while the
        // dialog has focus.
        g_focusCount = 1;
    } else {
        --g_focusCount;
    }
    applyFocus();
}

void textInputWindowFocusChanged(bool hasFocus) {
    engine::log("LocalJNI: text input window focus %s", hasFocus ? "gained" : "lost");
    if (hasFocus) {
        ++g_focusCount;
    } else {
        --g_focusCount;
    }
    applyFocus();
}

int windowFocusCount() {
    return g_focusCount.load();
}

void destroyApplication() {
    // Deleting null does nothing, so a repeated call has no effect; clearing the pointer lets
    // rendererNativeInit start a new application.
    delete g_application;
    g_application = nullptr;
}

void resetNativeEntry() {
    destroyApplication();
    g_deviceScreenWidth = 480;
    g_deviceScreenHeight = 320;
    g_screenWidth = 480;
    g_screenHeight = 320;
    g_screenInitialised = 0;
    g_focusCount = 0;
}
