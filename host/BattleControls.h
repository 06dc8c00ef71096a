#pragma once

class MainGameLayer;

namespace host {

// The running battle as desktop input reaches it: through the battle layer's own
// operations, as its buttons and the phone's back key do.
class BattleControls {
public:
    // The battle layer of the running scene, or null outside a battle.
    static MainGameLayer* battle();
    // A battle is running, not paused, with a plane to steer.
    static bool canSteer();
    // Pauses the running battle; false outside a battle.
    static bool pause();
    // Presses the battle's bomb button; false outside a battle.
    static bool bomb();
};

}  // namespace host
