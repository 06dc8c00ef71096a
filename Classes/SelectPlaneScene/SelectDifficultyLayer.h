#pragma once

#include "Classes/CustomUI/AutoMaskLayer.h"

namespace engine {
class Node;
class Ref;
}  // namespace engine
class SelectGateLayerNew;

// Boss mode's small dialog over the level select: normal, hard or hell. A choice stores
// the boss difficulty (1 to 3), closes the level select and starts the battle of its front
// gate. A tap beside the panel or the back key closes only the dialog.
class SelectDifficultyLayer : public AutoMaskLayer {
public:
    enum ItemTag { kNormalTag = 0, kHardTag = 1, kHellTag = 2 };

    // Autoreleased; null when set-up fails. Add it as a child of the level select.
    static SelectDifficultyLayer* create();
    bool init() override;

    // Stores the difficulty of the button (its tag + 1) and starts the battle.
    void start(engine::Ref* sender);
    void startGame();
    void keyBackClicked() override;
    bool ccTouchBegan(engine::Touch* touch) override;

    engine::Node* getPanel() const { return m_panel; }

private:
    engine::Node* m_panel = nullptr;  // child
};
