#pragma once

namespace engine {
class Scene;
}

namespace host {

// A battle without the menus, for looking at the game's fights: the battle of --battle
// (host/BattleScene.h) for gate `gate` (1 to 6) in mission mode, flown by the scripted
// finger of BattleAutopilot. The player has a large stock of shields, so hits turn the
// enemy's bullets into coins instead of ending the run.
// Returns null, with a message on stderr, for a gate outside 1 to 6.
engine::Scene* makeBattlePreviewScene(int gate);

}  // namespace host
