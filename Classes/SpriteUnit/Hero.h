#pragma once

#include <string>
#include <vector>

#include "Classes/SpriteUnit/FightObject.h"

// The player's plane definition: in group GroupHero, no contact damage.
//
// Owns the FightSkill records of its skill lists (a copy made by initHeroById gets new
// ones). The three transformation actions are borrowed: they are shared with the
// catalogue definition.
class Hero : public virtual FightObject {
public:
    static constexpr int kLevelCount = 6;

    Hero();
    ~Hero() override;

    ZX_SYNTHESIZE_PASS_BY_REF(std::string, TransArmatureFile)
    ZX_SYNTHESIZE(UnitAction*, TransformSuper)
    ZX_SYNTHESIZE(UnitAction*, SuperAction)
    ZX_SYNTHESIZE(UnitAction*, TransformNormal)

public:
    // Main-weapon skills per main fire level 0 to 5.
    std::vector<FightSkill*> m_MainSkills[kLevelCount];
    // Auxiliary-weapon skills per auxiliary level 0 to 5.
    std::vector<FightSkill*> m_AuxiliarySkills[kLevelCount];
    // Skills fired during super mode.
    std::vector<FightSkill*> m_SuperSkills;
};
