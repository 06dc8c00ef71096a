#include "host/BattleScene.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "Classes/GameConstants.h"
#include "Classes/GamePlay/MainGameLayer.h"
#include "Classes/GamePlay/ResultLayer.h"
#include "engine/core/Random.h"
#include "engine/director/Director.h"
#include "engine/platform/TextureCache.h"
#include "engine/ui/Menu.h"
#include "engine/ui/MenuItem.h"
#include "tests/Classes/ShellFixture.h"

namespace {

class BattleSceneTest : public ShellFixture {
protected:
    // The result screen's menu of the running battle, once it is up.
    static engine::Menu* resultMenu() {
        MainGameLayer* battle = MainGameLayer::g_CurrMainGameLayer;
        auto* result =
            battle ? dynamic_cast<ResultLayer*>(battle->getChildByTag(kReviveTag)) : nullptr;
        return result ? result->getMenu() : nullptr;
    }
    // The loading screen's pictures arrive at the first frame start after their request,
    // as in a replay: stepped as fast as the machine goes, a loader thread slowed by other
    // work would otherwise hold the battle back for thousands of frames.
    void SetUp() override {
        ShellFixture::SetUp();
        engine::TextureCache::shared().setLockstep(true);
    }
    void TearDown() override {
        engine::TextureCache::shared().setLockstep(false);
        ShellFixture::TearDown();
    }
    // Steps until the result screen is up; false after `cap` frames without one.
    bool playToResult(long cap) {
        for (long i = 0; i < cap; ++i) {
            if (resultMenu()) return true;
            step();
        }
        return false;
    }
};

std::size_t count(const std::string& text, const std::string& part) {
    std::size_t n = 0;
    for (auto at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
    return n;
}

// "Restart" on the result screen puts a new battle scene in place of the one the run
// built; that battle is watched and flown the same way, and prints its own line.
TEST_F(BattleSceneTest, ARestartedBattleIsFlownAndPrintsItsOwnResultLine) {
    engine::Random::shared().seed(5);
    srand48(5);
    host::BattleSetup setup;
    setup.gate = 1;
    setup.mode = 1;  // the scripted finger loses it, so the result offers "restart"
    setup.autopilot = true;
    engine::Scene* battle = host::makeBattleScene(setup);
    ASSERT_NE(battle, nullptr);
    engine::Director::shared().replaceScene(battle);
    constexpr long kCap = 60L * 60 * 8;

    ::testing::internal::CaptureStdout();
    const bool first = playToResult(kCap);
    engine::Node* restart =
        first ? resultMenu()->getChildByTag(ResultLayer::kContinueTag) : nullptr;
    auto* item = dynamic_cast<engine::MenuItem*>(restart);
    if (item) item->activate();
    step(2);
    const bool second = item && playToResult(kCap);
    step(2);  // as long as a finger needs at the least to reach a button
    const std::string out = ::testing::internal::GetCapturedStdout();

    ASSERT_TRUE(first) << "no result in " << kCap << " frames";
    ASSERT_NE(item, nullptr) << "no restart button on the result screen";
    ASSERT_TRUE(second) << "the restarted battle reached no result:\n" << out;
    EXPECT_EQ(count(out, "RESULT gate=1 mode=boss won=0"), 2u) << out;
}

}  // namespace
