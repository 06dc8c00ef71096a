/*
 * Deletes the drop items and movements still listed when a wave is destroyed, so pointers taken
 * from those lists die with it.
 */
#include "Classes/DataModel/FightObjectGroup.h"

#include "Classes/DataModel/DropItem.h"
#include "Classes/DataModel/Movement.h"

FightObjectGroup::FightObjectGroup() = default;

FightObjectGroup::~FightObjectGroup() {
    for (DropItem* item : m_DropItems) delete item;
    for (Movement* movement : m_Movements) delete movement;
}
