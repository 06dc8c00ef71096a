#pragma once

#include <string>
#include <vector>

#include "Classes/GamePlay/MainGameLayer.h"
#include "tests/support/SceneTest.h"

class SpriteHero;

// A running scene with a battle layer in it, over the game's real catalogue (assets/),
// an empty key-value store in a temporary directory and player state at its defaults
// (mission mode, gate 1, no shields, no bombs, upgrade levels 0).
class Battle2Test : public engine::testing::SceneTest {
protected:
    void SetUp() override;
    void TearDown() override;

    // The plane of hero 1000 at `pos`, registered and steered by the battle layer, with
    // its weapons not started unless `fire`.
    SpriteHero* addHero(engine::Point pos, bool fire = false);
    // Seconds of simulation at 60 frames per second.
    void run(float seconds);
    // Registered units of `group`.
    std::size_t units(int group) const;

    MainGameLayer* m_layer = nullptr;

private:
    std::vector<std::string> m_savedSearchPaths;
    std::string m_savedWritablePath;
};
