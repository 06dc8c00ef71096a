#pragma once

#include <cstdint>

// Side of a unit: decides which registry of the collision world holds it and what its
// bullets may hit.
enum UnitGroup : std::int32_t {
    GroupHero = 0,     // the player's plane; its bullets hit GroupMonster
    GroupMonster = 1,  // enemies and bosses; their bullets hit GroupHero
    GroupItem = 2,     // pickups; also the side of a fresh FightObject
};
