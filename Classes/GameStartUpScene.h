#pragma once

#include "Classes/CustomUI/KeyPadCCLayer.h"

namespace engine {
class Scene;
}

// The first scene: the background picture while the saved player state loads on the
// first tick, then the main menu (after the daily confirmation panel when the login check
// asks for it). The back key ends the program.
class GameStartUpScene : public KeyPadCCLayer {
public:
    // Autoreleased scene holding a new start-up layer.
    static engine::Scene* scene();
    // Autoreleased; null when set-up fails.
    static GameStartUpScene* create();
    bool init() override;

    // Loads the save data and updates the login streak (it plays no video), then moves on
    // or shows the daily confirmation panel, whose button moves on.
    void playIntroVideo();
    // Replaces the scene with the main menu.
    void nextScene();
    void keyBackClicked() override;

    // Ends the program: the last usage events, the director, and on hosts other than
    // Android the process (exit status 0); an Android activity finishes on its own.
    static void endGame();
};
