#pragma once

#include <cstdint>
#include <memory>

#include "dev/AutopilotPlanner.h"
#include "engine/core/Geometry.h"
#include "engine/scene/Node.h"

class MainGameLayer;

// A scripted finger for unattended battles (previews, benchmarks, headless runs): once the
// battle has started (the loading screen is gone and the plane is in) and the plane is on
// station, it puts one finger down through the engine's touch dispatcher and flies the
// plane. The sweeping pilot swings the finger left and right across the screen, with a
// slow vertical weave, whatever happens; the casual and skilled pilots drag the plane
// where AutopilotPlanner decides (under its target, around the bullets, onto pickups) and
// tap the HUD's bomb button when it is cornered. While a dialogue is up it
// lifts the finger and taps the dialogue on (inside the spot the dialogue points at, when
// it points at one); when the revive offer is up it taps "accept". It leaves the pause
// menu and the result screen alone.
//
// The battle sees ordinary touches, so steering goes through the real touch handling;
// frame for frame, counted from the battle's start, the finger moves the same way on
// every run. The touches go through the dispatcher's queue, as the window's do (they
// arrive at the next frame's start), so a recording of the run holds them as input and a
// replay needs no autopilot.
class BattleAutopilot : public engine::Node {
public:
    static constexpr int kFingerId = 77;
    static constexpr int kBombFingerId = 78;
    // Seconds after the battle's start at which the finger first goes down (the plane's
    // fly-in is over by then).
    static constexpr float kStartDelay = 2.0f;
    // Seconds between two taps on a dialogue, and before "accept" on the revive offer.
    static constexpr float kTapInterval = 0.5f;
    static constexpr float kReviveDelay = 1.0f;

    // Prefer create(); construction alone leaves the object uninitialised.
    BattleAutopilot() = default;
    // Autoreleased. Add it to the running scene to start it; it flies the battle alive
    // now (MainGameLayer::g_CurrMainGameLayer).
    static BattleAutopilot* create();
    // A pilot of `skill`; `seed` seeds its own random stream (the casual pilot's aim).
    static BattleAutopilot* create(AutopilotSkill skill, std::uint64_t seed);
    bool init() override;
    bool init(AutopilotSkill skill, std::uint64_t seed);
    void onEnter() override;
    void onExit() override;
    void update(float dt) override;

    // The finger's position at `t` seconds after it went down.
    static engine::Point fingerAt(float t);

private:
    void lift();
    void tap(const engine::Point& at, int finger);
    // Where to tap the dialogue or the revive offer on screen now, if one is up.
    bool dialogueTap(MainGameLayer* battle, engine::Point& at) const;
    bool reviveTap(MainGameLayer* battle, engine::Point& at) const;
    void sweep(float dt);
    void pilot(MainGameLayer* battle, float dt);
    bool bombButton(MainGameLayer* battle, engine::Point& at) const;

    AutopilotSkill m_skill = AutopilotSkill::Sweep;
    std::uint64_t m_seed = 0;
    std::unique_ptr<AutopilotPlanner> m_planner;  // the casual and skilled pilots
    AutopilotSituation m_seen;  // what the pilot saw last (storage kept from frame to frame)
    engine::Point m_finger;     // where the finger is while it is down

    float m_started = -1;  // seconds since the battle started, -1 before
    float m_clock = 0;     // seconds since the finger went down
    float m_waited = 0;    // seconds an overlay has waited for its next tap
    bool m_down = false;
};
