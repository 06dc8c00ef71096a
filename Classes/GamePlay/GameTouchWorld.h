#pragma once

#include "Classes/GamePlay/GameCollisionWorld.h"

// The collision world that the player steers the plane in. It takes touches for the
// whole screen, one finger at a time, ahead of the menus and without swallowing them, so
// buttons over the battle still work.
class GameTouchWorld : public GameCollisionWorld {
public:
    // Prefer create(); construction alone leaves the object uninitialised.
    GameTouchWorld() = default;
    static constexpr int kTouchPriority = -1001;

    static GameTouchWorld* create();
    bool init() override;
};
