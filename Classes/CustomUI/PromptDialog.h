#pragma once

#include "Classes/CustomUI/KeyPadCCLayer.h"
#include "Classes/Synthesize.h"
#include "engine/core/Callbacks.h"

namespace engine {
class LabelTTF;
class Menu;
}  // namespace engine

// The yes/no confirmation box: a dimmed screen with a framed panel, a message, a confirm
// and a cancel button. It sits above everything (z-order 99999, touch priority -9999),
// swallows every touch and holds the back key while shown; the back key counts as cancel.
// Either button removes the dialog first, then calls its target, if one was set. Targets
// are not owned.
class PromptDialog : public KeyPadCCLayer {
    ZX_SYNTHESIZE(engine::Ref*, TargetOK)
    ZX_SYNTHESIZE(engine::SEL_CallFunc, CallBackOK)
    ZX_SYNTHESIZE(engine::Ref*, TargetCancle)
    ZX_SYNTHESIZE(engine::SEL_CallFunc, CallBackCancle)
    ZX_SYNTHESIZE(engine::LabelTTF*, Text)

public:
    enum ButtonTag { kConfirmTag = 0, kCancelTag = 1 };
    static constexpr int kZOrder = 99999;
    static constexpr int kTouchPriority = -9999;

    // Autoreleased; null when set-up fails.
    static PromptDialog* create();
    bool init() override;

    // Replaces the message and its font size.
    void setContent(const char* text, int fontSize);
    void setConfirmTarget(engine::Ref* target, engine::SEL_CallFunc callback);
    void setCancleTarget(engine::Ref* target, engine::SEL_CallFunc callback);

    // The buttons' handler, told apart by tag.
    void menuCallBack(engine::Ref* sender);
    void keyBackClicked() override;
    bool ccTouchBegan(engine::Touch* touch) override { return true; }

    engine::Menu* getMenu() const { return m_menu; }

private:
    // Removes the dialog, then calls the callback (the dialog may be gone by then).
    void closeAndCall(engine::Ref* target, engine::SEL_CallFunc callback);

    engine::Menu* m_menu = nullptr;  // child of the panel
};
