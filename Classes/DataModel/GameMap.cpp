/*
 * Destroying a level deletes its waves, and each wave its drops and movements.
 */
#include "Classes/DataModel/GameMap.h"

#include "Classes/DataModel/FightObjectGroup.h"

GameMap::GameMap() = default;

GameMap::~GameMap() {
    for (FightObjectGroup* group : m_FightGroups) delete group;
}
