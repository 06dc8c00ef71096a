/*
 * Passes desktop pause and bomb presses to the battle on screen and tells whether its plane can be
 * steered. Each call looks the layer up afresh through battle() and stores no pointer, so a null
 * there gives false.
 */
#include "host/BattleControls.h"

#include "Classes/GamePlay/MainGameLayer.h"
#include "Classes/GamePlay/SkillButton.h"
#include "Classes/GamePlay/UserOperationLayer.h"
#include "engine/director/Director.h"
#include "engine/scene/Scene.h"
#include "engine/ui/MenuItemSprite.h"
#include "host/InputTape.h"

namespace host {

MainGameLayer* BattleControls::battle() {
    MainGameLayer* layer = MainGameLayer::g_CurrMainGameLayer;
    if (!layer || !layer->isRunning()) return nullptr;
    // The current layer may belong to a scene other than the running one, so its topmost parent
    // decides.
    const engine::Node* root = layer;
    while (root->getParent()) root = root->getParent();
    return root == engine::Director::shared().getRunningScene() ? layer : nullptr;
}

bool BattleControls::canSteer() {
    MainGameLayer* layer = battle();
    return layer && !layer->getIsGamePause() && layer->getPlaySpriteUnit();
}

bool BattleControls::pause() {
    // Noted before the lookup, so a press that finds no battle is noted too.
    InputTape::notePause();
    MainGameLayer* layer = battle();
    if (!layer) return false;
    layer->pressPause();
    return true;
}

bool BattleControls::bomb() {
    InputTape::noteBomb();
    MainGameLayer* layer = battle();
    UserOperationLayer* hud = layer ? layer->getUserOperationLayer() : nullptr;
    SkillButton* button = hud ? hud->getBombButton() : nullptr;
    if (!button) return false;
    // Only a button a finger could press: shown, and out of its cool-down.
    for (const engine::Node* n = button->getMenuItem(); n; n = n->getParent()) {
        if (!n->isVisible()) return false;
    }
    // activate() returns nothing, so true means the press was passed on, not that a bomb went off.
    button->getMenuItem()->activate();
    return true;
}

}  // namespace host
