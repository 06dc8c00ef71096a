/*
 * Turns SDL keyboard and controller events into steering, menu moves and one-shot actions. Events
 * only set bits or fire actions as they arrive; frame(), called after them, adds the held bits,
 * the taps and the polled sticks into one direction. That direction goes to the steering finger
 * while the battle can be steered, and otherwise becomes whole menu steps with a delay and repeat.
 * Confirms and menu moves are noted on the input tape just before they act, so a recording holds
 * them in order.
 */
#include "host/GameInput.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/director/Director.h"
#include "engine/input/KeypadDispatcher.h"
#include "engine/input/TouchDispatcher.h"
#include "engine/ui/MenuFocus.h"
#include "host/BattleControls.h"
#include "host/InputTape.h"

namespace host {

namespace {

// Arrow keys and WASD share these bits, which match the Held enum; 0 means the key is no direction
// and onKey() goes on to its other uses.
int heldBit(SDL_Keycode key) {
    switch (key) {
        case SDLK_LEFT:
        case SDLK_a:
            return 1;
        case SDLK_RIGHT:
        case SDLK_d:
            return 2;
        case SDLK_UP:
        case SDLK_w:
            return 4;
        case SDLK_DOWN:
        case SDLK_s:
            return 8;
        default:
            return 0;
    }
}

int heldBit(Uint8 button) {
    switch (button) {
        case SDL_CONTROLLER_BUTTON_DPAD_LEFT:
            return 1;
        case SDL_CONTROLLER_BUTTON_DPAD_RIGHT:
            return 2;
        case SDL_CONTROLLER_BUTTON_DPAD_UP:
            return 4;
        case SDL_CONTROLLER_BUTTON_DPAD_DOWN:
            return 8;
        default:
            return 0;
    }
}

// Opposite bits cancel: left and right (3) give x = 0, while right and up (6) give (1, 1). Up is
// positive y.
engine::Point fromBits(int bits) {
    return {static_cast<float>(((bits & 2) ? 1 : 0) - ((bits & 1) ? 1 : 0)),
            static_cast<float>(((bits & 4) ? 1 : 0) - ((bits & 8) ? 1 : 0))};
}

// The stick with its dead zone cut out and the rest stretched back to the full range.
engine::Point stick(SDL_GameController* pad) {
    const float x = SDL_GameControllerGetAxis(pad, SDL_CONTROLLER_AXIS_LEFTX) / 32767.0f;
    // SDL's vertical axis grows downwards, the game's upwards.
    const float y = -SDL_GameControllerGetAxis(pad, SDL_CONTROLLER_AXIS_LEFTY) / 32767.0f;
    const float length = std::hypot(x, y);
    if (length <= GameInput::kDeadZone) return {};
    // Measured on the length, so the stick's angle is kept: a push of 0.625 becomes (0.625 - 0.25)
    // / 0.75 = 0.5. The cap matters in the corners, where the raw length can pass 1. The return
    // above also keeps a centred stick from dividing by zero.
    const float scale =
        std::min(1.0f, (length - GameInput::kDeadZone) / (1 - GameInput::kDeadZone)) / length;
    return {x * scale, y * scale};
}

void back() {
    engine::KeypadDispatcher::shared().queue(engine::KeypadDispatcher::Key::Back);
}

}  // namespace

GameInput::GameInput() {
    if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0) {
        engine::log("game controllers: unavailable: %s", SDL_GetError());
    }
}

GameInput::~GameInput() {
    m_finger.lift();
    // The controllers must be closed while their SDL subsystem is still running.
    for (auto& [id, pad] : m_controllers) SDL_GameControllerClose(pad);
    SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

bool GameInput::handle(const SDL_Event& e) {
    switch (e.type) {
        case SDL_KEYDOWN:
        case SDL_KEYUP:
            onKey(e.key, e.type == SDL_KEYDOWN);
            return true;
        case SDL_CONTROLLERDEVICEADDED: {
            SDL_GameController* pad = SDL_GameControllerOpen(e.cdevice.which);
            if (!pad) {
                engine::log("game controller %d: cannot open: %s", e.cdevice.which, SDL_GetError());
                return true;
            }
            const SDL_JoystickID id = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(pad));
            // Added events carry a device index but removed events an instance id, so the map is
            // keyed by the latter. Opening a controller twice only raises SDL's reference count,
            // and this close gives the extra reference back.
            if (!m_controllers.emplace(id, pad).second) SDL_GameControllerClose(pad);
            return true;
        }
        case SDL_CONTROLLERDEVICEREMOVED: {
            auto it = m_controllers.find(e.cdevice.which);
            if (it != m_controllers.end()) {
                SDL_GameControllerClose(it->second);
                m_controllers.erase(it);
            }
            // A removed controller sends no button releases, so its d-pad bits would stay set. The
            // bits are shared by all controllers, so a direction held on another one must be
            // pressed again.
            m_pad = 0;
            return true;
        }
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP:
            onButton(e.cbutton, e.type == SDL_CONTROLLERBUTTONDOWN);
            return true;
        case SDL_CONTROLLERAXISMOTION:
            return true;  // read each frame
        default:
            return false;
    }
}

void GameInput::onKey(const SDL_KeyboardEvent& key, bool down) {
    const SDL_Keycode sym = key.keysym.sym;
    if (const int bit = heldBit(sym)) {
        m_keys = down ? (m_keys | bit) : (m_keys & ~bit);
        // The system's own key repeat is not ours: held directions repeat in frame().
        if (down && !key.repeat) m_tapped |= bit;
        return;
    }
    if (sym == SDLK_LSHIFT || sym == SDLK_RSHIFT) {
        m_slow = down;
        return;
    }
    // From here on only the first press counts: holding Space drops one bomb.
    if (!down || key.repeat) return;
    switch (sym) {
        case SDLK_SPACE:
            BattleControls::bomb();
            break;
        case SDLK_p:
            if (BattleControls::battle()) pauseOrBack();
            break;
        case SDLK_ESCAPE:
            pauseOrBack();
            break;
        case SDLK_RETURN:
        case SDLK_KP_ENTER:
            confirmOrBomb(false);
            break;
        case SDLK_BACKSPACE:
        case SDLK_AC_BACK:
            back();
            break;
        case SDLK_MENU:
        case SDLK_APPLICATION:
            engine::KeypadDispatcher::shared().queue(engine::KeypadDispatcher::Key::Menu);
            break;
        default:
            break;
    }
}

void GameInput::onButton(const SDL_ControllerButtonEvent& button, bool down) {
    if (const int bit = heldBit(button.button)) {
        m_pad = down ? (m_pad | bit) : (m_pad & ~bit);
        if (down) m_tapped |= bit;
        return;
    }
    if (!down) return;
    switch (button.button) {
        case SDL_CONTROLLER_BUTTON_A:
            confirmOrBomb(true);
            break;
        case SDL_CONTROLLER_BUTTON_START:
            if (BattleControls::battle()) {
                pauseOrBack();
            } else {
                confirmOrBomb(false);
            }
            break;
        case SDL_CONTROLLER_BUTTON_B:
            back();
            break;
        default:
            break;
    }
}

// A steerable battle pauses; a paused one (its pause menu up) or a menu goes back.
void GameInput::pauseOrBack() {
    if (BattleControls::canSteer()) {
        BattleControls::pause();
    } else {
        back();
    }
}

// In a running battle only the bomb; elsewhere the focused button, and where there is no
// button at all (a dialogue that waits for a tap anywhere) a tap in the middle of the screen.
void GameInput::confirmOrBomb(bool bombInBattle) {
    if (BattleControls::canSteer()) {
        if (bombInBattle) BattleControls::bomb();
        return;
    }
    engine::MenuFocus& focus = engine::MenuFocus::shared();
    // Noted even if nothing takes the confirm. A replay repeats only the confirm() call, because
    // the fallback tap below goes through the touch queue and is recorded there as touches.
    InputTape::noteMenuConfirm();
    if (focus.confirm() || focus.hasItems()) return;
    auto& touches = engine::TouchDispatcher::shared();
    const engine::Size screen = engine::Director::shared().getWinSize();
    const engine::Point middle{screen.width / 2, screen.height / 2};
    touches.queue(engine::TouchDispatcher::Phase::Began, kTapFingerId, middle);
    touches.queue(engine::TouchDispatcher::Phase::Ended, kTapFingerId, middle);
}

engine::Point GameInput::direction() const {
    // Taps are merged with the held keys bit by bit, so a key that is both counts once. The sum
    // over keys, d-pad and sticks is not clamped here.
    engine::Point d = fromBits(m_keys | m_tapped) + fromBits(m_pad);
    for (const auto& [id, pad] : m_controllers) d = d + stick(pad);
    return d;
}

void GameInput::frame(float dt) {
    const engine::Point d = direction();
    const bool pressed = m_tapped != 0;
    // Cleared only after direction() has used the taps, and before the early return, so a tap made
    // in battle does not move a menu later.
    m_tapped = 0;
    const bool steer = BattleControls::canSteer();
    m_finger.frame(d, m_slow, steer, dt);
    if (steer) {
        m_menuDirection = {};
        return;
    }
    // Menus move by whole steps in the direction's main axis. A stick must go past half way
    // to start a step but only back under a third to end it, so one hovering at the
    // threshold steps once.
    engine::Point step;
    // In raw stick travel, after the dead zone is stretched, a step starts at 0.625 and ends below
    // 0.475.
    const float threshold = m_menuDirection == engine::Point{} ? 0.5f : 0.3f;
    if (std::hypot(d.x, d.y) >= threshold) {
        step = std::fabs(d.x) > std::fabs(d.y) ? engine::Point{d.x > 0 ? 1.0f : -1.0f, 0}
                                               : engine::Point{0, d.y > 0 ? 1.0f : -1.0f};
    }
    // A fresh press moves at once even in the direction already held, so quick taps are not
    // swallowed by the repeat delay. Letting go also lands here, with an empty step that
    // moveFocus() ignores.
    if (pressed || !(step == m_menuDirection)) {
        m_menuDirection = step;
        m_repeatIn = kRepeatDelay;
        moveFocus(step);
        return;
    }
    if (step == engine::Point{}) return;
    m_repeatIn -= dt;
    if (m_repeatIn <= 0) {
        // Adding the interval keeps the overshoot of a frame, so the rate holds on average: moves
        // come at about 0, 0.4, 0.52 and 0.64 seconds.
        m_repeatIn += kRepeatInterval;
        moveFocus(step);
    }
}

void GameInput::moveFocus(engine::Point step) {
    using Direction = engine::MenuFocus::Direction;
    if (step == engine::Point{}) return;
    // The numbers 0 to 3 for left, right, up and down are stored in replays and must match the
    // table in InputTape.cpp's direction().
    InputTape::noteMenuMove(step.x > 0 ? 1 : step.x < 0 ? 0 : step.y > 0 ? 2 : 3);
    engine::MenuFocus::shared().move(step.x > 0   ? Direction::Right
                                     : step.x < 0 ? Direction::Left
                                     : step.y > 0 ? Direction::Up
                                                  : Direction::Down);
}

void GameInput::release() {
    m_keys = 0;
    m_pad = 0;
    m_tapped = 0;
    m_slow = false;
    m_finger.lift();
}

}  // namespace host
