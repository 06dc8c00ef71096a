#pragma once

#include "Classes/CustomUI/KeyPadCCLayer.h"

namespace engine {
class Scene;
}

// Stands in for the main menu until it is built: the background picture and the game's
// name. The back key ends the program, as on the start-up scene.
class MenuPlaceholderLayer : public KeyPadCCLayer {
public:
    // Autoreleased scene holding a new placeholder layer.
    static engine::Scene* scene();
    static MenuPlaceholderLayer* create();
    bool init() override;
    void keyBackClicked() override;
};
