/*
 * Drives the autopilot planner with small hand-built situations and checks its goals, its danger
 * estimates and its per-frame decisions. The narrower tests ask the static functions directly,
 * while the flight tests call decide once per frame and feed the returned move back in as the
 * plane's next position. The situation is therefore the shared state: the helper that flies it
 * changes both plane and bullets, so a second flight continues where the first ended.
 */
#include "dev/AutopilotPlanner.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "engine/core/AllocationCounter.h"

namespace {

constexpr float kDt = 1.0f / 60;
const engine::Point kHome(270, AutopilotPlanner::kHomeY);

float distance(const engine::Point& a, const engine::Point& b) {
    return std::hypot(a.x - b.x, a.y - b.y);
}

// The radius of 12 enters every contact distance below: 12 + 6 = 18 in the danger test, 12 + 8 =
// 20 in the flights.
AutopilotSituation at(engine::Point plane) {
    AutopilotSituation s;
    s.plane = plane;
    s.planeRadius = 12;
    return s;
}

// Flies `frames` frames: the bullets move on, the plane goes where the planner says.
// Returns the closest any bullet came to the plane's centre.
float fly(AutopilotPlanner& pilot, AutopilotSituation& s, int frames) {
    // With no bullets or no frames this large start value is returned unchanged, so the result
    // means something only when bullets are present.
    float closest = 1e9f;
    for (int f = 0; f < frames; ++f) {
        // The planner decides on the bullets as they stand before this frame's motion; the
        // distance is then taken with both sides moved.
        s.plane = pilot.decide(s, kDt).move;
        for (auto& b : s.bullets) {
            b.position = b.position + b.velocity * kDt;
            closest = std::min(closest, distance(b.position, s.plane));
        }
    }
    return closest;
}

// Matching is case-sensitive: "Skilled" is refused although "skilled" is known. Known names must
// also survive the trip back from skill to name.
TEST(AutopilotPlannerTest, SkillsByName) {
    const struct {
        const char* name;
        bool known;
        AutopilotSkill skill;
    } cases[] = {{"sweep", true, AutopilotSkill::Sweep},
                 {"casual", true, AutopilotSkill::Casual},
                 {"skilled", true, AutopilotSkill::Skilled},
                 {"Skilled", false, AutopilotSkill::Sweep},
                 {"", false, AutopilotSkill::Sweep}};
    for (const auto& c : cases) {
        AutopilotSkill got = AutopilotSkill::Sweep;
        EXPECT_EQ(autopilotSkillFromName(c.name, got), c.known) << c.name;
        EXPECT_EQ(got, c.skill) << c.name;
        if (c.known) {
            EXPECT_STREQ(autopilotSkillName(c.skill), c.name);
        }
    }
}

TEST(AutopilotPlannerTest, TheGoalIsUnderTheBossOrTheLowestEnemyItCanStillShoot) {
    using Body = AutopilotSituation::Body;
    const struct {
        const char* what;
        std::vector<Body> enemies;
        float x;
    } cases[] = {
        {"nobody: home", {}, 270},
        {"the lowest of two", {{{100, 700}, 20, false}, {{400, 500}, 20, false}}, 400},
        {"the boss before a lower enemy", {{{400, 500}, 20, false}, {{200, 800}, 60, true}}, 200},
        {"one below the guns is passed over",
         {{{80, 150}, 20, false}, {{450, 600}, 20, false}},
         450},
        {"one above the screen is not yet a target", {{{120, 1000}, 20, false}}, 270},
    };
    for (const auto& c : cases) {
        AutopilotSituation s = at(kHome);
        s.enemies = c.enemies;
        const engine::Point goal = AutopilotPlanner::goalOf(s, 0);
        EXPECT_FLOAT_EQ(goal.x, c.x) << c.what;
        // Aiming at a high target shifts the plane sideways only; in none of these cases may the
        // goal rise above the home height.
        EXPECT_LE(goal.y, AutopilotPlanner::kHomeY) << c.what;
    }
    // A low target is kept at a distance, not rammed.
    AutopilotSituation s = at(kHome);
    s.enemies = {{{300, 380}, 20, false}};
    EXPECT_FLOAT_EQ(AutopilotPlanner::goalOf(s, 0).y, 380 - AutopilotPlanner::kStandOff);
}

// The first pickup is about 99 units from home and becomes the goal itself, even though it lies
// above the home height. The second is over 500 away.
TEST(AutopilotPlannerTest, ANearPickupIsFetchedBeforeTheTarget) {
    AutopilotSituation s = at(kHome);
    s.enemies = {{{450, 600}, 20, false}};
    s.pickups = {{200, 260}};
    EXPECT_EQ(AutopilotPlanner::goalOf(s, 0), engine::Point(200, 260));
    s.pickups = {{40, 650}};  // far away: the target comes first
    EXPECT_FLOAT_EQ(AutopilotPlanner::goalOf(s, 0).x, 450);
}

TEST(AutopilotPlannerTest, APathDangerCountsOnlyBulletsThatMeetThePlaneInTime) {
    AutopilotSituation s = at(kHome);
    // Straight down at the plane, 0.25 s away; beside it; and too far to arrive in time.
    s.bullets = {
        {{270, 290}, {0, -400}, 6}, {{400, 290}, {0, -400}, 6}, {{270, 900}, {0, -300}, 6}};
    const PathDanger stay = AutopilotPlanner::danger(s, kHome, kHome, 900, 0.5f, 0);
    EXPECT_GT(stay.weight, 0);
    // Contact comes when the centres are 12 + 6 = 18 apart, not when they coincide: 82 units at
    // 400 a second is 0.205 s. The tolerance is two frames, about 0.033 s.
    EXPECT_NEAR(stay.firstHit, (100 - 18) / 400.0f, 2 * kDt);
    const PathDanger aside =
        AutopilotPlanner::danger(s, kHome, kHome + engine::Point(-80, 0), 900, 0.5f, 0);
    EXPECT_EQ(aside.weight, 0);
    // A negative first hit means that no bullet meets the path.
    EXPECT_LT(aside.firstHit, 0);
    // Into the second bullet's lane: it meets that one instead.
    const PathDanger into =
        AutopilotPlanner::danger(s, kHome, kHome + engine::Point(130, 0), 900, 0.5f, 0);
    EXPECT_GT(into.weight, 0);
}

TEST(AutopilotPlannerTest, TheSkilledPilotDodgesABulletAimedAtItAndComesBack) {
    AutopilotPlanner pilot(AutopilotSkill::Skilled, 1);
    AutopilotSituation s = at(kHome);
    s.bullets = {{{270, 500}, {0, -450}, 8}};
    const float clearance = s.planeRadius + 8;
    // Its frames are counted in the battle's: looking and deciding allocate nothing.
    const std::uint64_t before = engine::allocationsOnThisThread();
    // The bullet starts 310 units above the plane and covers 450 in these 60 frames, so the whole
    // pass is measured, not just the approach.
    EXPECT_GT(fly(pilot, s, 60), clearance);
    EXPECT_EQ(engine::allocationsOnThisThread() - before, 0u);
    // Once the bullet has gone by, the plane returns to where it wants to be.
    s.bullets.clear();
    fly(pilot, s, 60);
    EXPECT_LT(distance(s.plane, kHome), 1.0f);
}

// The bullet's lane is 130 units to the side, far beyond the contact distance of 20, and 90 frames
// carry it from y 600 to below 0.
TEST(AutopilotPlannerTest, ABulletThatPassesBesideDoesNotMoveThePlane) {
    AutopilotPlanner pilot(AutopilotSkill::Skilled, 1);
    AutopilotSituation s = at(kHome);
    s.bullets = {{{400, 600}, {0, -450}, 8}};
    fly(pilot, s, 90);
    EXPECT_EQ(s.plane, kHome);
}

TEST(AutopilotPlannerTest, ACorneredPlaneBombsWhenItHasABomb) {
    AutopilotSituation s = at(kHome);
    // A closing ring of bullets: no way out.
    for (int i = 0; i < 24; ++i) {
        const float a = 6.2831853f * static_cast<float>(i) / 24;
        const engine::Point dir(std::cos(a), std::sin(a));
        // Neighbours on the ring are about 18 units apart, while slipping between two needs 40.
        // All fly inward and would touch a waiting plane after (70 - 20) / 400 = 0.125 s.
        s.bullets.push_back({kHome + dir * 70, dir * -400, 8});
    }
    for (bool ready : {true, false}) {
        s.bombReady = ready;
        // A fresh planner for each pass keeps the second answer independent of the first.
        AutopilotPlanner pilot(AutopilotSkill::Skilled, 1);
        EXPECT_EQ(pilot.decide(s, kDt).bomb, ready);
    }
    // The same stock in open air keeps its bomb.
    AutopilotSituation open = at(kHome);
    open.bombReady = true;
    open.bullets = {{{400, 600}, {0, -450}, 8}};
    AutopilotPlanner pilot(AutopilotSkill::Skilled, 1);
    EXPECT_FALSE(pilot.decide(open, kDt).bomb);
}

TEST(AutopilotPlannerTest, TheCasualPilotAimsLooselyMovesSlowerAndRepeatsWithItsSeed) {
    AutopilotSituation s = at(kHome);
    s.enemies = {{{400, 700}, 20, false}};
    const AutopilotPlanner::Style casual = AutopilotPlanner::styleOf(AutopilotSkill::Casual);
    const AutopilotPlanner::Style skilled = AutopilotPlanner::styleOf(AutopilotSkill::Skilled);
    EXPECT_LT(casual.speed, skilled.speed);
    EXPECT_LT(casual.lookAhead, skilled.lookAhead);
    EXPECT_GT(casual.reaction, 0);

    AutopilotPlanner a(AutopilotSkill::Casual, 42);
    AutopilotPlanner b(AutopilotSkill::Casual, 42);
    float largestMiss = 0;
    bool everMissed = false;
    for (int f = 0; f < 600; ++f) {
        const AutopilotDecision da = a.decide(s, kDt);
        const AutopilotDecision db = b.decide(s, kDt);
        // Both pilots read the same situation, so equal seeds must give equal moves on every
        // frame.
        ASSERT_EQ(da.move, db.move) << "frame " << f;
        const float miss = std::fabs(da.goal.x - 400);
        largestMiss = std::max(largestMiss, miss);
        everMissed = everMissed || miss > 1;
        // This must run before the plane is updated, since it measures the step from the old
        // position. The small extra allows for float rounding.
        EXPECT_LE(distance(da.move, s.plane), casual.speed * kDt + 1e-3f);
        s.plane = da.move;
    }
    // Without this, a pilot that aimed perfectly would also satisfy the upper bound on the miss.
    EXPECT_TRUE(everMissed);
    EXPECT_LE(largestMiss, casual.aimError);
}

}  // namespace
