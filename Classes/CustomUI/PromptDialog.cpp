/*
 * Builds a modal question with two answers and reports the one chosen. Panel, buttons and text are
 * laid out as fractions of the panel's size, so another frame picture moves them along. Callers
 * set the message and the targets after create. Both buttons and the back key end in closeAndCall,
 * which takes the dialog down before telling the target.
 */
#include "Classes/CustomUI/PromptDialog.h"

#include "Classes/CreateFunctions.h"
#include "Classes/GameConstants.h"
#include "engine/scene/LayerColor.h"
#include "engine/scene/Sprite.h"
#include "engine/text/LabelTTF.h"
#include "engine/ui/Menu.h"
#include "engine/ui/MenuItemSprite.h"

namespace {
// Asks whether to give up the current game; setContent replaces it for other questions.
constexpr const char* kDefaultText = "确认放弃本场游戏?";
constexpr float kFontSize = 36;
}  // namespace

PromptDialog* PromptDialog::create() {
    return engine::createWithInit<PromptDialog>();
}

bool PromptDialog::init() {
    if (!KeyPadCCLayer::init()) return false;
    setTouchMode(true);
    setTouchPriority(kTouchPriority);
    setTouchEnabled(true);
    setZOrder(kZOrder);
    setTag(kZOrder);

    engine::LayerColor* dim =
        engine::LayerColor::create({1, 1, 1, 128}, kDesignWidth, kDesignHeight);
    dim->setPosition({0, 0});
    addChild(dim);
    engine::Sprite* panel = CREATE_SP(dim, "pause/bg.png", {270, 480}, 1.0f);
    if (!panel) {
        // Without its frame the dialog still works: the buttons and text sit on a bare panel.
        panel = engine::Sprite::create();
        panel->setContentSize({400, 300});
        panel->setPosition({270, 480});
        dim->addChild(panel);
    }
    // Read after the fallback, so both kinds of panel share the layout. On the bare 400 x 300
    // panel the confirm button sits at (100, 75), the cancel button at (300, 75) and the text is
    // centred at (200, 195).
    const float w = panel->getContentSize().width, h = panel->getContentSize().height;

    m_menu = engine::Menu::create();
    m_menu->setPosition({0, 0});
    // One step more urgent than the dialog itself, which claims every touch; otherwise the buttons
    // would never be reached.
    m_menu->setTouchPriority(getTouchPriority() - 1);
    panel->addChild(m_menu);
    const auto handler = engine::menu_selector(&PromptDialog::menuCallBack);
    // A missing picture costs only its own button; the back key still cancels.
    if (auto* ok = CREATE_MISP("pause/confirm.png", "pause/confirm_press.png",
                               {0.25f * w, 0.25f * h}, this, handler, kConfirmTag)) {
        m_menu->addChild(ok);
    }
    if (auto* cancel = CREATE_MISP("pause/cancel.png", "pause/cancel_press.png",
                                   {0.75f * w, 0.25f * h}, this, handler, kCancelTag)) {
        m_menu->addChild(cancel);
    }

    engine::LabelTTF* text = engine::LabelTTF::create(
        kDefaultText, "Helvetica-Bold", kFontSize, {0.8f * w, 0.55f * h},
        engine::TextAlignment::Left, engine::VerticalTextAlignment::Center);
    text->setPosition({0.5f * w, 0.65f * h});
    text->setColor({255, 255, 255});
    panel->addChild(text);
    setText(text);
    return true;
}

void PromptDialog::setContent(const char* text, int fontSize) {
    if (!m_Text) return;
    m_Text->setString(text ? text : "");
    m_Text->setFontSize(static_cast<float>(fontSize));
}

void PromptDialog::setConfirmTarget(engine::Ref* target, engine::SEL_CallFunc callback) {
    setTargetOK(target);
    setCallBackOK(callback);
}

void PromptDialog::setCancleTarget(engine::Ref* target, engine::SEL_CallFunc callback) {
    setTargetCancle(target);
    setCallBackCancle(callback);
}

void PromptDialog::menuCallBack(engine::Ref* sender) {
    auto* node = dynamic_cast<engine::Node*>(sender);
    // Anything but the confirm tag counts as cancel, including a sender that is not a node.
    if (node && node->getTag() == kConfirmTag) {
        closeAndCall(getTargetOK(), getCallBackOK());
    } else {
        closeAndCall(getTargetCancle(), getCallBackCancle());
    }
}

void PromptDialog::keyBackClicked() {
    closeAndCall(getTargetCancle(), getCallBackCancle());
}

void PromptDialog::closeAndCall(engine::Ref* target, engine::SEL_CallFunc callback) {
    // Target and callback arrive as copies, so no member is read once the dialog may be deleted.
    // In a running scene the removal also triggers onExit, which hands the back key on before the
    // callback runs.
    removeFromParentAndCleanup(true);
    if (target && callback) (target->*callback)();
}
