/*
 * Deletes the owned effects, which needs the full Effect type.
 */
#include "Classes/DataModel/Skill.h"

#include "Classes/DataModel/Effect.h"

Skill::Skill() = default;

Skill::~Skill() {
    for (Effect* effect : m_Effects) delete effect;
}
