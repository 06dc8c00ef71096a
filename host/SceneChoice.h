#pragma once

#include "host/Options.h"

namespace engine {
class Scene;
}

namespace host {

// What a run shows: the game as a phone starts it, or the developer scene a flag asks for.
// A new developer scene is a flag in Options and one branch in startChosenScene (or in
// prepareScene, when bad content should end the run before any window opens).
class SceneChoice {
public:
    SceneChoice() = default;
    ~SceneChoice();
    SceneChoice(const SceneChoice&) = delete;
    SceneChoice& operator=(const SceneChoice&) = delete;

    // Builds the scenes that must be checked before a window opens; false (with a message
    // on stderr) when their content cannot be loaded.
    bool prepare(const Options& options);
    // Runs the chosen scene in the director, or starts the game; false (with a message on
    // stderr) when the scene cannot be built.
    bool start(const Options& options);

private:
    engine::Scene* m_prepared = nullptr;  // retained until start
};

}  // namespace host
