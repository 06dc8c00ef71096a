/*
 * Shows a text menu with a single item on a layer set up with kMissionLayerTag; menuCallBack
 * closes it only for a sender tagged kCloseTag.
 */
#include "Classes/MenuScene/MissionLayer.h"

#include "Classes/GameConstants.h"
#include "engine/scene/Node.h"

MissionLayer* MissionLayer::create() {
    return engine::createWithInit<MissionLayer>();
}

bool MissionLayer::init() {
    if (!initWithTag(kMissionLayerTag)) return false;
    addTextMenu({270, 480}, {"关闭"});
    return true;
}

void MissionLayer::menuCallBack(engine::Ref* sender) {
    auto* item = dynamic_cast<engine::Node*>(sender);
    if (item && item->getTag() == kCloseTag) close();
}
