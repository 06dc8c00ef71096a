#include "Classes/SpriteUnit/DropItemFactory.h"

#include <string>

#include "Classes/RookLog.h"
#include "Classes/SpriteUnit/SpriteUnit.h"
#include "engine/platform/FileUtils.h"

SpriteUnit* createDropItem(const char* name) {
    if (!name || !*name) return nullptr;
    // Animated pickups have numbered frames, still ones a single picture.
    std::string file = std::string("game/") + name + "_0.png";
    if (!engine::FileUtils::shared().isFileExist(file)) file = std::string("game/") + name + ".png";
    SpriteUnit* item = SpriteUnit::create(file.c_str());
    if (!item) {
        ROOKLOG("no picture for the pickup %s", name);
        return nullptr;
    }
    item->setUnitGroup(GroupItem);
    return item;
}
