#pragma once

#include <cstdint>

#include "dev/AutopilotPlanner.h"

namespace engine {
class Scene;
}

namespace host {

// What a battle started from the command line plays.
struct BattleSetup {
    int gate = 1;        // 1 to 6, or 0 for the tutorial
    int mode = 0;        // 0 mission mode, 1 boss mode
    int difficulty = 0;  // boss mode only
    int plane = -1;      // 0 to 3; -1 keeps the saved choice
    bool autopilot = false;
    AutopilotSkill autopilotSkill = AutopilotSkill::Sweep;
    std::uint64_t seed = 0;  // seeds the pilot's own random stream
    int upgrades = -1;       // 0 to 5: every upgrade attribute at that level in the save
    int shields = -1;        // replaces the stock when not -1
    // Headless: the result screen closes by itself after a moment, so the run ends.
    bool headless = false;
};

// The real battle scene, alone on the director's stack, so the program ends when the
// battle is left: the loading screen, the intro, the waves, the HUD and the result. It
// plays over the saved player state of the writable directory (a mission gate skips the
// first-run tutorial; gate 0 is the tutorial), steered by the mouse or by the scripted
// finger. When the result is decided it prints one line to stdout, and so does every battle
// "restart" on the result screen starts after it (watched and flown like the first):
//
//   RESULT gate=G mode=mission|boss won=0|1 stars=N score=N coins=N kills=N revives=N
//          hits=N picked=N appeared=N configured=N frames=N state=HEX
//
// `hits` counts the hits the plane took (shields included), `picked` the coins collected
// in flight (the result's `coins` are paid on top), `appeared` the enemies that entered
// and `configured` those the level names. `frames` counts the battle's frames
// from its start (the end of the loading screen) to the result, and `state` is a hash of
// the battle at that moment (score, coins, stocks, and the position and life of every
// unit), so two runs with one seed compare by that line.
// The frame statistics (--stats) start again with the battle's first frame, so a battle's
// STATS line leaves out the loading screen and repeats from run to run. Its settled
// figures count only the frames, after the battle's first 300, in which the battle ran
// from start to end: not paused (pause menu, dialogue, revive offer, the countdowns),
// not over (the result screen), and not the frame an overlay opens or closes in. The
// frames so left out are its `unsteady_frames`; peaks and means cover every frame.
// Returns null, with a message on stderr, when the battle cannot be built.
engine::Scene* makeBattleScene(const BattleSetup& setup);

}  // namespace host
