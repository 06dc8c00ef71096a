/*
 * Fills in the enemy defaults over those of the shared base.
 */
#include "Classes/SpriteUnit/Monster.h"

Monster::Monster() {
    setUnitGroup(GroupMonster);
    setAttackDamage(1.0f);
}

Monster::~Monster() = default;
