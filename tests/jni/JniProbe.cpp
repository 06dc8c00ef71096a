// Test-only natives on org.zephyrix.host.Probe: they read what the game library stored and
// make the game call into Java, so the Java test host can check both directions. Linked
// against the game library, so they see its one copy of the game's state.
#include <jni.h>

#include <string>
#include <thread>

#include "Classes/CustomUI/ResourceLoadingLayer.h"
#include "Classes/GameStartUpScene.h"
#include "Classes/MenuScene/GameMenuLayer.h"
#include "Classes/NativeEntry.h"
#include "Classes/PlatformInterface.h"
#include "Classes/morvantstat/MorvantStats.h"
#include "Classes/morvantstat/Statistics.h"
#include "engine/director/Application.h"
#include "engine/director/Director.h"
#include "engine/platform/AudioEngine.h"
#include "engine/platform/JniHelper.h"
#include "engine/platform/JniVm.h"
#include "engine/scene/Scene.h"

namespace {
// The new string is a local reference that the VM releases once the native returns to Java, so
// nothing here frees it. The text must be modified UTF-8 and ends at its first zero byte.
jstring str(JNIEnv* env, const std::string& s) {
    return env->NewStringUTF(s.c_str());
}
}  // namespace

extern "C" {

// The VM finds these natives by their exported names, which spell out package, class and method,
// so renaming either side alone breaks the call. An unknown key gives null, which Java can tell
// from a value that is merely empty. The platform and statistics classes are asked separately, so
// a value that reached only one of them shows up.
JNIEXPORT jstring JNICALL Java_org_zephyrix_host_Probe_identity(JNIEnv* env, jclass,
                                                                jstring which) {
    const std::string w = engine::JniVm::toString(env, which);
    if (w == "deviceId") return str(env, PlatformInterface::getDeviceId());
    if (w == "appId") return str(env, PlatformInterface::getAppId());
    if (w == "channel") return str(env, PlatformInterface::getChannel());
    if (w == "sdPath") return str(env, PlatformInterface::getSDPath());
    if (w == "statsAppId") return str(env, Statistics::getAppId());
    if (w == "statsChannel") return str(env, Statistics::getChannel());
    if (w == "statsVersion") return str(env, Statistics::getVersion());
    return nullptr;
}

JNIEXPORT jstring JNICALL Java_org_zephyrix_host_Probe_resources(JNIEnv* env, jclass,
                                                                 jstring folder) {
    return str(env, ResourceLoadingLayer::resourcesOf(engine::JniVm::toString(env, folder)));
}

// The size is narrowed to jint, the widest type the Java int on the other side can take.
JNIEXPORT jint JNICALL Java_org_zephyrix_host_Probe_folderCount(JNIEnv*, jclass) {
    return static_cast<jint>(ResourceLoadingLayer::m_resDic.size());
}

JNIEXPORT jboolean JNICALL Java_org_zephyrix_host_Probe_resourcesListed(JNIEnv*, jclass) {
    return ResourceLoadingLayer::g_resForeachIsEnd ? JNI_TRUE : JNI_FALSE;
}

JNIEXPORT jint JNICALL Java_org_zephyrix_host_Probe_netType(JNIEnv*, jclass) {
    return MorvantStats::getNetType();
}

JNIEXPORT jint JNICALL Java_org_zephyrix_host_Probe_focusCount(JNIEnv*, jclass) {
    return windowFocusCount();
}

// Java receives bare numbers, so their order is the contract: device width and height, screen
// width and height, then the initialised flag.
JNIEXPORT jintArray JNICALL Java_org_zephyrix_host_Probe_screen(JNIEnv* env, jclass) {
    const jint values[] = {g_deviceScreenWidth, g_deviceScreenHeight, g_screenWidth, g_screenHeight,
                           g_screenInitialised};
    // The length 5 appears here and in the copy below; both must change along with the list of
    // values.
    jintArray out = env->NewIntArray(5);
    env->SetIntArrayRegion(out, 0, 5, values);
    return out;
}

// Hands Java the address as a plain number, fit for comparing or testing against zero. Going
// through an unsigned integer avoids sign extension where pointers have 32 bits: 0x80000000
// becomes 2147483648, not a negative number.
JNIEXPORT jlong JNICALL Java_org_zephyrix_host_Probe_application(JNIEnv*, jclass) {
    return static_cast<jlong>(reinterpret_cast<std::uintptr_t>(engine::Application::shared()));
}

// Names the first child of the running scene; later children are not looked at. Without a scene,
// the answer tells a director that has ended from one with nothing running. A layer of a further
// type reads as "other" until it gets a test of its own here.
JNIEXPORT jstring JNICALL Java_org_zephyrix_host_Probe_runningLayer(JNIEnv* env, jclass) {
    engine::Scene* scene = engine::Director::shared().getRunningScene();
    if (!scene) return str(env, engine::Director::shared().isEnded() ? "ended" : "none");
    // Must come before front(), which is undefined on an empty list.
    if (scene->getChildren().empty()) return str(env, "empty");
    engine::Node* layer = scene->getChildren().front();
    if (dynamic_cast<GameStartUpScene*>(layer)) return str(env, "GameStartUpScene");
    if (dynamic_cast<GameMenuLayer*>(layer)) return str(env, "GameMenuLayer");
    return str(env, "other");
}

// False covers two outcomes, no audio available and music that did not start, so a caller that
// must tell them apart needs another check.
JNIEXPORT jboolean JNICALL Java_org_zephyrix_host_Probe_playMusic(JNIEnv* env, jclass,
                                                                  jstring file) {
    engine::AudioEngine& audio = engine::AudioEngine::shared();
    if (!audio.isAvailable()) return JNI_FALSE;
    audio.playBackgroundMusic(engine::JniVm::toString(env, file), true);
    return audio.isBackgroundMusicPlaying() ? JNI_TRUE : JNI_FALSE;
}

JNIEXPORT jboolean JNICALL Java_org_zephyrix_host_Probe_musicPlaying(JNIEnv*, jclass) {
    return engine::AudioEngine::shared().isBackgroundMusicPlaying() ? JNI_TRUE : JNI_FALSE;
}

JNIEXPORT void JNICALL Java_org_zephyrix_host_Probe_vibrate(JNIEnv*, jclass, jint value,
                                                            jboolean fromOwnThread) {
    // A JNIEnv belongs to one thread, so the new thread is given only the value, copied into the
    // lambda. The join makes the call finished by the time Java gets control back, and destroying
    // an unjoined thread would end the process.
    if (fromOwnThread) {
        // A thread the VM has never seen: the helper attaches it for the call.
        std::thread([value] { PlatformInterface::displayVibrate(value); }).join();
    } else {
        PlatformInterface::displayVibrate(value);
    }
}

JNIEXPORT void JNICALL Java_org_zephyrix_host_Probe_exitGame(JNIEnv*, jclass) {
    MorvantStats::exitGame();
}

// Passes on whether the helper reports the call as made, so Java can name a class or method that
// does not exist and see the refusal. The signature is fixed, so only static methods without
// arguments or result can match.
JNIEXPORT jboolean JNICALL Java_org_zephyrix_host_Probe_callMissing(JNIEnv*, jclass, jstring cls,
                                                                    jstring method) {
    // The environment comes from the engine's own lookup instead of the unnamed parameter, which
    // puts that lookup under test as well.
    JNIEnv* env = engine::JniVm::getEnv();
    const bool called = engine::JniHelper::callStaticVoidMethod(
        engine::JniVm::toString(env, cls), engine::JniVm::toString(env, method), "()V");
    return called ? JNI_TRUE : JNI_FALSE;
}

}  // extern "C"
