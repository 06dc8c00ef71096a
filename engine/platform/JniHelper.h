#pragma once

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

// Reaches the VM: calls the static void method and returns true when it ran.
using JavaCaller =
    std::function<bool(const std::string& className, const std::string& methodName,
                       const std::string& signature, const std::vector<JniArg>& args)>;

// The engine's door to the Java host: static void Java methods called by class, name and
// signature. The engine core needs no JDK: while a VM is present the JNI backend
// (JniVm::setJavaVM) installs the caller that reaches it; without one the calls go to C++
// handlers registered by method name instead, so a desktop host can play the Java side. A
// call whose class, method or handler does not exist is skipped silently: the host decides
// what it offers.
//
// Safe from any thread.
class JniHelper {
public:
    // Calls the static void method `methodName` with the JNI `signature` of the class
    // `className` ("org/example/Activity" form). `args` must match the signature. Returns
    // true when a Java method or a handler ran.
    static bool callStaticVoidMethod(const std::string& className, const std::string& methodName,
                                     const std::string& signature,
                                     const std::vector<JniArg>& args = {});

    // The handler that runs in place of the Java method `methodName` while there is no VM.
    // An empty handler removes it.
    static void setHandler(const std::string& methodName, JniHandler handler);
    static void clearHandlers();

    // The way to the VM, or empty for none (then the handlers answer). Set by the JNI
    // backend; nothing else needs it.
    static void setJavaCaller(JavaCaller caller);
};

}  // namespace engine
