/*
 * Shows the revive offer over a battle and passes the player's answer to the parent battle layer.
 * Neither answer is carried out here: each schedules a method of the battle layer, which then
 * revives the plane or ends the mission. Without such a parent, accepting does nothing and closing
 * just removes the offer.
 */
#include "Classes/GamePlay/ReviceLayer.h"

#include "Classes/CreateFunctions.h"
#include "Classes/GameConstants.h"
#include "Classes/GamePlay/MainGameLayer.h"
#include "Classes/GamePlay/OverlayParts.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/Menu.h"
#include "engine/ui/MenuItemSprite.h"

ReviceLayer* ReviceLayer::create() {
    return engine::createWithInit<ReviceLayer>();
}

bool ReviceLayer::init() {
    if (!AutoMaskLayer::init()) return false;
    autoMask();
    addDimming(this);
    engine::Sprite* offer =
        addPictureOrBlank(this, "game/revive.png", {kDesignWidth / 2, kDesignHeight / 2});
    const engine::Size size = offer->getContentSize();
    m_menu = addOverlayMenu(offer, this);
    if (auto* accept = CREATE_MISP("game/get.png", "game/get_press.png",
                                   {0.5f * size.width, 0.2f * size.height}, this,
                                   engine::menu_selector(&ReviceLayer::acceptRevive), kAcceptTag)) {
        m_menu->addChild(accept);
    }
    if (auto* close = CREATE_MISP("game/close.png", "game/close_press.png",
                                  {0.884f * size.width, 0.85f * size.height}, this,
                                  engine::menu_selector(&ReviceLayer::closeCallBack), kCloseTag)) {
        m_menu->addChild(close);
    }
    // The same tag as the result screen uses, so code that searches by it can meet either layer.
    setTag(kReviveTag);
    return true;
}

void ReviceLayer::acceptRevive(engine::Ref*) {
    // The battle layer removes this offer itself, on the next frame, outside this
    // handler.
    if (auto* battle = dynamic_cast<MainGameLayer*>(getParent())) {
        battle->scheduleOnce(engine::schedule_selector(&MainGameLayer::onReviveAccepted), 0);
    }
}

void ReviceLayer::keyBackClicked() {
    if (auto* battle = dynamic_cast<MainGameLayer*>(getParent())) {
        // The timer belongs to the battle layer, because this layer is removed with clean-up just
        // below and a timer of its own would go with it.
        battle->scheduleOnce(engine::schedule_selector(&MainGameLayer::missionFailed), kFailDelay);
    }
    // Kept last, since the removal may free this layer.
    removeFromParentAndCleanup(true);
}

void ReviceLayer::closeCallBack(engine::Ref*) {
    keyBackClicked();
}
