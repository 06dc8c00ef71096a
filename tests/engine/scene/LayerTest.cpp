/*
 * Checks which layers hear touches and the back key as they enter, leave, change settings or die.
 * Panels write each callback into the fixture's journal, and the tests drive the shared touch and
 * keypad dispatchers directly, then compare the journal with the expected order. A layer's enabled
 * flags can be set at any time but count only while it is on stage, so the tests set them both
 * before and after adding it. Lifetime tests make the scene the sole owner, so that removal
 * destroys the layer.
 */
#include "engine/scene/Layer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/input/KeypadDispatcher.h"
#include "engine/input/TouchDispatcher.h"
#include "tests/support/SceneTest.h"

namespace engine {
namespace {

using Journal = std::vector<std::string>;

// A layer that writes what reaches it.
class Panel : public Layer {
public:
    // Construction takes two steps, init() after the constructor, and the result belongs to the
    // autorelease pool. A caller that needs it beyond the pool or off the tree has to retain it.
    static Panel* create(Journal& journal, const std::string& name) {
        auto* p = new Panel(journal, name);
        p->init();
        p->autorelease();
        return p;
    }
    Panel(Journal& journal, std::string name) : m_journal(journal), m_name(std::move(name)) {}

    bool ccTouchBegan(Touch* t) override {
        m_journal.push_back(m_name + " began");
        // Returning true claims the touch, which is what makes the matching end arrive at this
        // layer.
        return claims;
    }
    void ccTouchEnded(Touch* t) override { m_journal.push_back(m_name + " ended"); }
    void ccTouchesBegan(const std::vector<Touch*>&) override {
        m_journal.push_back(m_name + " all-began");
    }
    void keyBackClicked() override { m_journal.push_back(m_name + " back"); }
    bool claims = true;

private:
    // Held by reference, so the journal has to outlive every callback into the layer.
    Journal& m_journal;
    std::string m_name;
};

class LayerTest : public engine::testing::SceneTest {
protected:
    // Begins and ends one touch with the same id at the same point, with no frame between.
    void tap(int id = 1) {
        touches.touchBegan(id, {100, 100});
        touches.touchEnded(id, {100, 100});
    }
    // The dispatchers are shared instances and not made per test, so a registration lasts until
    // its layer leaves.
    TouchDispatcher& touches = TouchDispatcher::shared();
    KeypadDispatcher& keys = KeypadDispatcher::shared();
    Journal j;
};

TEST_F(LayerTest, TouchLayerRegistersOnEnterAndLeavesOnExit) {
    Panel* p = Panel::create(j, "p");
    p->setTouchEnabled(true);
    EXPECT_FALSE(touches.isRegistered(p));  // not on stage yet
    scene()->addChild(p);
    EXPECT_TRUE(touches.isRegistered(p));
    tap();
    EXPECT_EQ(j, (Journal{"p began", "p ended"}));

    // Removal gives up the parent's reference, and this one keeps the layer alive until it is
    // added again.
    p->retain();
    p->removeFromParent();
    EXPECT_FALSE(touches.isRegistered(p));
    j.clear();
    tap();
    EXPECT_TRUE(j.empty());
    scene()->addChild(p);  // and back
    p->release();
    EXPECT_TRUE(touches.isRegistered(p));

    p->setTouchEnabled(false);  // while running: unregisters at once
    EXPECT_FALSE(touches.isRegistered(p));
    p->setTouchEnabled(true);
    EXPECT_TRUE(touches.isRegistered(p));
}

TEST_F(LayerTest, PriorityModeAndSwallowingDecideWhoHearsATouch) {
    Panel* front = Panel::create(j, "front");
    Panel* back = Panel::create(j, "back");
    Panel* all = Panel::create(j, "all");
    for (Panel* p : {back, front, all}) {
        p->setTouchEnabled(true);
        scene()->addChild(p);
    }
    // In this mode the layer hears touches through ccTouchesBegan, and only those that no targeted
    // layer has swallowed.
    all->setTouchMode(false);
    // Lower numbers hear a touch first, so -10 puts this layer ahead of the ones left at the
    // default.
    front->setTouchPriority(-10);
    EXPECT_EQ(touches.priorityOf(front), -10);
    tap();
    EXPECT_EQ(j, (Journal{"front began", "front ended"}));  // front swallows

    j.clear();
    // The touch now passes on to `back`, which still swallows it, so `all` stays silent.
    front->setSwallowsTouches(false);
    tap();
    EXPECT_EQ(j, (Journal{"front began", "back began", "front ended", "back ended"}));

    j.clear();
    back->setSwallowsTouches(false);  // nobody swallows: the standard layer hears it too
    tap();
    EXPECT_EQ(j,
              (Journal{"front began", "back began", "all all-began", "front ended", "back ended"}));

    j.clear();
    back->setSwallowsTouches(true);
    // `front` still swallows nothing, but at 10 it comes after `back` and the touch no longer gets
    // that far.
    front->setTouchPriority(10);  // now behind `back`, which swallows
    tap();
    EXPECT_EQ(j, (Journal{"back began", "back ended"}));
}

TEST_F(LayerTest, LayerWithItsOwnRegistrationIsStillUnregisteredWhenItLeaves) {
    // Registers straight with the dispatcher, as a subclass with its own priority does.
    struct Modal : Panel {
        using Panel::Panel;
        void registerWithTouchDispatcher() override {
            TouchDispatcher::shared().addTargetedDelegate(this, -500, true);
        }
    };
    // Made with new, since create() would build a plain Panel. The release below leaves the scene
    // as its only owner.
    auto* modal = new Modal(j, "modal");
    modal->init();
    modal->setTouchEnabled(true);
    scene()->addChild(modal);
    modal->release();
    // The layer's own override ran on entering, so it has its chosen priority and not the default.
    EXPECT_EQ(touches.priorityOf(modal), -500);
    modal->removeFromParent();  // gone for good
    tap();                      // must not reach the dead layer
    EXPECT_TRUE(j.empty());
}

TEST_F(LayerTest, ModalOpenedByATouchTakesTheNextTouch) {
    // A button layer whose tap opens a swallowing pop-up in front of everything.
    struct Opener : Panel {
        using Panel::Panel;
        Panel* popup = nullptr;
        void ccTouchEnded(Touch* t) override {
            Panel::ccTouchEnded(t);
            // The parent check keeps a later tap from adding the pop-up twice.
            if (popup && !popup->getParent()) getParent()->addChild(popup);
        }
    };
    auto* opener = new Opener(j, "opener");
    opener->init();
    opener->setTouchEnabled(true);
    // Without this the opener would swallow the touch and `behind` could not show that delivery
    // goes on after the pop-up is added.
    opener->setSwallowsTouches(false);
    Panel* behind = Panel::create(j, "behind");
    behind->setTouchEnabled(true);
    behind->setTouchPriority(5);
    // The pop-up has no parent until the first tap, so the test holds it itself.
    RefPtr<Panel> popup = Panel::create(j, "popup");
    popup->setTouchEnabled(true);
    popup->setTouchPriority(-100);
    opener->popup = popup.get();
    scene()->addChild(opener);
    opener->release();
    scene()->addChild(behind);

    tap();  // opens the pop-up while the touch is still being delivered
    // The pop-up registers at -100 in the middle of delivery, yet it hears nothing of this touch,
    // and `behind` still gets its end.
    EXPECT_EQ(j, (Journal{"opener began", "behind began", "opener ended", "behind ended"}));
    EXPECT_TRUE(touches.isRegistered(popup.get()));
    j.clear();
    tap();
    // Now the pop-up comes first and swallows, so neither the opener nor `behind` hears the tap.
    EXPECT_EQ(j, (Journal{"popup began", "popup ended"}));
}

TEST_F(LayerTest, BackKeyReachesOnlyRunningLayersThatAskedForIt) {
    Panel* running = Panel::create(j, "running");
    Panel* deaf = Panel::create(j, "deaf");
    Panel* offstage = Panel::create(j, "offstage");
    offstage->retain();
    running->setKeypadEnabled(true);  // before it runs
    scene()->addChild(running);
    scene()->addChild(deaf);
    offstage->setKeypadEnabled(true);  // never added
    EXPECT_TRUE(keys.isRegistered(running));
    // The request is only remembered while the layer is off stage. It takes effect at the end of
    // the test, when the layer is added.
    EXPECT_FALSE(keys.isRegistered(offstage));
    keys.dispatchKey(KeypadDispatcher::Key::Back);
    EXPECT_EQ(j, Journal{"running back"});

    j.clear();
    deaf->setKeypadEnabled(true);  // while running: at once
    keys.dispatchKey(KeypadDispatcher::Key::Back);
    EXPECT_EQ(j, (Journal{"running back", "deaf back"}));

    j.clear();
    running->setKeypadEnabled(false);
    // Two ways of leaving are tried together: one layer switches the key off and stays, the other
    // leaves with it still switched on.
    deaf->removeFromParent();
    keys.dispatchKey(KeypadDispatcher::Key::Back);
    EXPECT_TRUE(j.empty());

    scene()->addChild(offstage);
    offstage->release();
    keys.dispatchKey(KeypadDispatcher::Key::Back);
    EXPECT_EQ(j, Journal{"offstage back"});
}

TEST_F(LayerTest, DeadLayerIsNeverCalledBack) {
    Panel* p = Panel::create(j, "p");
    p->setTouchEnabled(true);
    p->setKeypadEnabled(true);
    scene()->addChild(p);
    // The frame drains the autorelease pool, so the scene holds the only reference left and the
    // removal below destroys the layer.
    step();
    p->removeFromParent();  // the last reference
    tap();
    keys.dispatchKey(KeypadDispatcher::Key::Back);
    EXPECT_TRUE(j.empty());
}

TEST_F(LayerTest, LayerRemovedByItsOwnTouchHandlerIsSafe) {
    struct CloseButton : Panel {
        using Panel::Panel;
        void ccTouchEnded(Touch* t) override {
            // The journal is written first, because after removeFromParent() the layer may no
            // longer exist.
            Panel::ccTouchEnded(t);
            removeFromParent();
        }
    };
    auto* c = new CloseButton(j, "close");
    c->init();
    c->setTouchEnabled(true);
    scene()->addChild(c);
    c->release();
    tap();
    // The second tap finds nothing registered, so the journal keeps just the first pair.
    tap();
    EXPECT_EQ(j, (Journal{"close began", "close ended"}));
    EXPECT_EQ(scene()->getChildrenCount(), 0u);
}

}  // namespace
}  // namespace engine
