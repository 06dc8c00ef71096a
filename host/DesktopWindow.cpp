/*
 * Opens the game's window, fits the design's area into it and turns SDL events into touches, focus
 * notices and game input. open creates the surface before the renderer, which needs its GL
 * context, and close gives the renderer up first. The Director owns the renderer; the window keeps
 * only a plain pointer to it. layout sets the frame in the shared GLView, and toDesign relies on
 * it to convert the positions pumpEvents reads, so each change of size has to be followed by
 * layout.
 */
#include "host/DesktopWindow.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "Classes/GameConstants.h"
#include "engine/director/Director.h"
#include "engine/director/GLView.h"
#include "engine/input/TouchDispatcher.h"
#include "engine/platform/Image.h"
#include "engine/render/GlRenderer.h"
#include "engine/render/GlSurface.h"
#include "engine/ui/MenuFocus.h"
#include "host/Focus.h"
#include "host/GameInput.h"

namespace host {

namespace {
constexpr const char* kIconFile = "icon/zephyrix.png";
constexpr int kMaxIconSize = 128;

// The largest window of the design's aspect that fits the desktop's usable area.
void initialWindowSize(int& w, int& h) {
    // The design's own size is the fallback when the usable bounds cannot be read.
    w = static_cast<int>(kDesignWidth);
    h = static_cast<int>(kDesignHeight);
    SDL_Rect usable;
    if (SDL_GetDisplayUsableBounds(0, &usable) != 0 || usable.w <= 0 || usable.h <= 0) return;
    // The tighter side decides. A usable area of 1920 by 1080 offers 1824 by 972, which leaves
    // room for the window's title bar and borders.
    const float scale = std::min(usable.w * 0.95f / kDesignWidth, usable.h * 0.9f / kDesignHeight);
    w = std::max(1, static_cast<int>(kDesignWidth * scale));
    h = std::max(1, static_cast<int>(kDesignHeight * scale));
}
// The picture at half its size, each pixel the mean of four. X servers refuse window
// icons much above 128 × 128 (the property outgrows one request).
engine::Image halved(const engine::Image& image) {
    // Integer division drops an odd last row or column: a picture 5 pixels wide becomes 2 wide.
    engine::Image half;
    half.width = image.width / 2;
    half.height = image.height / 2;
    half.pixels.resize(static_cast<std::size_t>(half.width) * half.height * 4);
    for (int y = 0; y < half.height; ++y) {
        for (int x = 0; x < half.width; ++x) {
            for (int c = 0; c < 4; ++c) {
                int sum = 0;
                for (int dy = 0; dy < 2; ++dy) {
                    for (int dx = 0; dx < 2; ++dx) {
                        // Rows are width pixels of four bytes each. The sum of four bytes is at
                        // most 1020, so the mean fits a byte again.
                        sum += image.pixels[((static_cast<std::size_t>(y) * 2 + dy) * image.width +
                                             x * 2 + dx) *
                                                4 +
                                            c];
                    }
                }
                half.pixels[(static_cast<std::size_t>(y) * half.width + x) * 4 + c] =
                    static_cast<std::uint8_t>(sum / 4);
            }
        }
    }
    return half;
}

// Draws the menu focus over every frame, once however many windows a process opens.
void showMenuFocus() {
    // The initializer of a local static runs on the first call only, which keeps later windows
    // from adding a second overlay.
    static const bool shown = [] {
        engine::Director::shared().addOverlay(
            [](engine::DrawList& list) { engine::MenuFocus::shared().drawHighlight(list); });
        return true;
    }();
    (void)shown;
}

// What a replay puts in from its file instead: everything but closing, resizing and F11.
bool isPlayerInput(const SDL_Event& e) {
    switch (e.type) {
        case SDL_QUIT:
            return false;
        case SDL_WINDOWEVENT:
            // Focus and visibility changes count as player input too, so they send no notices
            // while input is ignored.
            return e.window.event != SDL_WINDOWEVENT_SIZE_CHANGED &&
                   e.window.event != SDL_WINDOWEVENT_CLOSE;
        case SDL_KEYDOWN:
            return e.key.keysym.sym != SDLK_F11;
        default:
            // Controllers arriving and leaving are kept track of, their buttons not.
            return e.type != SDL_CONTROLLERDEVICEADDED && e.type != SDL_CONTROLLERDEVICEREMOVED;
    }
}

}  // namespace

bool DesktopWindow::hasDisplay() {
    // A driver chosen through the environment is accepted as it is, without starting video to test
    // it.
    if (std::getenv("SDL_VIDEODRIVER")) return true;
    const auto set = [](const char* name) {
        const char* value = std::getenv(name);
        return value && *value;
    };
    if (!set("DISPLAY") && !set("WAYLAND_DISPLAY")) return false;
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return false;
    // The name has to be read while video is running. A successful start is not enough, because
    // the offscreen and dummy drivers start without showing anything.
    const char* driver = SDL_GetCurrentVideoDriver();
    const bool real =
        driver && std::strcmp(driver, "offscreen") != 0 && std::strcmp(driver, "dummy") != 0;
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return real;
}

// Returns null when the surface or the renderer cannot be created. The half-built window is then
// destroyed through close, which checks the renderer and the surface before touching them.
std::unique_ptr<DesktopWindow> DesktopWindow::open(bool headless, const WindowSettings& settings) {
    // Fingers are fingers; the mouse must not echo them.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    engine::GlSurface::Options o;
    o.title = "Zephyrix";
    o.headless = headless;
    o.resizable = !headless;
    // A saved size counts only when both sides are positive. A headless window keeps the default
    // size of the surface options.
    if (!headless && settings.width > 0 && settings.height > 0) {
        o.width = settings.width;
        o.height = settings.height;
    } else if (!headless) {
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
    // The pointer is taken before the move below empties r.
    w->m_renderer = r.get();
    engine::Director::shared().setRenderer(std::move(r));
    // Stored before fullscreen is entered, since setFullscreen needs this size to return to and
    // pumpEvents does not update it while fullscreen.
    w->m_windowedWidth = o.width;
    w->m_windowedHeight = o.height;
    w->m_input = std::make_unique<GameInput>();
    showMenuFocus();
    if (!headless) {
        // Makes each swap wait for the display's refresh; a headless run is not asked to wait.
        SDL_GL_SetSwapInterval(1);
        w->setIcon();
        if (settings.fullscreen) w->setFullscreen(true);
    }
    // Needed even after setFullscreen, which returns before its own layout when headless or when
    // the switch fails.
    w->layout();
    return w;
}

// The icon is optional: a failure to load it is reported and the window opens without one.
void DesktopWindow::setIcon() {
    engine::Image icon;
    std::string error;
    if (!icon.loadFile(kIconFile, &error)) {
        std::fprintf(stderr, "zephyrix: no window icon \"%s\": %s\n", kIconFile, error.c_str());
        return;
    }
    while (icon.width > kMaxIconSize || icon.height > kMaxIconSize) icon = halved(icon);
    // The surface borrows the pixels of icon, so icon must outlive it. SDL_SetWindowIcon makes its
    // own copy, which is why the surface can be freed right after.
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(
        icon.pixels.data(), icon.width, icon.height, 32, icon.width * 4, SDL_PIXELFORMAT_ABGR8888);
    if (!surface) return;
    SDL_SetWindowIcon(m_surface->window(), surface);
    SDL_FreeSurface(surface);
}

void DesktopWindow::setFullscreen(bool fullscreen) {
    // Asking for the current state does nothing, so the window is not resized without need.
    if (m_headless || fullscreen == isFullscreen()) return;
    // The desktop variant keeps the display's current mode and stretches the window over it.
    if (SDL_SetWindowFullscreen(m_surface->window(),
                                fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0) {
        std::fprintf(stderr, "zephyrix: cannot switch fullscreen: %s\n", SDL_GetError());
        return;
    }
    // Leaving fullscreen, the window manager may not give the old size back by itself.
    if (!fullscreen) SDL_SetWindowSize(m_surface->window(), m_windowedWidth, m_windowedHeight);
    // Places the frame at once instead of waiting for the size event to come through pumpEvents.
    layout();
}

bool DesktopWindow::isFullscreen() const {
    // This mask contains the plain fullscreen bit as well, so either kind of fullscreen counts.
    return (SDL_GetWindowFlags(m_surface->window()) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
}

// Gives the windowed size even while fullscreen, so a later start still has a size to go back to.
WindowSettings DesktopWindow::settings() const {
    WindowSettings s;
    s.width = m_windowedWidth;
    s.height = m_windowedHeight;
    s.fullscreen = isFullscreen();
    return s;
}

DesktopWindow::~DesktopWindow() {
    close();
}

// Can run twice, once by hand and once from the destructor: the second call finds input and
// renderer gone. The window is only hidden here; the surface lives on in its member.
void DesktopWindow::close() {
    m_input.reset();
    // GL objects go before the context does.
    if (m_renderer) engine::Director::shared().setRenderer(nullptr);
    m_renderer = nullptr;
    if (m_surface) SDL_HideWindow(m_surface->window());
}

// Scales the design by the tighter side and centres it, in drawable pixels. A frame 600 wide in a
// drawable 1000 wide starts at 200, leaving equal bars on both sides. The lower bound of 1 keeps
// the frame from having no size.
void DesktopWindow::layout() {
    const engine::Size drawable = m_surface->drawableSize();
    const float scale = std::min(drawable.width / kDesignWidth, drawable.height / kDesignHeight);
    const float w = std::max(1.0f, kDesignWidth * scale), h = std::max(1.0f, kDesignHeight * scale);
    engine::GLView& view = engine::GLView::shared();
    view.setFrameSize(w, h);
    view.setFramePlacement({(drawable.width - w) / 2, (drawable.height - h) / 2}, drawable);
}

// Takes drawable pixels, not window points; pumpEvents scales mouse positions before calling this.
engine::Point DesktopWindow::toDesign(float x, float y) const {
    return engine::GLView::shared().windowToDesign({x, y});
}

// Gives SDL's wide finger ids small touch ids. emplace leaves a known finger's entry alone, so its
// id stays the same until pumpEvents erases it, and the next press gets a new number.
int DesktopWindow::fingerId(long long sdlFinger) {
    auto [it, added] = m_fingers.emplace(sdlFinger, 0);
    if (added) it->second = m_nextFinger++;
    return it->second;
}

// Empties the event queue, then advances the input by one frame. Returns false once closing was
// asked for, but still handles the events queued behind that request.
bool DesktopWindow::pumpEvents() {
    using Phase = engine::TouchDispatcher::Phase;
    engine::TouchDispatcher& touches = engine::TouchDispatcher::shared();
    bool open = true;
    int windowW = 1, windowH = 1;
    // The starting values of 1 and the max below keep the scale from dividing by zero. A window
    // 800 points wide over 1600 pixels gives 2, so point 100 becomes pixel 200.
    SDL_GetWindowSize(m_surface->window(), &windowW, &windowH);
    const engine::Size drawable = m_surface->drawableSize();
    // Mouse positions are in window points; the drawable may have more pixels.
    const float toPixelX = drawable.width / static_cast<float>(std::max(1, windowW));
    const float toPixelY = drawable.height / static_cast<float>(std::max(1, windowH));
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        if (m_ignoreInput && isPlayerInput(e)) continue;
        switch (e.type) {
            case SDL_QUIT:
                open = false;
                break;
            case SDL_WINDOWEVENT:
                switch (e.window.event) {
                    case SDL_WINDOWEVENT_SIZE_CHANGED:
                        // The fullscreen size must not replace the remembered windowed size.
                        if (!isFullscreen()) {
                            SDL_GetWindowSize(m_surface->window(), &m_windowedWidth,
                                              &m_windowedHeight);
                        }
                        layout();
                        break;
                    case SDL_WINDOWEVENT_FOCUS_GAINED:
                        notifyFocus(true);
                        break;
                    case SDL_WINDOWEVENT_FOCUS_LOST:
                        // The keys and buttons let go elsewhere never come back here.
                        m_input->release();
                        // The button's release may go to another window, so the touch is cancelled
                        // now. With the flag cleared, later motion and a late release are ignored.
                        if (m_mouseDown) {
                            m_mouseDown = false;
                            touches.queue(Phase::Cancelled, 0, {});
                        }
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
                // SDL marks mouse events made from touches with this id. Fingers have their own
                // cases below, so taking these as well would queue each touch twice.
                if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT)
                    break;
                m_mouseDown = true;
                touches.queue(Phase::Began, 0,
                              toDesign(e.button.x * toPixelX, e.button.y * toPixelY));
                break;
            case SDL_MOUSEMOTION:
                // The mouse acts as a finger only while its left button is down.
                if (e.motion.which == SDL_TOUCH_MOUSEID || !m_mouseDown) break;
                touches.queue(Phase::Moved, 0,
                              toDesign(e.motion.x * toPixelX, e.motion.y * toPixelY));
                break;
            case SDL_MOUSEBUTTONUP:
                // A release without a press known here is dropped, so no touch ends that did not
                // begin or was already cancelled.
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
                // Finger positions are fractions of the window, so they are multiplied by the
                // drawable's size: 0.5 of 1600 gives pixel 800.
                const engine::Point p =
                    toDesign(e.tfinger.x * drawable.width, e.tfinger.y * drawable.height);
                const long long key = static_cast<long long>(e.tfinger.fingerId);
                if (e.type == SDL_FINGERDOWN) {
                    // Forgets an entry left by a finger whose release never arrived, so the new
                    // press does not continue the old touch.
                    m_fingers.erase(key);
                    touches.queue(Phase::Began, fingerId(key), p);
                } else if (m_fingers.count(key)) {
                    // Only fingers seen going down get here, for instance not one pressed while
                    // input was ignored. The id is read before the entry is erased.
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
                // Holding F11 sends repeats, which would otherwise flip the mode back and forth.
                if (e.key.keysym.sym == SDLK_F11 && !e.key.repeat) {
                    setFullscreen(!isFullscreen());
                    break;
                }
                m_input->handle(e);
                break;
            default:
                // Key releases and controller events arrive here, including controllers coming and
                // going, which pass even while input is ignored.
                m_input->handle(e);
                break;
        }
    }
    if (!m_ignoreInput) {
        // Runs once per call, after all queued events, and uses the Director's fixed interval
        // rather than measured time.
        m_input->frame(static_cast<float>(engine::Director::shared().getAnimationInterval()));
    }
    return open;
}

void DesktopWindow::present() {
    m_surface->swap();
}

bool DesktopWindow::saveScreenshot(const std::string& path) const {
    // There is nothing to read from once close has dropped the renderer.
    if (!m_renderer) return false;
    engine::Image image = m_renderer->readSurface();
    if (!image.savePng(path)) {
        std::fprintf(stderr, "zephyrix: cannot write screenshot \"%s\"\n", path.c_str());
        return false;
    }
    return true;
}

}  // namespace host
