/*
 * Turns a gate number into an autopiloted battle with a large shield stock, leaving the other
 * settings at their defaults; gate 0, the tutorial, is refused here.
 */
#include "host/BattlePreviewScene.h"

#include <cstdio>

#include "host/BattleScene.h"

namespace host {

namespace {

constexpr int kPreviewShields = 999;

}  // namespace

engine::Scene* makeBattlePreviewScene(int gate) {
    if (gate < 1 || gate > 6) {
        std::fprintf(stderr, "zephyrix: --battle-preview takes a gate from 1 to 6, not %d\n", gate);
        return nullptr;
    }
    BattleSetup setup;
    setup.gate = gate;
    setup.autopilot = true;
    setup.shields = kPreviewShields;
    return makeBattleScene(setup);
}

}  // namespace host
