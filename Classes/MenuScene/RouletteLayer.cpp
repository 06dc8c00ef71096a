/*
 * Builds the roulette overlay from a picture and two text items on the shared side screen, and
 * closes it from the menu callback.
 */
#include "Classes/MenuScene/RouletteLayer.h"

#include "Classes/CreateFunctions.h"
#include "Classes/GameConstants.h"
#include "engine/scene/Node.h"

RouletteLayer* RouletteLayer::create() {
    return engine::createWithInit<RouletteLayer>();
}

bool RouletteLayer::init() {
    if (!initWithTag(kRouletteLayerTag)) return false;
    CREATE_SP(this, "game/icon.png", {270, 480}, 1.0f);
    // List order sets the tags, so the texts must follow ItemTag: "关闭" comes second and gets 1,
    // kCloseTag.
    addTextMenu({270, 380}, {"再抽一次", "关闭"});
    return true;
}

void RouletteLayer::menuCallBack(engine::Ref* sender) {
    auto* item = dynamic_cast<engine::Node*>(sender);
    if (item && item->getTag() == kCloseTag) close();
}
