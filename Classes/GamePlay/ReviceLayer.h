#pragma once

#include "Classes/CustomUI/AutoMaskLayer.h"

namespace engine {
class Menu;
}

// The offer shown after the plane's death: accept to revive and go on with the battle,
// or close it to lose the battle 1.5 s later. There is no limit to the revives.
//
// The back key does not decline: during a battle it stays with the battle layer.
class ReviceLayer : public AutoMaskLayer {
public:
    enum ButtonTag { kAcceptTag = 1, kCloseTag = 2 };
    static constexpr float kFailDelay = 1.5f;

    // Autoreleased; null when set-up fails. The parent is expected to be the battle layer.
    static ReviceLayer* create();
    bool init() override;

    // The accept button: the battle layer takes the revive on the next frame.
    void acceptRevive(engine::Ref* sender);
    // The close button: the battle is lost 1.5 s later; the offer goes.
    void keyBackClicked() override;
    void closeCallBack(engine::Ref* sender);

    engine::Menu* getMenu() const { return m_menu; }

private:
    engine::Menu* m_menu = nullptr;
};
