#pragma once

namespace engine {
class Scene;
}

namespace host {

// A battle without the menus, for looking at the game's fights: gate `gate` (1 to 6) in
// mission mode, its waves and its boss, against a plane steered by the scripted finger
// of BattleAutopilot. The player has a large stock of shields, so hits turn the enemy's
// bullets into coins instead of ending the run. The catalogue is read from the usual
// search paths of the asset folder.
// Returns null, with a message on stderr, for a gate outside 1 to 6 or a missing map.
engine::Scene* makeBattlePreviewScene(int gate);

}  // namespace host
