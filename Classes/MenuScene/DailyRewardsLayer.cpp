/*
 * Builds a modal panel with one button and passes the tap on to a stored target. init clears the
 * target and the callback, so setConfirmTarget has effect only when it is called after create. A
 * tap on the button reaches menuCallBack, which ignores senders without kClaimTag.
 */
#include "Classes/MenuScene/DailyRewardsLayer.h"

#include "Classes/GameConstants.h"
#include "engine/scene/LayerColor.h"
#include "engine/text/LabelTTF.h"
#include "engine/ui/Menu.h"
#include "engine/ui/MenuItemLabel.h"

DailyRewardsLayer* DailyRewardsLayer::create() {
    return engine::createWithInit<DailyRewardsLayer>();
}

bool DailyRewardsLayer::init() {
    if (!KeyPadCCLayer::init()) return false;
    setTargetOK(nullptr);
    setCallBackOK(nullptr);
    setTouchMode(true);
    setTouchPriority(kModalTouchPriority);
    setTouchEnabled(true);
    setZOrder(kDailyRewardsTag);
    setTag(kDailyRewardsTag);

    engine::LayerColor* panel = engine::LayerColor::create({1, 1, 1, 128}, 440, 660);
    panel->setPosition({0, 0});
    addChild(panel);

    engine::MenuItemLabel* claim =
        engine::MenuItemLabel::create(engine::LabelTTF::create("领取", "", 30), this,
                                      engine::menu_selector(&DailyRewardsLayer::menuCallBack));
    claim->setTag(kClaimTag);
    engine::Menu* menu = engine::Menu::createWithItem(claim);
    menu->setPosition({270, 480});
    menu->alignItemsVerticallyWithPadding(10);
    // The panel's own ccTouchBegan claims every touch, so the menu takes a priority one lower to
    // be asked first.
    menu->setTouchPriority(kModalTouchPriority - 1);
    addChild(menu);
    return true;
}

void DailyRewardsLayer::setConfirmTarget(engine::Ref* target, engine::SEL_CallFunc callback) {
    setTargetOK(target);
    setCallBackOK(callback);
}

void DailyRewardsLayer::menuCallBack(engine::Ref* sender) {
    auto* item = dynamic_cast<engine::Node*>(sender);
    if (!item || item->getTag() != kClaimTag) return;
    // Target and callback are copied to locals because the removal can destroy this layer, and its
    // fields with it, before the call is made.
    engine::Ref* target = getTargetOK();
    engine::SEL_CallFunc callback = getCallBackOK();
    // The target may replace the scene, so the panel goes first.
    removeFromParentAndCleanup(true);
    if (target && callback) (target->*callback)();
}
