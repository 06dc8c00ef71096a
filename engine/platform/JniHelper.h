#pragma once

#include <jni.h>

#include <functional>
#include <string>
#include <variant>
#include <vector>

namespace engine {

// One argument of a Java static method call: an int (I), a boolean (Z) or a string
// (Ljava/lang/String;, passed as UTF-8).
using JniArg = std::variant<int, bool, std::string>;

// Stands in for a Java static method on a host without a VM (the desktop program).
using JniHandler = std::function<void(const std::vector<JniArg>& args)>;

// The engine's door to the Java host: it keeps the process's VM, gives each thread its JNI
// environment and calls static void Java methods by class, name and signature.
//
// Without a VM the calls go to C++ handlers registered by method name instead, so a
// desktop host can play the Java side. A call whose class, method or handler does not
// exist is skipped silently: the host decides what it offers.
//
// Safe from any thread; a thread that is not attached to the VM is attached on its first
// call and detached when it ends.
class JniHelper {
public:
    // The VM of the process (borrowed; it lives as long as the process). Null: no VM.
    static void setJavaVM(JavaVM* vm);
    static JavaVM* getJavaVM();
    // The calling thread's environment, attaching the thread when needed; null without a
    // VM or when attaching fails.
    static JNIEnv* getEnv();

    // Calls the static void method `methodName` with the JNI `signature` of the class
    // `className` ("org/example/Activity" form). `args` must match the signature. Returns
    // true when a Java method or a handler ran; a Java exception it throws is logged and
    // cleared.
    static bool callStaticVoidMethod(const std::string& className, const std::string& methodName,
                                     const std::string& signature,
                                     const std::vector<JniArg>& args = {});

    // The handler that runs in place of the Java method `methodName` while there is no VM.
    // An empty handler removes it.
    static void setHandler(const std::string& methodName, JniHandler handler);
    static void clearHandlers();

    // Java string to UTF-8; empty for null.
    static std::string toString(JNIEnv* env, jstring text);
};

}  // namespace engine
