/*
 * Hides the concrete pickup class, so callers depend only on SpriteUnit.
 */
#include "Classes/SpriteUnit/DropItemFactory.h"

#include "Classes/SpriteUnit/SpriteItemNew.h"

SpriteUnit* createDropItem(const char* name) {
    return SpriteItemNew::create(name);
}
