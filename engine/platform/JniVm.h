#pragma once

#include <jni.h>

#include <string>

namespace engine {

// The JNI backend: keeps the process's VM, gives each thread its JNI environment and, while
// there is a VM, carries JniHelper's calls to it. Only the Java host's library links it;
// the engine core and the desktop program need no JDK.
//
// Safe from any thread; a thread that is not attached to the VM is attached on its first
// call and detached when it ends.
class JniVm {
public:
    // The VM of the process (borrowed; it lives as long as the process). Null: no VM, and
    // JniHelper's calls go to its handlers again.
    static void setJavaVM(JavaVM* vm);
    static JavaVM* getJavaVM();
    // The calling thread's environment, attaching the thread when needed; null without a
    // VM or when attaching fails.
    static JNIEnv* getEnv();

    // Java string to UTF-8; empty for null.
    static std::string toString(JNIEnv* env, jstring text);
};

}  // namespace engine
