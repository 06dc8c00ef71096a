#include <cmath>

#include "Classes/SpriteUnit/SpriteHero.h"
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
