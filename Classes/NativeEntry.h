#pragma once

// What the host calls, in the order a phone calls it: once the library is loaded (under a
// VM, JNI_OnLoad hands the VM to the engine's JNI backend), the renderer reports its surface
// (`rendererNativeInit`), which starts the engine, and the windows report focus changes.
// The JNI exports are thin wrappers around these; the desktop host calls them directly.

// The screen record: device and screen size in pixels, filled once by GameInit (the first
// reported size wins). Readable by the host.
extern "C" {
extern int g_deviceScreenWidth;   // initially 480
extern int g_deviceScreenHeight;  // initially 320
extern int g_screenWidth;         // initially 480
extern int g_screenHeight;        // initially 320
extern unsigned char g_screenInitialised;

void GameInit(int width, int height);
}

// The renderer's surface exists: records the size and, the first time, sizes the GL view,
// creates the application object and runs it. A later call (the surface was re-created
// after a context loss) only logs and calls GameInit.
void rendererNativeInit(int width, int height);
// The alternative renderer binding: logs and calls GameInit only.
void rendererSecondInit(int width, int height);

// Window focus. The activity sets the focus counter to 1 on gain and counts down on loss;
// the text-input dialog counts up and down. Audio runs while the counter is above 0.
// Safe from the host's threads.
void activityWindowFocusChanged(bool hasFocus);
void textInputWindowFocusChanged(bool hasFocus);
int windowFocusCount();

// Deletes the application object (process teardown: flushes the game's log).
void destroyApplication();
// Back to a freshly loaded library: no application, clear screen record, counter 0 (tests).
void resetNativeEntry();
