#pragma once

#include "engine/core/Callbacks.h"
#include "engine/scene/Layer.h"

namespace engine {
class Menu;
class Node;
}  // namespace engine

// The bar along the bottom of the plane hangar and of the level select: a back button
// (tag 0) and a start button (tag 2), both reporting to one callback of the owning
// screen, which tells them apart by tag and plays its own sounds. The bar slides in from
// below and takes taps only once it has arrived; the start button gets a recurring light
// sweep and a recurring particle flash.
class BottomLayer : public engine::Layer {
public:
    enum ButtonTag { kBackTag = 0, kStartTag = 2 };
    static constexpr float kSlideSeconds = 0.2f;  // the bar rising into place
    static constexpr float kButtonDelay = 0.15f;  // before the buttons slide in
    static constexpr float kButtonSlideSeconds = 0.2f;
    static constexpr float kOpenTouchDelay = 0.15f;  // after the bar has arrived
    static constexpr float kFlashInterval = 3;       // the start button's particle flash
    static constexpr float kSweepSeconds = 0.3f;     // one light sweep
    static constexpr float kSweepPause = 7.5f;       // plus 0 to 1.45 s between sweeps

    // Autoreleased; null when set-up fails.
    static BottomLayer* create();

    // The owner of both buttons; call before reset. Not retained: the owner holds the bar.
    void setTarget(engine::Ref* owner, engine::SEL_MenuHandler callback);
    // (Re)builds the bar from scratch, slide-in included; `priority` is its menu's touch
    // priority.
    void reset(int priority);

    void playButton();
    void playChujiParticle(float dt);
    void openTouch(engine::Node* node);

    // The menu holding the two buttons (a child), or null before the first reset.
    engine::Menu* getMenu() const { return m_menu; }

private:
    engine::Ref* m_owner = nullptr;  // not owned
    engine::SEL_MenuHandler m_callback = nullptr;
    engine::Menu* m_menu = nullptr;  // child
};
