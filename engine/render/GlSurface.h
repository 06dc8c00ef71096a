#pragma once

#include <memory>
#include <string>

#include "engine/core/Geometry.h"

struct SDL_Window;

namespace engine {

// An SDL2 window holding an OpenGL ES 2.0 context with an 8-bit stencil buffer, made
// current on the creating thread (the main thread). Everything GL happens while one
// exists. Headless surfaces use SDL's offscreen video driver, which renders through Mesa's
// EGL with no display and no GPU.
class GlSurface {
public:
    struct Options {
        std::string title = "zephyrix";
        int width = 540;  // pixels (the drawable may differ on high-density screens)
        int height = 960;
        bool headless = false;  // no window on screen; works without any display
        bool resizable = false;
    };

    // Null (logged with SDL's reason) when no video driver or GL ES context is available.
    static std::unique_ptr<GlSurface> create(const Options& options);
    ~GlSurface();
    GlSurface(const GlSurface&) = delete;
    GlSurface& operator=(const GlSurface&) = delete;

    // Borrowed; valid for the surface's life.
    SDL_Window* window() const { return m_window; }
    // Size of the GL drawable in pixels.
    Size drawableSize() const;
    // Shows the frame just drawn (a no-op for the eye when headless) and waits until the
    // GL has finished it.
    void swap();
    bool isHeadless() const { return m_headless; }

private:
    GlSurface() = default;
    SDL_Window* m_window = nullptr;
    void* m_context = nullptr;
    bool m_headless = false;
};

}  // namespace engine
