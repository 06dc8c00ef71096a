/*
 * Defines the constructor and destructor of a plain record; neither adds work beyond the members'
 * own.
 */
#include "Classes/DataModel/DropItem.h"

DropItem::DropItem() = default;

DropItem::~DropItem() = default;
