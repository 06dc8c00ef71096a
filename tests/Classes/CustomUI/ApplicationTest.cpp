/*
 * Checks which layer gets the back key and where a mask places itself among the touch handlers.
 * Layers join the application's queue as they enter the running scene and leave it as they exit;
 * the highest z-order is the top, and the top layer is the one that hears the key. The counting
 * classes record the key presses that reach them. Keys and touches are sent through the engine's
 * dispatchers, so the tests cover the route to the layer as well as the queue.
 */
#include "Classes/CustomUI/Application.h"

#include <gtest/gtest.h>

#include "Classes/CustomUI/AutoMaskLayer.h"
#include "Classes/CustomUI/KeyPadCCLayer.h"
#include "engine/director/Director.h"
#include "engine/input/KeypadDispatcher.h"
#include "engine/input/TouchDispatcher.h"
#include "engine/scene/Scene.h"
#include "tests/support/SceneTest.h"

namespace {

class CountingLayer : public KeyPadCCLayer {
public:
    static CountingLayer* create() { return engine::createWithInit<CountingLayer>(); }
    // Only counts: the base class is not called, so a press has no other effect on the scene under
    // test.
    void keyBackClicked() override { ++backs; }
    int backs = 0;
};

class CountingMask : public AutoMaskLayer {
public:
    static CountingMask* create() { return engine::createWithInit<CountingMask>(); }
    void keyBackClicked() override { ++backs; }
    int backs = 0;
};

class ApplicationQueueTest : public engine::testing::SceneTest {
protected:
    void back() {
        engine::KeypadDispatcher::shared().dispatchKey(engine::KeypadDispatcher::Key::Back);
    }
};

TEST_F(ApplicationQueueTest, EmptyQueueHasNoTop) {
    EXPECT_EQ(Application::GetTopOfQueue(), nullptr);
}

TEST_F(ApplicationQueueTest, FirstLayerTakesTheBackKey) {
    auto* a = CountingLayer::create();
    scene()->addChild(a, 5);
    EXPECT_EQ(Application::GetTopOfQueue(), a);
    back();
    EXPECT_EQ(a->backs, 1);
}

TEST_F(ApplicationQueueTest, LowerZOrderNewcomerDoesNotTakeTheBackKey) {
    auto* a = CountingLayer::create();
    auto* b = CountingLayer::create();
    scene()->addChild(a, 10);
    scene()->addChild(b, 3);
    EXPECT_EQ(Application::GetTopOfQueue(), a);
    back();
    EXPECT_EQ(a->backs, 1);
    EXPECT_EQ(b->backs, 0);
    // The newcomer is kept from the key by having its keypad input switched off, not by ignoring
    // the press.
    EXPECT_FALSE(b->isKeypadEnabled());
}

TEST_F(ApplicationQueueTest, BattleLayerAt1024KeepsTheBackKeyOverItsPopups) {
    auto* battle = CountingLayer::create();
    scene()->addChild(battle, 0);
    // The z-order is raised after the layer has joined the queue, so the queue has to follow the
    // change. The popups are children of this layer, yet their 121 and 122 are compared with 1024
    // as plain numbers.
    battle->setZOrder(1024);
    auto* pause = CountingMask::create();
    battle->addChild(pause, 121);
    auto* result = CountingMask::create();
    battle->addChild(result, 122);
    EXPECT_EQ(Application::GetTopOfQueue(), battle);
    back();
    EXPECT_EQ(battle->backs, 1);
    EXPECT_EQ(pause->backs + result->backs, 0);
}

TEST_F(ApplicationQueueTest, RemovingTheTopHandsTheKeyDownRemovingAnotherChangesNothing) {
    auto* low = CountingLayer::create();
    auto* mid = CountingLayer::create();
    auto* top = CountingLayer::create();
    scene()->addChild(low, 1);
    scene()->addChild(mid, 2);
    scene()->addChild(top, 3);
    // The middle layer was not the top, so its removal must not wake the lowest one.
    mid->removeFromParent();
    EXPECT_EQ(Application::GetTopOfQueue(), top);
    EXPECT_TRUE(top->isKeypadEnabled());
    EXPECT_FALSE(low->isKeypadEnabled());
    top->removeFromParent();
    EXPECT_EQ(Application::GetTopOfQueue(), low);
    back();
    EXPECT_EQ(low->backs, 1);
}

TEST_F(ApplicationQueueTest, PushedSceneLayersLeaveAndReturn) {
    auto* a = CountingLayer::create();
    scene()->addChild(a, 1);
    engine::Scene* other = engine::Scene::create();
    auto* b = CountingLayer::create();
    other->addChild(b, 1);
    engine::Director::shared().pushScene(other);
    // The queue is read only after a step, once the pushed scene has taken over. The first layer
    // leaves the queue but stays alive with its scene, which is why it can return after the pop.
    step();
    EXPECT_EQ(Application::GetTopOfQueue(), b);
    engine::Director::shared().popScene();
    step();
    EXPECT_EQ(Application::GetTopOfQueue(), a);
    EXPECT_TRUE(a->isKeypadEnabled());
}

TEST_F(ApplicationQueueTest, MaskPriorityGoesBelowEverythingOnScreen) {
    auto* plain = engine::Layer::create();
    plain->setTouchEnabled(true);
    plain->setTouchPriority(-200);
    scene()->addChild(plain);
    auto* holder = CountingLayer::create();
    scene()->addChild(holder, 7);
    // Both values go one past the extremes set up here: priority -200 gives -201, and z-order 7
    // gives 8.
    auto [priority, z] = AutoMaskLayer::autoMaxMaskPriority();
    EXPECT_EQ(priority, -201);
    EXPECT_EQ(z, 8);
}

TEST_F(ApplicationQueueTest, MaskDefaultsBelowMenusAndSwallowsEveryTouch) {
    auto [priority, z] = AutoMaskLayer::autoMaxMaskPriority();
    EXPECT_EQ(priority, -129);
    EXPECT_EQ(z, 1);

    struct Below : engine::Layer {
        bool ccTouchBegan(engine::Touch*) override {
            ++seen;
            return true;
        }
        int seen = 0;
    };
    // The local struct has no create() of its own, so the usual steps are done by hand; after
    // autorelease() the engine owns the object and the test must not delete it.
    auto* below = new Below();
    below->init();
    below->autorelease();
    below->setTouchEnabled(true);
    below->setTouchPriority(-128);
    scene()->addChild(below);
    auto* mask = CountingMask::create();
    // The mask picks its priority from what is on screen at this moment, so the layer below has to
    // be added first. That layer's -128 puts the mask at -129, ahead of it.
    mask->autoMask();
    scene()->addChild(mask);
    engine::TouchDispatcher::shared().touchBegan(1, {10, 10});
    engine::TouchDispatcher::shared().touchEnded(1, {10, 10});
    EXPECT_EQ(below->seen, 0);
    mask->removeFromParent();
    // The same point now reaches the layer, which shows that the earlier zero was the mask's doing
    // and not a touch that missed.
    engine::TouchDispatcher::shared().touchBegan(2, {10, 10});
    EXPECT_EQ(below->seen, 1);
}

}  // namespace
