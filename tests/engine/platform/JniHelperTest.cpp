/*
 * Checks how static Java calls are routed to C++ handlers when there is no Java VM: a handler
 * registered under a method name receives the arguments, and the call's result tells whether one
 * was found.
 */
#include "engine/platform/JniHelper.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

namespace {

class JniHelperTest : public ::testing::Test {
protected:
    // Handlers are shared static state and the ones set here capture test locals by reference, so
    // they must be gone before the next test.
    void TearDown() override { engine::JniHelper::clearHandlers(); }
};

TEST_F(JniHelperTest, WithoutAVmHandlersStandInByMethodName) {
    std::vector<std::vector<engine::JniArg>> calls;
    engine::JniHelper::setHandler(
        "displayVibrate", [&](const std::vector<engine::JniArg>& a) { calls.push_back(a); });

    EXPECT_TRUE(
        engine::JniHelper::callStaticVoidMethod("a/b/Activity", "displayVibrate", "(I)V", {42}));
    // Another class and signature still reach the same handler.
    EXPECT_TRUE(engine::JniHelper::callStaticVoidMethod(
        "a/b/Other", "displayVibrate", "(ZLjava/lang/String;)V", {true, std::string("x")}));
    // No handler: skipped.
    EXPECT_FALSE(engine::JniHelper::callStaticVoidMethod("a/b/Activity", "exitGame", "()V"));

    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[0], (std::vector<engine::JniArg>{42}));
    EXPECT_EQ(calls[1], (std::vector<engine::JniArg>{true, std::string("x")}));

    // An empty function unregisters the handler.
    engine::JniHelper::setHandler("displayVibrate", {});
    EXPECT_FALSE(
        engine::JniHelper::callStaticVoidMethod("a/b/Activity", "displayVibrate", "(I)V", {1}));
}

TEST_F(JniHelperTest, HandlersMayBeCalledFromAnyThread) {
    int calls = 0;
    engine::JniHelper::setHandler("exitGame", [&](const std::vector<engine::JniArg>&) { ++calls; });
    std::thread t([] { engine::JniHelper::callStaticVoidMethod("a/b/Main", "exitGame", "()V"); });
    // Joining first makes reading the plain int below free of a data race.
    t.join();
    EXPECT_EQ(calls, 1);
}

}  // namespace
