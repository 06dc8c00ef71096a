/*
 * Drives a three-button menu with queued key events and a virtual controller, then checks which
 * button has the focus, which were pressed and how many back keys arrived. Input takes effect only
 * when a frame runs, so the tests send events, run frames and then read the result. The focus is
 * shared by the whole process, so the fixture clears it before and after each test to keep one
 * test's focus out of the next.
 */
#include <vector>

#include "engine/scene/Layer.h"
#include "engine/ui/Menu.h"
#include "engine/ui/MenuFocus.h"
#include "engine/ui/MenuItem.h"
#include "host/GameInput.h"
#include "tests/host/InputFixture.h"
#include "tests/support/SceneTest.h"

namespace {

using host::testing::VirtualPad;
using host::testing::WindowEvents;

// A menu screen: its buttons record their presses, the screen its back keys.
class Screen : public engine::Layer {
public:
    static Screen* create() {
        auto* screen = engine::createWithInit<Screen>();
        screen->setKeypadEnabled(true);
        return screen;
    }
    // The cast is unchecked: this selector may only be given to menu items, as the fixture does.
    void pressed(engine::Ref* sender) {
        presses.push_back(static_cast<engine::MenuItem*>(sender)->getTag());
    }
    void keyBackClicked() override { ++backs; }
    std::vector<int> presses;
    int backs = 0;
};

class MenuInputTest : public engine::testing::SceneTest {
protected:
    void SetUp() override {
        SceneTest::SetUp();
        ASSERT_NE(m_events.window(), nullptr);
        engine::MenuFocus::shared().clear();
        m_screen = Screen::create();
        scene()->addChild(m_screen);
        engine::Menu* menu = engine::Menu::create();
        for (int tag = 1; tag <= 3; ++tag) {
            engine::MenuItem* item =
                engine::MenuItem::create(m_screen, menu_selector(&Screen::pressed));
            item->setContentSize({200, 60});
            item->setTag(tag);
            // Tags 1, 2 and 3 land at heights 100, 0 and -100, so tag order runs from top to
            // bottom and Down raises the tag. At 60 high, the buttons have gaps of 40 between
            // them.
            item->setPosition(0, 200 - 100 * tag);
            menu->addChild(item);
        }
        scene()->addChild(menu);
        frames(1);
    }
    void TearDown() override {
        engine::MenuFocus::shared().clear();
        SceneTest::TearDown();
    }
    // Events are pumped before the step, so input queued by a test already counts in the first
    // frame it runs.
    void frames(int n) {
        for (int i = 0; i < n; ++i) {
            m_events.window()->pumpEvents();
            step();
        }
    }
    // Gives 0 for no focus, which cannot be mistaken for a button because tags start at 1.
    static int focusedTag() {
        engine::MenuItem* item = engine::MenuFocus::shared().focused();
        return item ? item->getTag() : 0;
    }

    WindowEvents m_events;
    Screen* m_screen = nullptr;
};

TEST_F(MenuInputTest, KeysMoveTheFocusConfirmAndGoBack) {
    // With nothing focused yet, the first Down lands on the top button instead of moving past it.
    WindowEvents::tap(SDLK_DOWN);
    frames(1);
    EXPECT_EQ(focusedTag(), 1);
    WindowEvents::tap(SDLK_s);
    frames(1);
    EXPECT_EQ(focusedTag(), 2);
    WindowEvents::tap(SDLK_RETURN);
    frames(1);
    EXPECT_EQ(m_screen->presses, std::vector<int>{2});

    // Held, a direction repeats after a pause.
    WindowEvents::key(SDLK_UP, true);
    frames(1);
    EXPECT_EQ(focusedTag(), 1);
    WindowEvents::key(SDLK_UP, false);
    WindowEvents::key(SDLK_DOWN, true);
    frames(1);
    EXPECT_EQ(focusedTag(), 2);
    // The cast drops any fraction of a frame and the extra frame makes up for it, so the delay has
    // run out. No new key event is sent: the move from 2 to 3 comes from the held key alone.
    frames(static_cast<int>(host::GameInput::kRepeatDelay * 60) + 1);
    EXPECT_EQ(focusedTag(), 3);
    WindowEvents::key(SDLK_DOWN, false);
    frames(1);

    // Outside a battle, Escape and P are not a pause: Escape is the back key.
    WindowEvents::tap(SDLK_ESCAPE);
    // Both taps arrive in one frame, so a back count of exactly 1 also shows that P adds none.
    WindowEvents::tap(SDLK_p);
    frames(1);
    EXPECT_EQ(m_screen->backs, 1);
    EXPECT_EQ(m_screen->presses, std::vector<int>{2});
}

TEST_F(MenuInputTest, AGameControllerWalksTheMenuWithItsDpad) {
    VirtualPad pad;
    ASSERT_TRUE(pad.attached());
    frames(1);
    for (int i = 0; i < 3; ++i) {
        // SDL samples a virtual button's state when it updates, unlike queued key events. A press
        // and release within one frame could go unseen, so each gets its own frame.
        pad.button(SDL_CONTROLLER_BUTTON_DPAD_DOWN, true);
        frames(1);
        pad.button(SDL_CONTROLLER_BUTTON_DPAD_DOWN, false);
        frames(1);
    }
    EXPECT_EQ(focusedTag(), 3);
    pad.button(SDL_CONTROLLER_BUTTON_A, true);
    frames(1);
    pad.button(SDL_CONTROLLER_BUTTON_A, false);
    pad.button(SDL_CONTROLLER_BUTTON_B, true);
    frames(1);
    pad.button(SDL_CONTROLLER_BUTTON_B, false);
    frames(1);
    EXPECT_EQ(m_screen->presses, std::vector<int>{3});
    EXPECT_EQ(m_screen->backs, 1);
}

}  // namespace
