#include "host/DesktopWindow.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <cstdio>

#include "engine/director/Director.h"
#include "engine/director/GLView.h"
#include "engine/input/KeypadDispatcher.h"
#include "engine/input/TouchDispatcher.h"
#include "engine/platform/Image.h"
#include "engine/render/GlRenderer.h"
#include "engine/render/GlSurface.h"
#include "host/Focus.h"

namespace host {

namespace {
constexpr float kDesignWidth = 540, kDesignHeight = 960;

// The largest window of the design's aspect that fits the desktop's usable area.
void initialWindowSize(int& w, int& h) {
    w = static_cast<int>(kDesignWidth);
    h = static_cast<int>(kDesignHeight);
    SDL_Rect usable;
    if (SDL_GetDisplayUsableBounds(0, &usable) != 0 || usable.w <= 0 || usable.h <= 0) return;
    const float scale = std::min(usable.w * 0.95f / kDesignWidth, usable.h * 0.9f / kDesignHeight);
    w = std::max(1, static_cast<int>(kDesignWidth * scale));
    h = std::max(1, static_cast<int>(kDesignHeight * scale));
}
}  // namespace

std::unique_ptr<DesktopWindow> DesktopWindow::open(bool headless) {
    // Fingers are fingers; the mouse must not echo them.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    engine::GlSurface::Options o;
    o.title = "Zephyrix";
    o.headless = headless;
    o.resizable = !headless;
    if (!headless) {
        // The display's size is only known once video is up.
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) == 0) {
            initialWindowSize(o.width, o.height);
            SDL_QuitSubSystem(SDL_INIT_VIDEO);
        }
    }
    std::unique_ptr<DesktopWindow> w(new DesktopWindow());
    w->m_headless = headless;
    w->m_surface = engine::GlSurface::create(o);
    if (!w->m_surface) return nullptr;
    std::unique_ptr<engine::GlRenderer> r = engine::GlRenderer::create();
    if (!r) return nullptr;
    w->m_renderer = r.get();
    engine::Director::shared().setRenderer(std::move(r));
    if (!headless) SDL_GL_SetSwapInterval(1);
    w->layout();
    return w;
}

DesktopWindow::~DesktopWindow() {
    close();
}

void DesktopWindow::close() {
    // GL objects go before the context does.
    if (m_renderer) engine::Director::shared().setRenderer(nullptr);
    m_renderer = nullptr;
    if (m_surface) SDL_HideWindow(m_surface->window());
}

void DesktopWindow::layout() {
    const engine::Size drawable = m_surface->drawableSize();
    const float scale = std::min(drawable.width / kDesignWidth, drawable.height / kDesignHeight);
    const float w = std::max(1.0f, kDesignWidth * scale), h = std::max(1.0f, kDesignHeight * scale);
    engine::GLView& view = engine::GLView::shared();
    view.setFrameSize(w, h);
    view.setFramePlacement({(drawable.width - w) / 2, (drawable.height - h) / 2}, drawable);
}

engine::Point DesktopWindow::toDesign(float x, float y) const {
    return engine::GLView::shared().windowToDesign({x, y});
}

int DesktopWindow::fingerId(long long sdlFinger) {
    auto [it, added] = m_fingers.emplace(sdlFinger, 0);
    if (added) it->second = m_nextFinger++;
    return it->second;
}

bool DesktopWindow::pumpEvents() {
    using Phase = engine::TouchDispatcher::Phase;
    engine::TouchDispatcher& touches = engine::TouchDispatcher::shared();
    bool open = true;
    int windowW = 1, windowH = 1;
    SDL_GetWindowSize(m_surface->window(), &windowW, &windowH);
    const engine::Size drawable = m_surface->drawableSize();
    // Mouse positions are in window points; the drawable may have more pixels.
    const float toPixelX = drawable.width / static_cast<float>(std::max(1, windowW));
    const float toPixelY = drawable.height / static_cast<float>(std::max(1, windowH));
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        switch (e.type) {
            case SDL_QUIT:
                open = false;
                break;
            case SDL_WINDOWEVENT:
                switch (e.window.event) {
                    case SDL_WINDOWEVENT_SIZE_CHANGED:
                        layout();
                        break;
                    case SDL_WINDOWEVENT_FOCUS_GAINED:
                        notifyFocus(true);
                        break;
                    case SDL_WINDOWEVENT_FOCUS_LOST:
                        notifyFocus(false);
                        break;
                    case SDL_WINDOWEVENT_MINIMIZED:
                    case SDL_WINDOWEVENT_HIDDEN:
                        notifyVisibility(false);
                        break;
                    case SDL_WINDOWEVENT_RESTORED:
                    case SDL_WINDOWEVENT_SHOWN:
                        notifyVisibility(true);
                        break;
                    case SDL_WINDOWEVENT_CLOSE:
                        open = false;
                        break;
                    default:
                        break;
                }
                break;
            case SDL_MOUSEBUTTONDOWN:
                if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT)
                    break;
                m_mouseDown = true;
                touches.queue(Phase::Began, 0,
                              toDesign(e.button.x * toPixelX, e.button.y * toPixelY));
                break;
            case SDL_MOUSEMOTION:
                if (e.motion.which == SDL_TOUCH_MOUSEID || !m_mouseDown) break;
                touches.queue(Phase::Moved, 0,
                              toDesign(e.motion.x * toPixelX, e.motion.y * toPixelY));
                break;
            case SDL_MOUSEBUTTONUP:
                if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT ||
                    !m_mouseDown) {
                    break;
                }
                m_mouseDown = false;
                touches.queue(Phase::Ended, 0,
                              toDesign(e.button.x * toPixelX, e.button.y * toPixelY));
                break;
            case SDL_FINGERDOWN:
            case SDL_FINGERMOTION:
            case SDL_FINGERUP: {
                const engine::Point p =
                    toDesign(e.tfinger.x * drawable.width, e.tfinger.y * drawable.height);
                const long long key = static_cast<long long>(e.tfinger.fingerId);
                if (e.type == SDL_FINGERDOWN) {
                    m_fingers.erase(key);
                    touches.queue(Phase::Began, fingerId(key), p);
                } else if (m_fingers.count(key)) {
                    const int id = fingerId(key);
                    if (e.type == SDL_FINGERUP) {
                        touches.queue(Phase::Ended, id, p);
                        m_fingers.erase(key);
                    } else {
                        touches.queue(Phase::Moved, id, p);
                    }
                }
                break;
            }
            case SDL_KEYDOWN:
                if (e.key.repeat) break;
                if (e.key.keysym.sym == SDLK_ESCAPE || e.key.keysym.sym == SDLK_BACKSPACE ||
                    e.key.keysym.sym == SDLK_AC_BACK) {
                    engine::KeypadDispatcher::shared().queue(engine::KeypadDispatcher::Key::Back);
                } else if (e.key.keysym.sym == SDLK_MENU || e.key.keysym.sym == SDLK_APPLICATION) {
                    engine::KeypadDispatcher::shared().queue(engine::KeypadDispatcher::Key::Menu);
                }
                break;
            default:
                break;
        }
    }
    return open;
}

void DesktopWindow::present() {
    m_surface->swap();
}

bool DesktopWindow::saveScreenshot(const std::string& path) const {
    if (!m_renderer) return false;
    engine::Image image = m_renderer->readSurface();
    if (!image.savePng(path)) {
        std::fprintf(stderr, "zephyrix: cannot write screenshot \"%s\"\n", path.c_str());
        return false;
    }
    return true;
}

}  // namespace host
