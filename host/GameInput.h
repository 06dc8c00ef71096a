#pragma once

#include <SDL2/SDL.h>

#include <map>

#include "engine/core/Geometry.h"
#include "host/SteeringFinger.h"

namespace host {

// The keyboard and the game controllers as a player uses them (touches and the mouse are
// the window's). In a battle that can be steered, directions fly the plane through
// SteeringFinger; everywhere else they move the menu focus (engine::MenuFocus).
//   keyboard: arrows and WASD steer, Shift slows the plane, Space drops a bomb, P or
//     Escape pause (and, once paused, act as the back key; outside a battle Escape is the
//     back key), Enter
//     confirms the focused button (or taps the middle of a screen without buttons, such
//     as a dialogue waiting for a tap);
//   game controller (hot-plugged): left stick (with a dead zone) and d-pad steer, A drops a
//     bomb or confirms, Start pauses (or confirms outside a battle), B is the back key.
// Held menu directions repeat, as keys do in any text field.
class GameInput {
public:
    static constexpr float kDeadZone = 0.25f;
    static constexpr int kTapFingerId = -3;
    static constexpr float kRepeatDelay = 0.4f;
    static constexpr float kRepeatInterval = 0.12f;

    GameInput();
    ~GameInput();
    GameInput(const GameInput&) = delete;
    GameInput& operator=(const GameInput&) = delete;

    // Takes the keyboard and controller events; false for any other event.
    bool handle(const SDL_Event& event);
    // Once per frame of `dt` seconds, after the frame's events.
    void frame(float dt);
    // Forgets held keys and buttons (the window lost the keyboard).
    void release();

private:
    enum Held { kLeft = 1, kRight = 2, kUp = 4, kDown = 8 };
    void onKey(const SDL_KeyboardEvent& key, bool down);
    void onButton(const SDL_ControllerButtonEvent& button, bool down);
    void pauseOrBack();
    void confirmOrBomb(bool bombInBattle);
    engine::Point direction() const;
    void moveFocus(engine::Point direction);

    SteeringFinger m_finger;
    int m_keys = 0;  // Held bits of the direction keys
    int m_pad = 0;   // Held bits of the d-pads
    // Directions pressed since the last frame: a key let go within one frame still counts.
    int m_tapped = 0;
    bool m_slow = false;
    std::map<SDL_JoystickID, SDL_GameController*> m_controllers;
    // Menu focus repeat: the direction held and the time until it moves again.
    engine::Point m_menuDirection;
    float m_repeatIn = 0;
};

}  // namespace host
