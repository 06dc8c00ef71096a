#pragma once

#include "engine/core/Geometry.h"
#include "engine/scene/Node.h"

// A scripted finger for unattended battles (previews, benchmarks, soak runs): it puts one
// finger down through the engine's touch dispatcher once the plane is on station and
// sweeps it left and right across the screen, with a slow vertical weave, for as long as
// it runs. The battle sees ordinary touches, so steering goes through the real touch
// handling; frame for frame the finger moves the same way on every run.
class BattleAutopilot : public engine::Node {
public:
    static constexpr int kFingerId = 77;
    // Seconds after which the finger goes down (the plane's fly-in is over by then).
    static constexpr float kStartDelay = 2.0f;

    // Prefer create(); construction alone leaves the object uninitialised.
    BattleAutopilot() = default;
    // Autoreleased. Add it to the running scene to start it.
    static BattleAutopilot* create();
    bool init() override;
    void onEnter() override;
    void onExit() override;
    void update(float dt) override;

    // The finger's position at `t` seconds after it went down.
    static engine::Point fingerAt(float t);

private:
    float m_clock = 0;
    bool m_down = false;
};
