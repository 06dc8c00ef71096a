#pragma once

#include "Classes/SpriteUnit/FightObject.h"

// Marks the boss sprite, which is both a Monster and a Boss over one FightObject.
class Boss : public virtual FightObject {
public:
    Boss();
    ~Boss() override;
};
