/*
 * Sets the side values at construction and deletes every listed skill per entry, so no pointer may
 * be held twice.
 */
#include "Classes/SpriteUnit/Hero.h"

#include "Classes/DataModel/FightSkill.h"

Hero::Hero() {
    setUnitGroup(GroupHero);
    setAttackDamage(0);
}

Hero::~Hero() {
    for (auto& list : m_MainSkills) {
        for (FightSkill* skill : list) delete skill;
    }
    for (auto& list : m_AuxiliarySkills) {
        for (FightSkill* skill : list) delete skill;
    }
    for (FightSkill* skill : m_SuperSkills) delete skill;
}
