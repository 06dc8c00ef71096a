/*
 * Pairs a skill pointer with its delay; destruction leaves the skill alone.
 */
#include "Classes/DataModel/FightSkill.h"

FightSkill::FightSkill(Skill* skill, float delay) {
    m_Skill = skill;
    m_SkillDelayTime = delay;
}

FightSkill::~FightSkill() = default;
