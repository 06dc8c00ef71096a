/*
 * Adds no state; the most derived class constructs the virtual FightObject base.
 */
#include "Classes/SpriteUnit/Boss.h"

Boss::Boss() = default;

Boss::~Boss() = default;
