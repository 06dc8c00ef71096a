#pragma once

#include <map>
#include <memory>
#include <string>

#include "engine/core/Geometry.h"

namespace engine {
class GlRenderer;
class GlSurface;
}  // namespace engine

namespace host {

// The desktop program's GL surface: a resizable window showing the 540×960 design screen
// letterboxed (aspect kept, black bars; the design is exact-fit inside its viewport), or a
// headless offscreen surface of the design's size. It installs the GL renderer in the
// director for its lifetime and turns window events into engine input:
//   * the left mouse button is one finger (id 0); touch-screen fingers are more (ids 1 up);
//   * Escape, Backspace and the Android back key are the back key, queued for the next
//     frame; the menu key is the menu key;
//   * focus changes go to `notifyFocus`, minimising, hiding and restoring it to
//     `notifyVisibility` (host/Focus.h);
//   * closing the window asks the program to end.
// Main thread only.
class DesktopWindow {
public:
    // Null (logged) when no window or GL ES context can be had.
    static std::unique_ptr<DesktopWindow> open(bool headless);
    ~DesktopWindow();
    DesktopWindow(const DesktopWindow&) = delete;
    DesktopWindow& operator=(const DesktopWindow&) = delete;

    // Handles the events that arrived; false once the window has been closed.
    bool pumpEvents();
    // Shows the frame just drawn.
    void present();
    // Writes the frame just drawn (the whole surface, bars included) as PNG.
    bool saveScreenshot(const std::string& path) const;
    // Hides the window and gives the director the null renderer back.
    void close();

private:
    DesktopWindow() = default;
    void layout();
    engine::Point toDesign(float surfaceX, float surfaceY) const;
    int fingerId(long long sdlFinger);

    std::unique_ptr<engine::GlSurface> m_surface;
    engine::GlRenderer* m_renderer = nullptr;  // owned by the director
    bool m_headless = false;
    bool m_mouseDown = false;
    std::map<long long, int> m_fingers;  // SDL finger ids to touch ids
    int m_nextFinger = 1;
};

}  // namespace host
