#pragma once

#include <string>

#include "Classes/SpriteUnit/FightObject.h"

// An enemy definition: in group GroupMonster, contact damage 1.
class Monster : public virtual FightObject {
public:
    Monster();
    ~Monster() override;

    // Sound played when the monster dies.
    ZX_SYNTHESIZE_PASS_BY_REF(std::string, DestroySound)
};
