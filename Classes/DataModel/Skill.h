#pragma once

#include <string>
#include <vector>

#include "Classes/Synthesize.h"

class Effect;

// A weapon pattern of the catalogue, referred to by name. Owns its bullet definitions.
class Skill {
public:
    Skill();
    virtual ~Skill();
    Skill(const Skill&) = delete;
    Skill& operator=(const Skill&) = delete;

    ZX_SYNTHESIZE_PASS_BY_REF(std::string, SkillName)
    ZX_SYNTHESIZE(int, ShootType)
    ZX_SYNTHESIZE(int, ShootTypeVar)
    ZX_SYNTHESIZE(int, TrackBullet)
    ZX_SYNTHESIZE(float, TrackDelay)
    ZX_SYNTHESIZE(int, TrackSpeed)
    ZX_SYNTHESIZE(float, AccAngle)
    ZX_SYNTHESIZE(float, AttackDamage)
    ZX_SYNTHESIZE(int, BulletKind)
    ZX_SYNTHESIZE_PASS_BY_REF(std::string, SkillSound)
    ZX_SYNTHESIZE(float, SkillCercle)

public:
    // The bullets one firing releases, in file order; owned. Valid as long as the skill.
    virtual std::vector<Effect*>& getEffects() { return m_Effects; }

protected:
    std::vector<Effect*> m_Effects;
};
