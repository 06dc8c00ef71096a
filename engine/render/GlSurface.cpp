#include "engine/render/GlSurface.h"

#include <GLES2/gl2.h>
#include <SDL2/SDL.h>

#include <cstdlib>

#include "engine/core/Log.h"

namespace engine {

std::unique_ptr<GlSurface> GlSurface::create(const Options& options) {
    // An explicit SDL_VIDEODRIVER from the environment wins (tests export "offscreen").
    if (options.headless && !std::getenv("SDL_VIDEODRIVER")) {
        SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
    }
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        log("GL surface: no video driver: %s", SDL_GetError());
        return nullptr;
    }
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 2);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);

    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI;
    if (options.headless) flags |= SDL_WINDOW_HIDDEN;
    if (options.resizable) flags |= SDL_WINDOW_RESIZABLE;
    std::unique_ptr<GlSurface> s(new GlSurface());
    s->m_headless = options.headless;
    s->m_window = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED,
                                   SDL_WINDOWPOS_CENTERED, options.width, options.height, flags);
    if (!s->m_window) {
        log("GL surface: cannot open a %dx%d window: %s", options.width, options.height,
            SDL_GetError());
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return nullptr;
    }
    s->m_context = SDL_GL_CreateContext(s->m_window);
    if (!s->m_context) {
        log("GL surface: no OpenGL ES 2 context: %s", SDL_GetError());
        return nullptr;  // the destructor closes the window
    }
    SDL_GL_MakeCurrent(s->m_window, s->m_context);
    return s;
}

GlSurface::~GlSurface() {
    if (m_context) SDL_GL_DeleteContext(static_cast<SDL_GLContext>(m_context));
    if (m_window) {
        SDL_DestroyWindow(m_window);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }
}

Size GlSurface::drawableSize() const {
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(m_window, &w, &h);
    return {static_cast<float>(w), static_cast<float>(h)};
}

void GlSurface::swap() {
    SDL_GL_SwapWindow(m_window);
    // Mesa's software rasteriser works behind the calls and keeps queuing frames (and their
    // memory) while the game runs ahead of it; one frame finished before the next begins
    // keeps memory flat.
    glFinish();
}

}  // namespace engine
