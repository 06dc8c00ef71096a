/*
 * Carries static void Java calls made through JniHelper into the process's VM. setJavaVM() stores
 * the VM pointer and installs callThroughVm() as JniHelper's caller; each call then asks getEnv()
 * for the thread's environment, looks up the class and method, converts the arguments and invokes
 * the method. getEnv() attaches a detached thread and records that in a thread-local object, whose
 * destructor undoes it when the thread ends.
 */
#include "engine/platform/JniVm.h"

#include <atomic>
#include <vector>

#include "engine/core/Log.h"
#include "engine/platform/JniHelper.h"

namespace engine {

namespace {

std::atomic<JavaVM*> g_vm{nullptr};

// Detaches a thread that this backend attached when the thread ends; a thread left
// attached keeps the VM from shutting down.
struct ThreadAttachment {
    // Stays null for a thread that was already attached, so such a thread is not detached here.
    JavaVM* vm = nullptr;
    ~ThreadAttachment() {
        if (vm) vm->DetachCurrentThread();
    }
};
thread_local ThreadAttachment t_attachment;

// A pending exception must be cleared before further JNI calls such as FindClass. An empty `what`
// clears it without a log line.
bool clearException(JNIEnv* env, const std::string& what) {
    if (!env->ExceptionCheck()) return false;
    env->ExceptionClear();
    if (!what.empty()) log("JniVm: %s threw; ignored", what.c_str());
    return true;
}

// False means no environment, class or method was found, so nothing ran; a Java method that throws
// still counts as called and gives true.
bool callThroughVm(const std::string& className, const std::string& methodName,
                   const std::string& signature, const std::vector<JniArg>& args) {
    JNIEnv* env = JniVm::getEnv();
    if (!env) return false;
    jclass cls = env->FindClass(className.c_str());
    if (!cls) {
        clearException(env, "");
        return false;
    }
    jmethodID method = env->GetStaticMethodID(cls, methodName.c_str(), signature.c_str());
    if (!method) {
        clearException(env, "");
        env->DeleteLocalRef(cls);
        return false;
    }
    std::vector<jvalue> values(args.size());
    std::vector<jstring> strings;
    for (std::size_t i = 0; i < args.size(); ++i) {
        if (const int* n = std::get_if<int>(&args[i])) {
            values[i].i = *n;
        } else if (const bool* b = std::get_if<bool>(&args[i])) {
            values[i].z = *b ? JNI_TRUE : JNI_FALSE;
        } else {
            jstring s = env->NewStringUTF(std::get<std::string>(args[i]).c_str());
            strings.push_back(s);
            values[i].l = s;
        }
    }
    env->CallStaticVoidMethodA(cls, method, values.data());
    clearException(env, className + "." + methodName);
    // A natively attached thread has no Java frame to return to, so its local references would
    // pile up until it detaches.
    for (jstring s : strings) env->DeleteLocalRef(s);
    env->DeleteLocalRef(cls);
    return true;
}

}  // namespace

void JniVm::setJavaVM(JavaVM* vm) {
    g_vm = vm;
    JniHelper::setJavaCaller(vm ? JavaCaller(callThroughVm) : JavaCaller());
}

JavaVM* JniVm::getJavaVM() {
    return g_vm;
}

JNIEnv* JniVm::getEnv() {
    JavaVM* vm = g_vm;
    if (!vm) return nullptr;
    void* env = nullptr;
    const jint got = vm->GetEnv(&env, JNI_VERSION_1_4);
    if (got == JNI_OK) return static_cast<JNIEnv*>(env);
    // Only a detached thread is worth attaching; other codes, such as an unsupported JNI version,
    // end here.
    if (got != JNI_EDETACHED) {
        log("JniVm: no JNI environment (error %d)", static_cast<int>(got));
        return nullptr;
    }
    JNIEnv* attached = nullptr;
    if (vm->AttachCurrentThread(reinterpret_cast<void**>(&attached), nullptr) != JNI_OK) {
        log("JniVm: cannot attach this thread to the VM");
        return nullptr;
    }
    t_attachment.vm = vm;
    return attached;
}

std::string JniVm::toString(JNIEnv* env, jstring text) {
    if (!env || !text) return {};
    const char* utf = env->GetStringUTFChars(text, nullptr);
    if (!utf) {
        clearException(env, "");
        return {};
    }
    std::string out(utf);
    env->ReleaseStringUTFChars(text, utf);
    return out;
}

}  // namespace engine
