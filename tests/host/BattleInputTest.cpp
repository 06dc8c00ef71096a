#include <cmath>
#include <cstdlib>
#include <string>

#include "Classes/GamePlay/PauseMenuLayer.h"
#include "Classes/GamePlay/UserOperationLayer.h"
#include "Classes/GlobalAppData.h"
#include "Classes/SpriteUnit/SpriteHero.h"
#include "engine/ui/MenuFocus.h"
#include "engine/ui/MenuItem.h"
#include "host/GameInput.h"
#include "host/SteeringFinger.h"
#include "tests/Classes/GamePlay/Battle2Fixture.h"
#include "tests/host/InputFixture.h"

namespace {

using host::testing::VirtualPad;
using host::testing::WindowEvents;

// Design units a full deflection moves the plane in one frame, and with the slow key.
constexpr float kStep = host::SteeringFinger::kSpeed / 60;
constexpr float kSlowStep = host::SteeringFinger::kSlowSpeed / 60;

class BattleInputTest : public BattleFixtureTablesTest {
protected:
    void SetUp() override {
        BattleFixtureTablesTest::SetUp();
        ASSERT_NE(m_events.window(), nullptr);
        m_hero = addHero({270, 200});
        frames(1);
    }
    // Whole frames as the program runs them: the window's events, then the frame.
    void frames(int n) {
        for (int i = 0; i < n; ++i) {
            m_events.window()->pumpEvents();
            step();
        }
    }
    void expectAt(engine::Point expected) const {
        EXPECT_NEAR(m_hero->getPosition().x, expected.x, 0.01f);
        EXPECT_NEAR(m_hero->getPosition().y, expected.y, 0.01f);
    }

    WindowEvents m_events;
    SpriteHero* m_hero = nullptr;
};

struct KeyCase {
    const char* name;
    std::vector<SDL_Keycode> keys;
    engine::Point perFrame;
};

TEST_F(BattleInputTest, HeldKeysMoveThePlaneAtAFixedSpeedAndStopWhenReleased) {
    const float diagonal = kStep / std::sqrt(2.0f);
    const KeyCase cases[] = {
        {"right arrow", {SDLK_RIGHT}, {kStep, 0}},
        {"left arrow", {SDLK_LEFT}, {-kStep, 0}},
        {"up arrow", {SDLK_UP}, {0, kStep}},
        {"down arrow", {SDLK_DOWN}, {0, -kStep}},
        {"W", {SDLK_w}, {0, kStep}},
        {"A", {SDLK_a}, {-kStep, 0}},
        {"S", {SDLK_s}, {0, -kStep}},
        {"D", {SDLK_d}, {kStep, 0}},
        {"diagonal: no faster than straight", {SDLK_UP, SDLK_RIGHT}, {diagonal, diagonal}},
        {"opposite keys cancel", {SDLK_LEFT, SDLK_RIGHT}, {0, 0}},
        {"slow focus", {SDLK_LSHIFT, SDLK_RIGHT}, {kSlowStep, 0}},
    };
    for (const KeyCase& c : cases) {
        SCOPED_TRACE(c.name);
        m_hero->setPosition(270, 480);
        for (SDL_Keycode k : c.keys) WindowEvents::key(k, true);
        frames(10);
        expectAt(engine::Point(270, 480) + c.perFrame * 10);
        for (SDL_Keycode k : c.keys) WindowEvents::key(k, false);
        frames(3);
        expectAt(engine::Point(270, 480) + c.perFrame * 10);
    }
}

TEST_F(BattleInputTest, KeysRespectTheScreenEdgeAndSteerAgainFromThere) {
    m_hero->setPosition(540 - kStep * 2 - 1, 480);
    WindowEvents::key(SDLK_RIGHT, true);
    frames(6);
    // Two steps fit; the third would cross the edge and is dropped, as a finger's would be.
    expectAt({540 - 1, 480});
    WindowEvents::key(SDLK_RIGHT, false);
    WindowEvents::key(SDLK_LEFT, true);
    frames(2);
    WindowEvents::key(SDLK_LEFT, false);
    expectAt({540 - 1 - kStep * 2, 480});
}

TEST_F(BattleInputTest, APausedBattleIsNotSteeredAndAFingerAlreadyDownKeepsThePlane) {
    m_layer->setIsGamePause(true);
    WindowEvents::key(SDLK_RIGHT, true);
    frames(5);
    expectAt({270, 200});
    WindowEvents::key(SDLK_RIGHT, false);
    m_layer->setIsGamePause(false);
    frames(1);

    // The battle follows one finger at a time: while the mouse steers, keys wait.
    SDL_Event press{};
    press.type = SDL_MOUSEBUTTONDOWN;
    press.button.button = SDL_BUTTON_LEFT;
    press.button.x = 100;
    press.button.y = 100;
    SDL_PushEvent(&press);
    frames(1);
    WindowEvents::key(SDLK_UP, true);
    frames(5);
    expectAt({270, 200});
    WindowEvents::key(SDLK_UP, false);
}

TEST_F(BattleInputTest, AGameControllerSteersWithItsStickAndDpad) {
    VirtualPad pad;
    ASSERT_TRUE(pad.attached());
    frames(1);  // the controller is announced and opened

    m_hero->setPosition(270, 480);
    pad.axis(SDL_CONTROLLER_AXIS_LEFTX, 1);
    frames(10);
    expectAt({270 + kStep * 10, 480});

    // Inside the dead zone the stick is at rest.
    m_hero->setPosition(270, 480);
    pad.axis(SDL_CONTROLLER_AXIS_LEFTX, 0.2f);
    pad.axis(SDL_CONTROLLER_AXIS_LEFTY, -0.1f);
    frames(10);
    expectAt({270, 480});

    // Up on the stick is up on the screen; half-way past the dead zone is half speed.
    const float half = host::GameInput::kDeadZone + (1 - host::GameInput::kDeadZone) / 2;
    pad.axis(SDL_CONTROLLER_AXIS_LEFTX, 0);
    pad.axis(SDL_CONTROLLER_AXIS_LEFTY, -half);
    frames(10);
    expectAt({270, 480 + kStep * 5});
    pad.axis(SDL_CONTROLLER_AXIS_LEFTY, 0);

    m_hero->setPosition(270, 480);
    pad.button(SDL_CONTROLLER_BUTTON_DPAD_LEFT, true);
    frames(4);
    pad.button(SDL_CONTROLLER_BUTTON_DPAD_LEFT, false);
    frames(2);
    expectAt({270 - kStep * 4, 480});

    // Unplugged with the d-pad held, the plane stops.
    pad.button(SDL_CONTROLLER_BUTTON_DPAD_DOWN, true);
    frames(2);
    pad.detach();
    frames(3);
    expectAt({270 - kStep * 4, 480 - kStep * 2});
}

}  // namespace

namespace {

using host::testing::VirtualPad;
using host::testing::WindowEvents;

// A whole battle over the game's own catalogue (boss mode: no opening dialogue), past its
// fly-in and the bomb's first cool-down, with two bombs in stock.
class BattleKeysTest : public Battle2Test {
protected:
    void SetUp() override {
        Battle2Test::SetUp();
        ASSERT_NE(m_events.window(), nullptr);
        g_GlobalAppData.setBomb(2);
        g_GlobalAppData.setGameMode(1);
        m_layer->onLoadResComplete();
        frames(static_cast<int>((UserOperationLayer::kInitialBombCoolDown + 0.5f) * 60));
        ASSERT_NE(m_layer->getPlaySpriteUnit(), nullptr);
        ASSERT_FALSE(m_layer->getIsGamePause());
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i) {
            m_events.window()->pumpEvents();
            step();
        }
    }
    PauseMenuLayer* pauseMenu() const {
        for (engine::Node* child : m_layer->getChildren()) {
            if (auto* menu = dynamic_cast<PauseMenuLayer*>(child)) return menu;
        }
        return nullptr;
    }

    WindowEvents m_events;
};

TEST_F(BattleKeysTest, SpaceDropsABombThroughTheHudButtonAndItsCoolDown) {
    WindowEvents::tap(SDLK_SPACE);
    frames(1);
    EXPECT_EQ(g_GlobalAppData.getBomb(), 1);
    WindowEvents::tap(SDLK_SPACE);  // the button is cooling down
    frames(1);
    EXPECT_EQ(g_GlobalAppData.getBomb(), 1);
}

TEST_F(BattleKeysTest, PPausesAndThePauseMenuIsPlayedWithKeys) {
    WindowEvents::tap(SDLK_p);
    frames(1);
    EXPECT_TRUE(m_layer->getIsGamePause());
    PauseMenuLayer* menu = pauseMenu();
    ASSERT_NE(menu, nullptr);

    // Paused, directions move the focus over the pause menu instead of the plane.
    const engine::Point before = m_layer->getPlaySpriteUnit()->getPosition();
    WindowEvents::tap(SDLK_DOWN);
    frames(1);
    ASSERT_NE(engine::MenuFocus::shared().focused(), nullptr);
    EXPECT_EQ(engine::MenuFocus::shared().focused()->getTag(), PauseMenuLayer::kContinueTag);
    EXPECT_EQ(m_layer->getPlaySpriteUnit()->getPosition(), before);
    WindowEvents::tap(SDLK_RETURN);
    frames(1);
    EXPECT_TRUE(menu->getIsCountDown());
    frames(static_cast<int>((PauseMenuLayer::kResumeSeconds + 0.5f) * 60));
    EXPECT_FALSE(m_layer->getIsGamePause());
    EXPECT_EQ(pauseMenu(), nullptr);
}

TEST_F(BattleKeysTest, EscapeAndTheControllersStartPauseToo) {
    WindowEvents::tap(SDLK_ESCAPE);
    frames(1);
    EXPECT_TRUE(m_layer->getIsGamePause());
    // Paused, Escape is the back key, which the paused battle keeps and ignores: the pause
    // menu is left through its buttons.
    WindowEvents::tap(SDLK_ESCAPE);
    frames(1);
    EXPECT_TRUE(m_layer->getIsGamePause());
    WindowEvents::tap(SDLK_DOWN);
    frames(1);
    WindowEvents::tap(SDLK_RETURN);
    frames(static_cast<int>((PauseMenuLayer::kResumeSeconds + 0.5f) * 60));
    EXPECT_FALSE(m_layer->getIsGamePause());

    VirtualPad pad;
    ASSERT_TRUE(pad.attached());
    frames(1);
    pad.button(SDL_CONTROLLER_BUTTON_START, true);
    frames(1);
    pad.button(SDL_CONTROLLER_BUTTON_START, false);
    EXPECT_TRUE(m_layer->getIsGamePause());
}

// Mission mode opens with a dialogue that waits for taps anywhere: Enter gives them.
class DialogueKeysTest : public Battle2Test {
protected:
    void SetUp() override {
        Battle2Test::SetUp();
        ASSERT_NE(m_events.window(), nullptr);
        m_layer->onLoadResComplete();
    }
    WindowEvents m_events;
};

TEST_F(DialogueKeysTest, EnterTapsThroughTheOpeningDialogue) {
    auto frames = [this](int n) {
        for (int i = 0; i < n; ++i) {
            m_events.window()->pumpEvents();
            step();
        }
    };
    frames(150);
    ASSERT_NE(m_layer->getCurrNoviceLayer(), nullptr);
    ASSERT_TRUE(m_layer->getIsGamePause());
    int taps = 0;
    for (; taps < 40 && m_layer->getIsGamePause(); ++taps) {
        WindowEvents::tap(SDLK_RETURN);
        frames(30);
    }
    EXPECT_FALSE(m_layer->getIsGamePause()) << "still in the dialogue after " << taps << " taps";
}

// A battle played with the controller alone: steer, bomb, pause, continue from the pause
// menu. With ZX_TEST_SHOTS naming a folder, the frames along the way are written there.
TEST_F(BattleKeysTest, ABattleIsPlayedWithAGameControllerAlone) {
    VirtualPad pad;
    ASSERT_TRUE(pad.attached());
    const char* shots = std::getenv("ZX_TEST_SHOTS");
    auto shot = [&](const char* name) {
        if (shots) m_events.window()->saveScreenshot(std::string(shots) + "/" + name + ".png");
    };
    auto press = [&](SDL_GameControllerButton button) {
        pad.button(button, true);
        frames(1);
        pad.button(button, false);
        frames(1);
    };
    frames(1);
    SpriteHero* hero = m_layer->getPlaySpriteUnit();
    const engine::Point start = hero->getPosition();
    shot("pad-1-start");

    pad.axis(SDL_CONTROLLER_AXIS_LEFTX, -1);
    pad.axis(SDL_CONTROLLER_AXIS_LEFTY, -1);  // up and to the left
    frames(20);
    pad.axis(SDL_CONTROLLER_AXIS_LEFTX, 0);
    pad.axis(SDL_CONTROLLER_AXIS_LEFTY, 0);
    frames(1);
    const engine::Point moved = hero->getPosition();
    EXPECT_LT(moved.x, start.x - 50);
    EXPECT_GT(moved.y, start.y + 50);
    shot("pad-2-steered-up-left");

    press(SDL_CONTROLLER_BUTTON_A);
    EXPECT_EQ(g_GlobalAppData.getBomb(), 1);
    frames(20);
    shot("pad-3-bomb");

    press(SDL_CONTROLLER_BUTTON_START);
    ASSERT_TRUE(m_layer->getIsGamePause());
    press(SDL_CONTROLLER_BUTTON_DPAD_DOWN);
    ASSERT_NE(engine::MenuFocus::shared().focused(), nullptr);
    EXPECT_EQ(engine::MenuFocus::shared().focused()->getTag(), PauseMenuLayer::kContinueTag);
    shot("pad-4-paused-focus");
    press(SDL_CONTROLLER_BUTTON_A);
    frames(static_cast<int>((PauseMenuLayer::kResumeSeconds + 0.5f) * 60));
    EXPECT_FALSE(m_layer->getIsGamePause());

    pad.button(SDL_CONTROLLER_BUTTON_DPAD_RIGHT, true);
    frames(30);
    pad.button(SDL_CONTROLLER_BUTTON_DPAD_RIGHT, false);
    frames(1);
    EXPECT_GT(m_layer->getPlaySpriteUnit()->getPosition().x, moved.x + 100);
    shot("pad-5-resumed-steered-right");
}

}  // namespace
