#pragma once

#include <string>

#include "Classes/Synthesize.h"
#include "engine/scene/Layer.h"

namespace engine {
class Sprite;
}

// The battle's endless backdrop: two back tiles and two front tiles slide down the
// screen, the front pair half again as fast as the back pair, each pair leapfrogging so
// the picture never ends. The speed is the shared battle speed of the player state
// (MoveBaseSpeed × MoveSpeedFactor, truncated to whole units per tick). Decoration
// emitters listed in the level data ride on the first back tile.
//
// The tracked positions are applied at the start of a tick, so what is shown lags the
// computed positions by one tick. The front tiles are drawn one unit above their tracked
// positions, without their transparent seam row.
class GameBG : public engine::Layer {
    ZX_SYNTHESIZE(engine::Sprite*, BG0)
    ZX_SYNTHESIZE(engine::Sprite*, BG1)
    ZX_SYNTHESIZE(engine::Sprite*, BgFront0)
    ZX_SYNTHESIZE(engine::Sprite*, BgFront1)
    ZX_SYNTHESIZE(float, BGPositionY0)
    ZX_SYNTHESIZE(float, BGPositionY1)
    ZX_SYNTHESIZE(float, BGFrontPositionY0)
    ZX_SYNTHESIZE(float, BGFrontPositionY1)

public:
    // A tile that has slid this far below the screen jumps back above the other one.
    static constexpr float kWrapLimit = -959;
    static constexpr double kWrapJump = 1918;

    // Autoreleased; null when set-up fails. Sets MoveSpeedFactor to 1.0 and starts the
    // scroll tick; no picture is shown until setBGIndex.
    static GameBG* create();
    bool init() override;

    // (Re)builds the tiles and decorations of picture set `index` (0 means set 1).
    void setBGIndex(int index);
    // The picture set shown (1 or more), or 0 before setBGIndex.
    int getBGIndex() const { return m_bgIndex; }

    // One scroll tick.
    void updatePosition(float dt);
    // Adds the decoration emitters listed under `key` in the level data to `parent`.
    void addParticle(const std::string& key, engine::Sprite* parent);

private:
    int m_bgIndex = 0;
};
