#pragma once

#include "engine/core/Callbacks.h"
#include "engine/scene/Node.h"

namespace engine {
class Menu;
class MenuItemSprite;
class ProgressTimer;
class Sprite;
}  // namespace engine

// A button with a cool-down: a press starts a radial sweep over the button (the bomb's
// cool-down lasts the `fengbao` upgrade level + 6 seconds) during which it cannot be
// pressed again, then calls its target with the button. Disabling it freezes a running
// cool-down.
class SkillButton : public engine::Node {
public:
    // Autoreleased; null (logged) when a picture name is null or a picture is missing.
    static SkillButton* createSkillButton(float cdTime, const char* stencilFile,
                                          const char* normalFile, const char* pressedFile);
    using engine::Node::init;  // the plain form stays reachable
    bool init(float cdTime, const char* stencilFile, const char* normalFile,
              const char* pressedFile);

    // `callback` is called with the button (tagged 1) after a press has started the
    // cool-down.
    void setTarget(engine::Ref* target, engine::SEL_MenuHandler callback);
    void setEnable(bool enable);
    bool isEnable() const { return m_enable; }
    // A cool-down of `seconds` without a press (the battle's first seconds).
    void setInitCD(float seconds);

    void skillClickCallBack(engine::Ref* sender);
    // Ends the cool-down at once: the button can be pressed again.
    void skillCoolDownCallBack();

    engine::MenuItemSprite* getMenuItem() const { return m_menuItem; }
    engine::Sprite* getStencil() const { return m_stencil; }
    engine::ProgressTimer* getProgressTimer() const { return m_progressTimer; }
    float getCDTime() const { return m_cdTime; }

private:
    // Runs the sweep to 100 % over `seconds`, then ends the cool-down.
    void runCoolDown(float seconds);

    engine::MenuItemSprite* m_menuItem = nullptr;      // child of m_menu
    engine::Menu* m_menu = nullptr;                    // child
    engine::Sprite* m_stencil = nullptr;               // child
    engine::ProgressTimer* m_progressTimer = nullptr;  // child
    float m_cdTime = 1.0f;
    engine::Ref* m_target = nullptr;  // not owned
    engine::SEL_MenuHandler m_callback = nullptr;
    bool m_enable = true;
};
