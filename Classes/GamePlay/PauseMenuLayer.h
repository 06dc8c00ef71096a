#pragma once

#include <array>

#include "Classes/CustomUI/AutoMaskLayer.h"
#include "Classes/Synthesize.h"
#include "engine/core/Callbacks.h"
#include "engine/render/Texture2D.h"

namespace engine {
class Menu;
class Sprite;
}  // namespace engine

// The modal layer over a paused battle, with "continue" and "exit". Continuing hides the
// menu and counts down over spinning rings (3, 2, 1 for the game's three seconds) before
// the battle resumes, so the player can put a finger back on the plane. The revive uses
// the same countdown with a completion callback that brings in the new plane.
//
// The countdown runs on this layer's own timers, which the battle's pause does not stop
// (the layer is added after the battle was paused). A countdown of one second or less
// still ends: it ticks once a second until it reaches 0, or ends at once from 0. The
// rings start spinning on the first tick and the numbers' pictures are looked up when
// the layer is made, so a tick allocates nothing.
class PauseMenuLayer : public AutoMaskLayer {
    ZX_SYNTHESIZE(bool, IsCountDown)
    ZX_SYNTHESIZE(int, CountNum)

public:
    enum ButtonTag { kContinueTag = 1, kExitTag = 2 };
    // The seconds the game counts down.
    static constexpr float kResumeSeconds = 3.0f;

    // Autoreleased; null when set-up fails. The parent is expected to be the battle layer.
    static PauseMenuLayer* create();
    bool init() override;

    // Called with this layer when a countdown has ended and the battle has resumed; the
    // layer is gone by then. The target is not owned.
    void setTarget(engine::Ref* target, engine::SEL_CallFuncN callback);
    // Starts the resume countdown of `seconds` (truncated to whole seconds).
    void cancelPauseInTime(float seconds);
    // One countdown tick.
    void countDown(float dt);

    void menuCallBack(engine::Ref* sender);
    // Resumes the battle and removes the layer; nothing during a countdown.
    void keyBackClicked() override;

    engine::Menu* getMenu() const { return m_menu; }
    engine::Sprite* getOuterRing() const { return m_outerRing; }
    engine::Sprite* getInnerRing() const { return m_innerRing; }
    engine::Sprite* getNumber() const { return m_number; }

private:
    engine::Sprite* m_outerRing = nullptr;
    engine::Sprite* m_innerRing = nullptr;
    engine::Sprite* m_number = nullptr;
    engine::Menu* m_menu = nullptr;
    engine::Ref* m_target = nullptr;  // not owned
    engine::SEL_CallFuncN m_callback = nullptr;
    bool m_ringsSpinning = false;
    // "pause/0.png" to "pause/3.png", or null where missing.
    std::array<engine::RefPtr<engine::Texture2D>, 4> m_numberPictures;
};
