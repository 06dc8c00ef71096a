// The library's JNI exports. The Java host's classes live in the package org.zephyrix.host:
//   EngineRenderer   nativeInit(int, int), nativeRender(), nativeOnPause(), nativeOnResume(),
//                    nativeKeyBack()
//   CompatRenderer   nativeInit(int, int)            (the alternative renderer binding)
//   EngineActivity   nativeOnWindowFocusChanged(boolean); offers static displayVibrate(int)
//   TextInputDialog  nativeOnWindowFocusChanged(boolean)
//   NativeBridge     setDeviceID, setSDPath, setAppIdentity, setResource, resForeachEnd,
//                    setNetType, onExitGame
//   MainActivity     offers static exitGame()
// Each export only converts its arguments and calls the shell's entry point.
#include <jni.h>

#include "Classes/CustomUI/ResourceLoadingLayer.h"
#include "Classes/NativeEntry.h"
#include "Classes/PlatformInterface.h"
#include "Classes/morvantstat/MorvantStats.h"
#include "engine/director/Application.h"
#include "engine/director/Director.h"
#include "engine/input/KeypadDispatcher.h"
#include "engine/platform/JniVm.h"

using engine::JniVm;

extern "C" {

// Loaded by a VM, the library is the phone's: the host activity ends the process itself.
JNIEXPORT jint JNI_OnLoad(JavaVM* vm, void*) {
    // The VM calls this as it loads the library, before Java can call the other exports, so the
    // platform and the VM pointer are already set when those run.
    engine::Application::setTargetPlatform(engine::Application::Platform::Android);
    JniVm::setJavaVM(vm);
    // The VM refuses to load the library if it does not support the version returned here.
    return JNI_VERSION_1_4;
}

// The VM finds this function by its name, which is built from the package, class and method.
// Renaming any of them on one side only makes the Java call fail at run time.
JNIEXPORT void JNICALL Java_org_zephyrix_host_EngineRenderer_nativeInit(JNIEnv*, jclass, jint w,
                                                                        jint h) {
    rendererNativeInit(w, h);
}

JNIEXPORT void JNICALL Java_org_zephyrix_host_EngineRenderer_nativeRender(JNIEnv*, jclass) {
    // The Java renderer sets the pace: the director's loop is entered only when this is called.
    engine::Director::shared().mainLoop();
}

JNIEXPORT void JNICALL Java_org_zephyrix_host_EngineRenderer_nativeOnPause(JNIEnv*, jclass) {
    // shared gives null while there is no application, so a pause that arrives before nativeInit
    // has created one is dropped.
    if (engine::Application* app = engine::Application::shared())
        app->applicationDidEnterBackground();
}

JNIEXPORT void JNICALL Java_org_zephyrix_host_EngineRenderer_nativeOnResume(JNIEnv*, jclass) {
    // The counterpart of nativeOnPause, with the same null test for a resume that comes before the
    // application exists.
    if (engine::Application* app = engine::Application::shared())
        app->applicationWillEnterForeground();
}

JNIEXPORT void JNICALL Java_org_zephyrix_host_EngineRenderer_nativeKeyBack(JNIEnv*, jclass) {
    // The key press is only queued here; the dispatcher hands it on later, outside this call from
    // Java.
    engine::KeypadDispatcher::shared().queue(engine::KeypadDispatcher::Key::Back);
}

JNIEXPORT void JNICALL Java_org_zephyrix_host_CompatRenderer_nativeInit(JNIEnv*, jclass, jint w,
                                                                        jint h) {
    // This binding has an entry point of its own in the shell and does not go through
    // rendererNativeInit.
    rendererSecondInit(w, h);
}

JNIEXPORT void JNICALL Java_org_zephyrix_host_EngineActivity_nativeOnWindowFocusChanged(
    JNIEnv*, jclass, jboolean hasFocus) {
    // jboolean is an 8-bit integer, and the comparison turns it into a C++ bool.
    activityWindowFocusChanged(hasFocus == JNI_TRUE);
}

JNIEXPORT void JNICALL Java_org_zephyrix_host_TextInputDialog_nativeOnWindowFocusChanged(
    JNIEnv*, jclass, jboolean hasFocus) {
    // The dialog's focus goes to a separate entry point, so it is not taken for the activity
    // gaining or losing focus.
    textInputWindowFocusChanged(hasFocus == JNI_TRUE);
}

JNIEXPORT void JNICALL Java_org_zephyrix_host_NativeBridge_setDeviceID(JNIEnv* env, jclass,
                                                                       jstring id) {
    // The converted string is a temporary, so the pointer is good only until this statement ends
    // and must not be kept beyond it.
    PlatformInterface::setDeviceId(JniVm::toString(env, id).c_str());
}

JNIEXPORT void JNICALL Java_org_zephyrix_host_NativeBridge_setSDPath(JNIEnv* env, jclass,
                                                                     jstring path) {
    PlatformInterface::setSDPath(JniVm::toString(env, path).c_str());
}

JNIEXPORT void JNICALL Java_org_zephyrix_host_NativeBridge_setAppIdentity(JNIEnv* env, jclass,
                                                                          jstring appId,
                                                                          jstring channel,
                                                                          jstring version) {
    // All three temporary strings live until the call returns, so the three pointers are valid
    // together throughout it.
    PlatformInterface::setAppIdentity(JniVm::toString(env, appId).c_str(),
                                      JniVm::toString(env, channel).c_str(),
                                      JniVm::toString(env, version).c_str());
}

JNIEXPORT void JNICALL Java_org_zephyrix_host_NativeBridge_setResource(JNIEnv* env, jclass,
                                                                       jstring folder,
                                                                       jstring files) {
    // Takes one folder per call, with its file names in a single comma-separated list; a nested
    // folder is named like "test/spine".
    ResourceLoadingLayer::setResource(JniVm::toString(env, folder), JniVm::toString(env, files));
}

JNIEXPORT void JNICALL Java_org_zephyrix_host_NativeBridge_resForeachEnd(JNIEnv*, jclass) {
    // Has to follow the last setResource, as it signals that the listing is complete.
    ResourceLoadingLayer::resForeachEnd();
}

JNIEXPORT void JNICALL Java_org_zephyrix_host_NativeBridge_setNetType(JNIEnv*, jclass, jint type) {
    MorvantStats::setNetType(type);
}

JNIEXPORT void JNICALL Java_org_zephyrix_host_NativeBridge_onExitGame(JNIEnv*, jclass) {
    // Here Java tells the library about the exit; the static exitGame of MainActivity goes the
    // other way, called by the library to end the program.
    MorvantStats::onExitGame();
}

}  // extern "C"
