/*
 * Flies the plane by weighing a fixed set of straight paths and stepping along the cheapest one.
 * Each frame decide advances two clocks: one redraws the aim error, the other says when to look at
 * the battle again. A look picks a goal, scores every candidate point by the danger on the way and
 * its distance from that goal, and stores the winner. Frames between looks keep flying to the
 * stored point, so bullets that appear meanwhile are ignored until the next look.
 */
#include "dev/AutopilotPlanner.h"

#include <algorithm>
#include <cmath>
#include <iterator>

namespace {

constexpr float kStep = 1.0f / 60;
constexpr float kTwoPi = 6.28318530718f;
// A path that meets a bullet costs more than any detour on screen is long.
constexpr float kDangerCost = 1000;
// Even the best path meets something this soon: the plane is cornered.
constexpr float kCornered = 0.2f;
// Seconds the casual pilot keeps one aim error.
constexpr float kAimHold = 1.2f;
constexpr float kDistances[] = {45, 100, 170};
constexpr int kDirections = 16;
// A target above this is still off screen.
constexpr float kScreenTop = 960;

engine::Point clampToBand(engine::Point p) {
    p.x = std::clamp(p.x, AutopilotPlanner::kLeft, AutopilotPlanner::kRight);
    p.y = std::clamp(p.y, AutopilotPlanner::kBottom, AutopilotPlanner::kTop);
    return p;
}

float length(const engine::Point& p) {
    return std::hypot(p.x, p.y);
}

// The plane at `t` seconds on its way from `from` to `to` at `speed`.
engine::Point along(const engine::Point& from, const engine::Point& to, float speed, float t) {
    const engine::Point way = to - from;
    const float len = length(way);
    if (len <= 0) return from;
    // The cap makes the plane stop at `to` instead of overshooting: at 900 units/s, 1/60 s covers
    // 15 units, but only 10 if `to` is 10 away.
    const float travelled = std::min(speed * t, len);
    return from + way * (travelled / len);
}

}  // namespace

bool autopilotSkillFromName(const std::string& name, AutopilotSkill& out) {
    // Comparing against autopilotSkillName keeps both directions on one spelling; a new skill must
    // be added to this list and to that switch, whose fallback is "sweep".
    for (AutopilotSkill skill :
         {AutopilotSkill::Sweep, AutopilotSkill::Casual, AutopilotSkill::Skilled}) {
        if (name == autopilotSkillName(skill)) {
            out = skill;
            return true;
        }
    }
    return false;
}

const char* autopilotSkillName(AutopilotSkill skill) {
    switch (skill) {
        case AutopilotSkill::Casual:
            return "casual";
        case AutopilotSkill::Skilled:
            return "skilled";
        case AutopilotSkill::Sweep:
            break;
    }
    return "sweep";
}

AutopilotPlanner::Style AutopilotPlanner::styleOf(AutopilotSkill skill) {
    // A casual player looks up about four times a second, sees bullets only when they are
    // near, keeps no safety distance and drags at a relaxed pace.
    if (skill == AutopilotSkill::Casual) return {480, 0.25f, 0, 0.25f, 45};
    // Sweep and Skilled share this style. Zero reaction means a look every frame, and zero
    // aimError means no random number is ever drawn.
    return {900, 0.5f, 6, 0, 0};
}

AutopilotPlanner::AutopilotPlanner(AutopilotSkill skill, std::uint64_t seed)
    : m_style(styleOf(skill)), m_random(seed ^ 0x9e3779b97f4a7c15ULL) {
    // The goal, the plane's own place and 3 rings of 16 points make 50, exactly what look pushes,
    // so the storage never grows later.
    m_candidates.reserve(2 + std::size(kDistances) * kDirections);
}

float AutopilotPlanner::nextUnit() {
    // splitmix64: the pilot's own stream, so its choices never move the battle's.
    std::uint64_t z = (m_random += 0x9e3779b97f4a7c15ULL);
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
    z ^= z >> 31;
    // The top 24 bits fit a float exactly, so the largest result stays just below 1.
    return static_cast<float>(z >> 40) / static_cast<float>(1ULL << 24);
}

PathDanger AutopilotPlanner::danger(const AutopilotSituation& s, const engine::Point& from,
                                    const engine::Point& to, float speed, float lookAhead,
                                    float margin) {
    PathDanger out;
    auto meet = [&](const engine::Point& position, const engine::Point& velocity, float radius) {
        const float clearance = s.planeRadius + radius + margin;
        // The farthest the two can close on each other within the look-ahead, plus the clearance;
        // anything beyond it cannot meet the plane, so the stepping is skipped.
        const float reach = lookAhead * (length(velocity) + speed) + clearance;
        if (length(position - from) > reach) return;
        // The small tolerance keeps rounding in the summed steps from dropping the last sample.
        for (float t = 0; t <= lookAhead + 1e-4f; t += kStep) {
            const engine::Point gap = along(from, to, speed, t) - (position + velocity * t);
            if (length(gap) >= clearance) continue;
            // Falls from 2 for a meeting at once to about 1 at the end of the look-ahead, which
            // must be above zero. Returning here counts each body once.
            out.weight += 2 - t / lookAhead;
            if (out.firstHit < 0 || t < out.firstHit) out.firstHit = t;
            return;
        }
    };
    for (const AutopilotSituation::Bullet& b : s.bullets) meet(b.position, b.velocity, b.radius);
    // Enemies are taken as standing still for the whole look-ahead.
    for (const AutopilotSituation::Body& e : s.enemies) meet(e.position, engine::Point(), e.radius);
    return out;
}

engine::Point AutopilotPlanner::goalOf(const AutopilotSituation& s, float aimOffset) {
    const engine::Point* pickup = nullptr;
    float nearest = kPickupReach;
    for (const engine::Point& p : s.pickups) {
        const float d = length(p - s.plane);
        if (d < nearest && p.y < kTop) {
            nearest = d;
            pickup = &p;
        }
    }
    if (pickup) return clampToBand(*pickup);

    const AutopilotSituation::Body* target = nullptr;
    for (const AutopilotSituation::Body& e : s.enemies) {
        const bool onScreen =
            e.position.y < kScreenTop && e.position.x > 0 && e.position.x < kLeft + kRight;
        if (!onScreen) continue;
        // A boss on screen wins over any other enemy, even from below the plane, because this test
        // comes first.
        if (e.boss) {
            target = &e;
            break;
        }
        // One below the plane's guns cannot be shot any more.
        if (e.position.y < s.plane.y + 60) continue;
        if (!target || e.position.y < target->position.y) target = &e;
    }
    if (!target) return clampToBand(engine::Point((kLeft + kRight) / 2, kHomeY));
    // A target at y 600 gives the home height 190, one at 400 gives 140, and one at 300 gives 40,
    // which the clamp lifts to 70.
    return clampToBand(engine::Point(target->position.x + aimOffset,
                                     std::min(kHomeY, target->position.y - kStandOff)));
}

void AutopilotPlanner::look(const AutopilotSituation& s) {
    m_goal = goalOf(s, m_aimOffset);
    std::vector<engine::Point>& candidates = m_candidates;
    candidates.clear();
    candidates.push_back(m_goal);
    candidates.push_back(s.plane);
    for (float d : kDistances) {
        for (int i = 0; i < kDirections; ++i) {
            const float a = kTwoPi * static_cast<float>(i) / kDirections;
            candidates.push_back(s.plane + engine::Point(std::cos(a), std::sin(a)) * d);
        }
    }
    float bestCost = 0;
    PathDanger bestDanger;
    bool first = true;
    for (engine::Point c : candidates) {
        c = clampToBand(c);
        const PathDanger d =
            danger(s, s.plane, c, m_style.speed, m_style.lookAhead, m_style.margin);
        // Two points in the band are at most about 808 apart, so a clear path always beats one
        // with a meeting. On equal cost the earlier candidate stays, the goal being first.
        const float cost = d.weight * kDangerCost + length(c - m_goal);
        if (first || cost < bestCost) {
            first = false;
            bestCost = cost;
            bestDanger = d;
            m_chosen = c;
        }
    }
    m_bomb = s.bombReady && bestDanger.firstHit >= 0 && bestDanger.firstHit < kCornered;
}

AutopilotDecision AutopilotPlanner::decide(const AutopilotSituation& s, float dt) {
    m_sinceAim += dt;
    // Runs before the look, which uses the new offset and whose m_looked flag forces the first
    // draw.
    if (m_style.aimError > 0 && (!m_looked || m_sinceAim >= kAimHold)) {
        m_sinceAim = 0;
        m_aimOffset = (2 * nextUnit() - 1) * m_style.aimError;
    }
    m_sinceLook += dt;
    bool bomb = false;
    if (!m_looked || m_sinceLook >= m_style.reaction) {
        m_looked = true;
        m_sinceLook = 0;
        look(s);
        // Copied only on a frame with a look, so one decision to bomb is not repeated until the
        // next look.
        bomb = m_bomb;
    }
    AutopilotDecision out;
    out.goal = m_goal;
    out.bomb = bomb;
    out.move = clampToBand(along(s.plane, m_chosen, m_style.speed, dt));
    return out;
}
