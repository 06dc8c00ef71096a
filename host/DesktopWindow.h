#pragma once

#include <map>
#include <memory>
#include <string>

#include "engine/core/Geometry.h"
#include "host/WindowSettings.h"

namespace engine {
class GlRenderer;
class GlSurface;
}  // namespace engine

namespace host {

class GameInput;

// The desktop program's GL surface: a resizable window showing the 540×960 design screen
// letterboxed (aspect kept, black bars; the design is exact-fit inside its viewport), or a
// headless offscreen surface of the design's size. It installs the GL renderer in the
// director for its lifetime and turns window events into engine input:
//   * the left mouse button is one finger (id 0); touch-screen fingers are more (ids 1 up);
//   * the keyboard and game controllers go to GameInput (host/GameInput.h), except F11,
//     which switches between the window and borderless fullscreen (letterboxed alike);
//   * focus changes go to `notifyFocus`, minimising, hiding and restoring it to
//     `notifyVisibility` (host/Focus.h);
//   * closing the window asks the program to end.
// Main thread only.
class DesktopWindow {
public:
    // True when a window can be shown: SDL finds a real video driver (one named in
    // SDL_VIDEODRIVER counts as real). SDL would otherwise fall back to its offscreen
    // driver, and the game would run where nobody can see it.
    static bool hasDisplay();
    // Null (logged) when no window or GL ES context can be had. A window takes the size
    // and fullscreen state of `settings` (a size of 0 fits the desktop); the headless
    // surface ignores them.
    static std::unique_ptr<DesktopWindow> open(bool headless, const WindowSettings& settings = {});
    ~DesktopWindow();
    DesktopWindow(const DesktopWindow&) = delete;
    DesktopWindow& operator=(const DesktopWindow&) = delete;

    // Handles the events that arrived and steps the keyboard and controller input by one
    // frame; false once the window has been closed. Not after close().
    bool pumpEvents();
    // Shows the frame just drawn.
    void present();
    // Writes the frame just drawn (the whole surface, bars included) as PNG.
    bool saveScreenshot(const std::string& path) const;
    // Hides the window and gives the director the null renderer back.
    void close();

    // While on, the player's input (mouse, fingers, keys, controllers, focus and
    // visibility changes) is dropped: a replay plays its recorded input instead. Closing,
    // resizing and F11 still work.
    void ignorePlayerInput(bool ignore) { m_ignoreInput = ignore; }

    void setFullscreen(bool fullscreen);
    bool isFullscreen() const;
    // The windowed size (the last one, while fullscreen) and the fullscreen state.
    WindowSettings settings() const;

private:
    DesktopWindow() = default;
    void layout();
    void setIcon();
    engine::Point toDesign(float surfaceX, float surfaceY) const;
    int fingerId(long long sdlFinger);

    std::unique_ptr<engine::GlSurface> m_surface;
    engine::GlRenderer* m_renderer = nullptr;  // owned by the director
    bool m_headless = false;
    bool m_mouseDown = false;
    bool m_ignoreInput = false;
    std::map<long long, int> m_fingers;  // SDL finger ids to touch ids
    int m_nextFinger = 1;
    std::unique_ptr<GameInput> m_input;
    int m_windowedWidth = 0, m_windowedHeight = 0;
};

}  // namespace host
