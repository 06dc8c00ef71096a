#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Geometry.h"

// How the autopilot flies: the old sweeping finger, or a pilot that aims, dodges and
// collects, casually (late reactions, loose aim, a short look ahead) or skilfully.
enum class AutopilotSkill { Sweep, Casual, Skilled };

// "sweep", "casual" or "skilled"; false (leaving `out`) for anything else.
bool autopilotSkillFromName(const std::string& name, AutopilotSkill& out);
const char* autopilotSkillName(AutopilotSkill skill);

// What the pilot sees of the battle in one frame, in world (design) units.
struct AutopilotSituation {
    struct Bullet {
        engine::Point position;
        engine::Point velocity;  // units/s
        float radius = 0;
    };
    struct Body {
        engine::Point position;
        float radius = 0;
        bool boss = false;
    };
    engine::Point plane;
    float planeRadius = 0;
    std::vector<Bullet> bullets;  // enemy bullets only
    std::vector<Body> enemies;
    std::vector<engine::Point> pickups;
    bool bombReady = false;  // a bomb in stock and the button can take it
};

// How dangerous a path is: the weight of every bullet or body that meets the plane on its
// way within the look-ahead (a meeting weighs more the sooner it comes), and the time of
// the soonest meeting (a negative value: none).
struct PathDanger {
    float weight = 0;
    float firstHit = -1;
};

struct AutopilotDecision {
    engine::Point move;  // where the plane goes this frame
    engine::Point goal;  // where it wants to be (under its target, on a pickup, at home)
    bool bomb = false;
};

// The pilot's decisions, free of the scene so that they can be tried on small made-up
// situations. One planner flies one battle: it keeps its reaction clock, its aim error
// and its own random stream (seeded, so a run repeats exactly). Deciding allocates nothing,
// since the planner's steps are counted in the battle's frames.
class AutopilotPlanner {
public:
    struct Style {
        float speed;      // units/s the finger moves the plane at most
        float lookAhead;  // seconds of bullet flight the pilot considers
        float margin;     // extra clearance it keeps, units
        float reaction;   // seconds between two looks at the battle (0: every frame)
        float aimError;   // largest sideways miss of its aim, units
    };
    static Style styleOf(AutopilotSkill skill);

    // The band the plane keeps to: clear of the screen's edges and of the HUD's buttons.
    static constexpr float kLeft = 30;
    static constexpr float kRight = 510;
    static constexpr float kBottom = 70;
    static constexpr float kTop = 720;
    // Where the plane waits under its target, and how far below a low target it stays.
    static constexpr float kHomeY = 190;
    static constexpr float kStandOff = 260;
    // A pickup this close is fetched before the target.
    static constexpr float kPickupReach = 300;

    AutopilotPlanner(AutopilotSkill skill, std::uint64_t seed);

    // One frame of `dt` seconds.
    AutopilotDecision decide(const AutopilotSituation& s, float dt);

    // The danger of flying from `from` straight to `to` at `speed` (stopping there).
    static PathDanger danger(const AutopilotSituation& s, const engine::Point& from,
                             const engine::Point& to, float speed, float lookAhead, float margin);
    // Where the plane wants to be, before any dodging: near a close pickup, else under
    // the boss or the lowest enemy it can still shoot, else at home.
    static engine::Point goalOf(const AutopilotSituation& s, float aimOffset);

private:
    void look(const AutopilotSituation& s);
    float nextUnit();  // [0, 1)

    Style m_style;
    std::uint64_t m_random;
    float m_sinceLook = 0;
    bool m_looked = false;
    float m_aimOffset = 0;
    float m_sinceAim = 0;
    engine::Point m_chosen;
    bool m_bomb = false;
    engine::Point m_goal;
    std::vector<engine::Point> m_candidates;  // the places a look weighs (storage kept)
};
