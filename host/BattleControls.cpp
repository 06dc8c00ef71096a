#include "host/BattleControls.h"

#include "Classes/GamePlay/MainGameLayer.h"
#include "engine/director/Director.h"
#include "engine/input/KeypadDispatcher.h"
#include "engine/scene/Scene.h"

namespace host {

MainGameLayer* BattleControls::battle() {
    MainGameLayer* layer = MainGameLayer::g_CurrMainGameLayer;
    if (!layer || !layer->isRunning()) return nullptr;
    const engine::Node* root = layer;
    while (root->getParent()) root = root->getParent();
    return root == engine::Director::shared().getRunningScene() ? layer : nullptr;
}

bool BattleControls::canSteer() {
    MainGameLayer* layer = battle();
    return layer && !layer->getIsGamePause() && layer->getPlaySpriteUnit();
}

bool BattleControls::pause() {
    if (!battle()) return false;
    // The battle's back-key handler is its pause.
    engine::KeypadDispatcher::shared().queue(engine::KeypadDispatcher::Key::Back);
    return true;
}

bool BattleControls::bomb() {
    return battle() != nullptr;
}

}  // namespace host
