#include "Classes/GamePlay/PauseMenuLayer.h"

#include <gtest/gtest.h>

#include <cmath>

#include "Classes/GameConstants.h"
#include "engine/core/AllocationCounter.h"
#include "engine/core/Format.h"
#include "engine/platform/TextureCache.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/Menu.h"
#include "tests/Classes/GamePlay/Battle2Fixture.h"

namespace {

// Records the countdown's completion and what the battle looked like then.
class Completion : public engine::Ref {
public:
    static Completion* create(MainGameLayer* battle) {
        auto* completion = new Completion(battle);
        // Autoreleased, so the fixture holds it in a RefPtr to keep it alive across frames.
        completion->autorelease();
        return completion;
    }
    void done(engine::Node* pauseLayer) {
        ++calls;
        // Sampled inside the callback, since a check made afterwards could not tell whether the
        // menu left before or after the call.
        layerGone = pauseLayer && !pauseLayer->getParent();
        battleRunning = !m_battle->getIsGamePause();
    }
    int calls = 0;
    bool layerGone = false;
    bool battleRunning = false;

private:
    explicit Completion(MainGameLayer* battle) : m_battle(battle) {}
    MainGameLayer* m_battle;
};

class PauseMenuLayerTest : public Battle2Test {
protected:
    // A pause menu over the paused battle, with a new `m_completion` as its completion.
    PauseMenuLayer* open() {
        m_completion = Completion::create(m_layer);
        m_layer->onPauseGame(true);
        PauseMenuLayer* pause = PauseMenuLayer::create();
        EXPECT_NE(pause, nullptr);
        pause->setTarget(m_completion.get(), engine::callfuncN_selector(&Completion::done));
        m_layer->addChild(pause, kPauseMenuZOrder);
        return pause;
    }
    bool shows(PauseMenuLayer* pause, int number) const {
        // The texture cache hands out one texture per path, so comparing pointers is enough to
        // tell which digit is shown.
        return pause->getNumber()->isVisible() &&
               pause->getNumber()->getTexture() ==
                   engine::TextureCache::shared().addImage(engine::format("pause/%d.png", number));
    }

    engine::RefPtr<Completion> m_completion;
};

TEST_F(PauseMenuLayerTest, ContinueCountsThreeTwoOneThenResumes) {
    PauseMenuLayer* pause = open();
    EXPECT_EQ(pause->getTag(), kPauseMenuTag);
    EXPECT_FALSE(pause->getNumber()->isVisible());
    pause->menuCallBack(pause->getMenu()->getChildByTag(PauseMenuLayer::kContinueTag));
    EXPECT_FALSE(pause->getMenu()->isVisible());
    EXPECT_TRUE(pause->getIsCountDown());
    // The first digit is up at once, before any frame runs.
    EXPECT_TRUE(shows(pause, 3));
    for (int number : {2, 1}) {
        run(1);
        EXPECT_TRUE(shows(pause, number)) << number;
        EXPECT_TRUE(m_layer->getIsGamePause());
        EXPECT_EQ(m_completion->calls, 0);
    }
    // The back key cannot cut a countdown short.
    pause->keyBackClicked();
    EXPECT_EQ(pause->getParent(), m_layer);
    run(1);
    EXPECT_EQ(m_layer->getChildByTag(kPauseMenuTag), nullptr);
    EXPECT_FALSE(m_layer->getIsGamePause());
    EXPECT_EQ(m_completion->calls, 1);
    EXPECT_TRUE(m_completion->layerGone);
    EXPECT_TRUE(m_completion->battleRunning);
}

// Each ring gets one spin for the whole countdown, so a tick only changes the number:
// it allocates nothing, and the rings turn half a turn each half second, in opposite
// directions.
TEST_F(PauseMenuLayerTest, ATickAllocatesNothingAndTheRingsKeepTurning) {
    PauseMenuLayer* pause = open();
    pause->cancelPauseInTime(PauseMenuLayer::kResumeSeconds);
    step(2);
    const std::uint64_t before = engine::allocationsOnThisThread();
    const float outer = pause->getOuterRing()->getRotation();
    const float inner = pause->getInnerRing()->getRotation();
    step(60);  // the tick to "2"
    EXPECT_TRUE(shows(pause, 2));
    EXPECT_EQ(engine::allocationsOnThisThread() - before, 0u);
    EXPECT_EQ(pause->getOuterRing()->numberOfRunningActions(), 1u);
    EXPECT_EQ(pause->getInnerRing()->numberOfRunningActions(), 1u);
    step(30);
    EXPECT_NEAR(std::remainder(pause->getOuterRing()->getRotation() - outer - 180 * 3, 360.0f), 0,
                1.0f);
    EXPECT_NEAR(std::remainder(pause->getInnerRing()->getRotation() - inner + 180 * 3, 360.0f), 0,
                1.0f);
}

// Countdowns of one second or less still end: from one in a second, from zero at once.
TEST_F(PauseMenuLayerTest, ShortCountdownsEnd) {
    struct Case {
        float seconds;
        // Only whole seconds count: 1.5 ends after 60 frames just as 1 does, while 0.5, like zero
        // and negative values, ends within the call itself.
        int framesToEnd;
    };
    for (const Case& c : {Case{1.0f, 60}, Case{1.5f, 60}, Case{0.5f, 0}, Case{0, 0}, Case{-2, 0}}) {
        PauseMenuLayer* pause = open();
        pause->cancelPauseInTime(c.seconds);
        if (c.framesToEnd > 0) {
            // For 60 frames this stops at 58, with the countdown still on, and the next three
            // steps reach 61, so the end is pinned to a few frames.
            step(c.framesToEnd - 2);
            EXPECT_EQ(m_completion->calls, 0) << c.seconds;
            step(3);
        }
        EXPECT_EQ(m_completion->calls, 1) << c.seconds;
        EXPECT_EQ(m_layer->getChildByTag(kPauseMenuTag), nullptr) << c.seconds;
        EXPECT_FALSE(m_layer->getIsGamePause()) << c.seconds;
        // Two more seconds, to show that the completion is not called again.
        step(120);
        EXPECT_EQ(m_completion->calls, 1) << c.seconds;
    }
}

TEST_F(PauseMenuLayerTest, TheBackKeyOutsideACountdownResumesAtOnce) {
    PauseMenuLayer* pause = open();
    pause->keyBackClicked();
    EXPECT_EQ(m_layer->getChildByTag(kPauseMenuTag), nullptr);
    EXPECT_FALSE(m_layer->getIsGamePause());
    // Only a countdown calls the completion.
    EXPECT_EQ(m_completion->calls, 0);
}

}  // namespace
