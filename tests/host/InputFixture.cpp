#include "tests/host/InputFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

// Mesa's software rasteriser and the desktop bus keep a few allocations for the life of
// the process.
extern "C" const char* __lsan_default_suppressions() {  // NOLINT(bugprone-reserved-identifier)
    return "leak:swrast_dri.so\nleak:libdbus-1.so\n";
}

namespace host::testing {

WindowEvents::WindowEvents() {
    static DesktopWindow* shared = [] {
        setenv("MESA_SHADER_CACHE_DISABLE", "true", 0);
        return DesktopWindow::open(true).release();
    }();
    m_window = shared;
    EXPECT_NE(m_window, nullptr) << "no offscreen window: " << SDL_GetError();
    if (!m_window) return;
    // What an earlier test held down is let go, as when the window loses the focus.
    SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
    SDL_Event lost{};
    lost.type = SDL_WINDOWEVENT;
    lost.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
    SDL_PushEvent(&lost);
    m_window->pumpEvents();
}

void WindowEvents::key(SDL_Keycode key, bool down) {
    SDL_Event e{};
    e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
    e.key.keysym.sym = key;
    e.key.keysym.scancode = SDL_GetScancodeFromKey(key);
    SDL_PushEvent(&e);
}

void WindowEvents::tap(SDL_Keycode k) {
    key(k, true);
    key(k, false);
}

VirtualPad::VirtualPad() {
    // SDL ignores controllers while no window has the keyboard focus, and the test's
    // hidden window never gets it.
    SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
    SDL_InitSubSystem(SDL_INIT_JOYSTICK);
    m_device = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, SDL_CONTROLLER_AXIS_MAX,
                                         SDL_CONTROLLER_BUTTON_MAX, 0);
    if (m_device >= 0) m_joystick = SDL_JoystickOpen(m_device);
    EXPECT_NE(m_joystick, nullptr) << "no virtual controller: " << SDL_GetError();
}

VirtualPad::~VirtualPad() {
    detach();
    SDL_QuitSubSystem(SDL_INIT_JOYSTICK);
}

void VirtualPad::axis(SDL_GameControllerAxis axis, float value) {
    const float clamped = std::clamp(value, -1.0f, 1.0f);
    SDL_JoystickSetVirtualAxis(
        m_joystick, axis, static_cast<Sint16>(clamped < 0 ? clamped * 32768 : clamped * 32767));
}

void VirtualPad::button(SDL_GameControllerButton button, bool down) {
    SDL_JoystickSetVirtualButton(m_joystick, button, down ? SDL_PRESSED : SDL_RELEASED);
}

void VirtualPad::detach() {
    if (!m_joystick) return;
    SDL_JoystickClose(m_joystick);
    m_joystick = nullptr;
    SDL_JoystickDetachVirtual(m_device);
}

}  // namespace host::testing
