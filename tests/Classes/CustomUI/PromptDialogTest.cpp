/*
 * Puts a dialog above a layer that counts touches and back keys, then sends taps and key presses
 * through the shared dispatchers, as real input would arrive. What the dialog did is read from two
 * places: the listener, which counts the callbacks, and the layer below, which shows whether input
 * leaked past the dialog. The fixture sets a confirm target but no cancel target, so a test that
 * expects a cancel callback must set one first.
 */
#include "Classes/CustomUI/PromptDialog.h"

#include <gtest/gtest.h>

#include "Classes/CustomUI/Application.h"
#include "Classes/CustomUI/KeyPadCCLayer.h"
#include "engine/input/KeypadDispatcher.h"
#include "engine/input/TouchDispatcher.h"
#include "engine/scene/Scene.h"
#include "engine/text/LabelTTF.h"
#include "engine/ui/Menu.h"
#include "tests/support/SceneTest.h"

namespace {

// Records the dialog's callbacks and whether the dialog had already left when they ran.
class Listener : public engine::Ref {
public:
    static Listener* create() { return static_cast<Listener*>((new Listener())->autorelease()); }
    void onOK() {
        // Runs inside the dialog's callback, so a null parent here means the dialog was detached
        // before it called its target. The flag stays false when no dialog is set.
        ++ok;
        dialogGoneFirst = dialog && !dialog->getParent();
    }
    void onCancel() {
        ++cancel;
        dialogGoneFirst = dialog && !dialog->getParent();
    }
    int ok = 0, cancel = 0;
    bool dialogGoneFirst = false;
    // A counted reference, because the callbacks and the tests ask the dialog for its parent after
    // it has left the scene.
    engine::RefPtr<PromptDialog> dialog;
};

// Claims each touch that reaches it, so one leaked tap is enough to make the count differ from
// zero.
class TouchCounter : public KeyPadCCLayer {
public:
    static TouchCounter* create() { return engine::createWithInit<TouchCounter>(); }
    bool ccTouchBegan(engine::Touch*) override {
        ++touches;
        return true;
    }
    void keyBackClicked() override { ++backs; }
    int touches = 0, backs = 0;
};

class PromptDialogTest : public engine::testing::SceneTest {
protected:
    void SetUp() override {
        SceneTest::SetUp();
        m_below = TouchCounter::create();
        m_below->setTouchEnabled(true);
        scene()->addChild(m_below, 5);
        m_listener = Listener::create();
        m_dialog = PromptDialog::create();
        ASSERT_NE(m_dialog, nullptr);
        m_listener->dialog = m_dialog;
        m_dialog->setConfirmTarget(m_listener.get(), engine::callfunc_selector(&Listener::onOK));
        scene()->addChild(m_dialog, m_dialog->getZOrder());
    }
    void TearDown() override {
        // Drops the listener's hold first, so that it does not keep the dialog alive while the
        // base class takes the scene down.
        m_listener->dialog = nullptr;
        SceneTest::TearDown();
    }
    // Taps the centre of the dialog's button with `tag`.
    void tapButton(int tag) {
        // A failed assertion leaves only this helper; the calling test carries on.
        engine::Node* item = m_dialog->getMenu()->getChildByTag(tag);
        ASSERT_NE(item, nullptr);
        // An item's position is relative to its parent, so the parent does the conversion, not the
        // item itself.
        const engine::Point p = item->getParent()->convertToWorldSpace(item->getPosition());
        tap(p);
    }
    void tap(const engine::Point& p) {
        engine::TouchDispatcher::shared().touchBegan(0, p);
        engine::TouchDispatcher::shared().touchEnded(0, p);
    }
    void back() {
        engine::KeypadDispatcher::shared().dispatchKey(engine::KeypadDispatcher::Key::Back);
    }
    TouchCounter* m_below = nullptr;
    engine::RefPtr<Listener> m_listener;
    PromptDialog* m_dialog = nullptr;
};

TEST_F(PromptDialogTest, SitsOnTopWithTheDefaultMessage) {
    EXPECT_EQ(m_dialog->getZOrder(), 99999);
    EXPECT_EQ(m_dialog->getTag(), 99999);
    EXPECT_EQ(m_dialog->getTouchPriority(), -9999);
    // One below the dialog's own priority. Lower numbers are asked first, so the buttons get a tap
    // before the dialog swallows it.
    EXPECT_EQ(m_dialog->getMenu()->getTouchPriority(), -10000);
    EXPECT_EQ(Application::GetTopOfQueue(), m_dialog);
    ASSERT_NE(m_dialog->getText(), nullptr);
    EXPECT_EQ(m_dialog->getText()->getString(), "确认放弃本场游戏?");
    m_dialog->setContent("              确认退出吗", 30);
    EXPECT_EQ(m_dialog->getText()->getString(), "              确认退出吗");
    EXPECT_FLOAT_EQ(m_dialog->getText()->getFontSize(), 30);
}

TEST_F(PromptDialogTest, ButtonsAndBackKeyCloseFirstThenCallTheirTarget) {
    const struct {
        const char* name;
        bool withCancelTarget;
        int button;  // -1: the back key
        int ok, cancel;
    } cases[] = {
        {"confirm", true, PromptDialog::kConfirmTag, 1, 0},
        {"cancel", true, PromptDialog::kCancelTag, 0, 1},
        {"back key", true, -1, 0, 1},
        {"cancel without a target", false, PromptDialog::kCancelTag, 0, 0},
        {"back key without a target", false, -1, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The first case uses the dialog from SetUp. Each later case needs a new one, which also
        // starts without the cancel target of the case before.
        if (m_dialog->getParent() == nullptr) {
            m_dialog = PromptDialog::create();
            m_listener->dialog = m_dialog;
            m_dialog->setConfirmTarget(m_listener.get(),
                                       engine::callfunc_selector(&Listener::onOK));
            scene()->addChild(m_dialog, m_dialog->getZOrder());
        }
        if (c.withCancelTarget) {
            m_dialog->setCancleTarget(m_listener.get(),
                                      engine::callfunc_selector(&Listener::onCancel));
        }
        m_listener->ok = m_listener->cancel = 0;
        m_listener->dialogGoneFirst = false;
        if (c.button < 0) {
            back();
        } else {
            tapButton(c.button);
        }
        EXPECT_EQ(m_dialog->getParent(), nullptr);
        EXPECT_EQ(m_listener->ok, c.ok);
        EXPECT_EQ(m_listener->cancel, c.cancel);
        // Without a target no callback runs, so the flag keeps its reset value and says nothing.
        if (c.ok + c.cancel > 0) {
            EXPECT_TRUE(m_listener->dialogGoneFirst);
        }
        // The layer below has the back key again and never saw a touch.
        EXPECT_EQ(Application::GetTopOfQueue(), m_below);
        EXPECT_EQ(m_below->touches, 0);
        step();
    }
    // With no dialog left, this press reaches the layer. A total of exactly 1 also proves that
    // neither back key case above leaked its press.
    back();
    EXPECT_EQ(m_below->backs, 1);
}

TEST_F(PromptDialogTest, TouchesOutsideTheButtonsAreSwallowed) {
    for (const engine::Point& p :
         {engine::Point{10, 10}, engine::Point{270, 480}, engine::Point{530, 950}}) {
        tap(p);
    }
    EXPECT_EQ(m_below->touches, 0);
    EXPECT_EQ(m_listener->ok, 0);
    EXPECT_NE(m_dialog->getParent(), nullptr);
    // The open dialog takes the back key too, even with no cancel target set.
    back();
    EXPECT_EQ(m_below->backs, 0);
}

}  // namespace
