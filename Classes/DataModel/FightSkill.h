#pragma once

#include "Classes/Synthesize.h"

class Skill;

// A catalogue skill as one unit carries it: the skill (borrowed from the catalogue, null
// when its name matched no skill) and the seconds before it starts firing.
class FightSkill {
public:
    FightSkill(Skill* skill, float delay);
    virtual ~FightSkill();

    ZX_SYNTHESIZE(Skill*, Skill)
    ZX_SYNTHESIZE(float, SkillDelayTime)
};
