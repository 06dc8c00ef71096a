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
    // Pauses the running battle (its pause button's operation); false outside a battle.
    static bool pause();
    // Presses the HUD's bomb button, as a tap would (nothing during its cool-down); false
    // when no bomb button is shown.
    static bool bomb();
};

}  // namespace host
