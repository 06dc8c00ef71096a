#pragma once

#include <SDL2/SDL.h>

#include "host/DesktopWindow.h"

namespace host::testing {

// A headless desktop window (offscreen video driver) whose events a test pushes through
// SDL's own queue, as the system would deliver them. One window serves the whole process
// and is never closed: closing it would unload Mesa's driver, whose allocations the leak
// checker could then no longer place.
class WindowEvents {
public:
    // Drops events left from earlier tests; the director draws into the window.
    WindowEvents();

    DesktopWindow* window() const { return m_window; }

    static void key(SDL_Keycode key, bool down);
    // Presses and lets go of `key` within one frame.
    static void tap(SDL_Keycode key);

private:
    DesktopWindow* m_window;
};

// A virtual game controller plugged in for the test's lifetime (SDL's virtual joystick
// driver, with the standard controller's axes and buttons in SDL's order).
class VirtualPad {
public:
    VirtualPad();
    ~VirtualPad();
    VirtualPad(const VirtualPad&) = delete;
    VirtualPad& operator=(const VirtualPad&) = delete;

    bool attached() const { return m_joystick != nullptr; }
    // -1 to 1; up is negative on SDL's vertical axes.
    void axis(SDL_GameControllerAxis axis, float value);
    void button(SDL_GameControllerButton button, bool down);
    // Unplugs the controller.
    void detach();

private:
    int m_device = -1;
    SDL_Joystick* m_joystick = nullptr;
};

}  // namespace host::testing
