#pragma once

#include <initializer_list>

#include "Classes/CustomUI/KeyPadCCLayer.h"

namespace engine {
class Menu;
}

// A dimmed full-screen overlay of the main menu that swallows every touch and can only
// be closed: by its "关闭" item or by the back key. The mission board and the roulette
// are built on it.
class SideScreenLayer : public KeyPadCCLayer {
public:
    static constexpr float kFontSize = 30;

    // Touch priority −9999, z-order and tag `tag`, the dimmed screen.
    bool initWithTag(int tag);
    bool ccTouchBegan(engine::Touch* touch) override { return true; }
    void keyBackClicked() override;
    // Removes the screen with clean-up.
    void close();

protected:
    // A vertical menu of text items at `position` (10 units apart), tagged 0, 1, ... in
    // order; every item calls `menuCallBack`. Its touch priority is one below the screen's.
    engine::Menu* addTextMenu(const engine::Point& position,
                              std::initializer_list<const char*> texts);
    virtual void menuCallBack(engine::Ref* sender) = 0;
};
