/*
 * Routes a call meant for a static Java method either to the installed caller or to a C++ handler
 * registered under the method's name. Both live in one process-wide record behind a mutex, created
 * on first use.
 */
#include "engine/platform/JniHelper.h"

#include <map>
#include <mutex>

namespace engine {

namespace {

struct Calls {
    std::mutex mutex;
    JavaCaller caller;
    std::map<std::string, JniHandler> handlers;
};

Calls& calls() {
    static Calls c;
    return c;
}

}  // namespace

// An installed caller takes every call, and its result is final: handlers are not tried when it
// returns false. Handlers are found by `methodName` alone, so methods of the same name in two
// classes share one.
bool JniHelper::callStaticVoidMethod(const std::string& className, const std::string& methodName,
                                     const std::string& signature,
                                     const std::vector<JniArg>& args) {
    JavaCaller caller;
    JniHandler handler;
    {
        // Copies run outside the lock: a Java method or a handler may call back in.
        std::lock_guard<std::mutex> lock(calls().mutex);
        caller = calls().caller;
        if (!caller) {
            auto it = calls().handlers.find(methodName);
            if (it == calls().handlers.end()) return false;
            handler = it->second;
        }
    }
    if (caller) return caller(className, methodName, signature, args);
    handler(args);
    return true;
}

void JniHelper::setHandler(const std::string& methodName, JniHandler handler) {
    std::lock_guard<std::mutex> lock(calls().mutex);
    // Empty handlers are never stored, so a handler that is found can be called without a further
    // check.
    if (handler) {
        calls().handlers[methodName] = std::move(handler);
    } else {
        calls().handlers.erase(methodName);
    }
}

void JniHelper::clearHandlers() {
    std::lock_guard<std::mutex> lock(calls().mutex);
    calls().handlers.clear();
}

void JniHelper::setJavaCaller(JavaCaller caller) {
    std::lock_guard<std::mutex> lock(calls().mutex);
    calls().caller = std::move(caller);
}

}  // namespace engine
