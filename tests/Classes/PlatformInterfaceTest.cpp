/*
 * Checks the traffic between the game and its host in both directions. Identity strings and net
 * types come in and are read back through PlatformInterface, Statistics and MorvantStats, while
 * vibration and exit requests go out through JniHelper handlers registered by name. A test plays
 * the host by registering a lambda under the name that the call looks up.
 */
#include "Classes/PlatformInterface.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Classes/morvantstat/MorvantStats.h"
#include "Classes/morvantstat/Statistics.h"
#include "engine/core/AllocationCounter.h"
#include "engine/core/Log.h"
#include "engine/director/Director.h"
#include "engine/platform/JniHelper.h"
#include "tests/Classes/ShellFixture.h"

namespace {

class PlatformInterfaceTest : public ShellFixture {};

TEST_F(PlatformInterfaceTest, IdentityStartsAtItsDefaultsAndReachesTheStatistics) {
    EXPECT_EQ(PlatformInterface::getDeviceId(), "000000000000001");
    EXPECT_EQ(PlatformInterface::getAppId(), "00000000000000000");
    EXPECT_EQ(PlatformInterface::getChannel(), "000");
    EXPECT_EQ(PlatformInterface::getSDPath(), "");

    PlatformInterface::setDeviceId("A1");
    // A null path must read back as empty text; building a std::string from a null pointer is
    // undefined.
    PlatformInterface::setSDPath(nullptr);
    PlatformInterface::setAppIdentity("app", "ch", "2.0.1");
    EXPECT_EQ(PlatformInterface::getDeviceId(), "A1");
    EXPECT_EQ(PlatformInterface::getSDPath(), "");
    EXPECT_EQ(PlatformInterface::getAppId(), "app");
    EXPECT_EQ(PlatformInterface::getChannel(), "ch");
    EXPECT_EQ(Statistics::getAppId(), "app");
    EXPECT_EQ(Statistics::getChannel(), "ch");
    EXPECT_EQ(Statistics::getVersion(), "2.0.1");
    EXPECT_NE(findLog("strVersion = 2.0.1"), -1);
}

TEST_F(PlatformInterfaceTest, NetTypesMapToOperatorCodes) {
    const struct {
        int type, code;
    } cases[] = {{1, 0}, {2, 1}, {3, 2}, {4, 3}, {0, 4}, {5, 4}, {-1, 4}};
    for (const auto& c : cases) {
        MorvantStats::setNetType(c.type);
        EXPECT_EQ(MorvantStats::getNetType(), c.code) << "type " << c.type;
        EXPECT_NE(findLog("net type = " + std::to_string(c.type)), -1);
    }
}

TEST_F(PlatformInterfaceTest, AVibrationOnEveryHitAllocatesNothingOnceWarm) {
    int total = 0;
    engine::JniHelper::setHandler("displayVibrate", [&](const std::vector<engine::JniArg>& a) {
        total += std::get<int>(a.at(0));
    });
    // The first call is left out of the measurement, since it may allocate while warming up. It
    // still counts in the total: 1 + 500 + 20 = 521 shows that the handler ran during the measured
    // calls too. The handler only adds to an int, as a growing vector would allocate and spoil the
    // count.
    PlatformInterface::displayVibrate(1);
    const std::uint64_t before = engine::allocationsOnThisThread();
    for (int ms : {500, 20}) PlatformInterface::displayVibrate(ms);
    EXPECT_EQ(engine::allocationsOnThisThread() - before, 0u);
    EXPECT_EQ(total, 521);
}

TEST_F(PlatformInterfaceTest, VibrateAndExitGoToTheHostAndTheHostCanEndTheGame) {
    std::vector<int> vibrations;
    int exits = 0;
    engine::JniHelper::setHandler("displayVibrate", [&](const std::vector<engine::JniArg>& a) {
        vibrations.push_back(std::get<int>(a.at(0)));
    });
    // Adds 1 only when the argument list is empty, so a total of 1 also proves that the request
    // carries no arguments.
    engine::JniHelper::setHandler(
        "exitGame", [&](const std::vector<engine::JniArg>& a) { exits += a.empty(); });
    PlatformInterface::displayVibrate(300);
    PlatformInterface::displayVibrate(-5);
    MorvantStats::exitGame();
    EXPECT_EQ(vibrations, (std::vector<int>{300, -5}));
    EXPECT_EQ(exits, 1);

    // Asking to exit only notifies the host; the game ends through this call coming back, and the
    // end is checked after one more main loop pass.
    MorvantStats::onExitGame();
    engine::Director::shared().mainLoop();
    EXPECT_TRUE(engine::Director::shared().isEnded());
}

TEST_F(PlatformInterfaceTest, CallsWithoutAHostAreSkipped) {
    PlatformInterface::displayVibrate(1);
    MorvantStats::exitGame();
    EXPECT_FALSE(engine::Director::shared().isEnded());
}

}  // namespace
