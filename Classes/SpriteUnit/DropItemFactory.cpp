#include "Classes/SpriteUnit/DropItemFactory.h"

#include <algorithm>

#include "Classes/DataModel/DropItem.h"
#include "Classes/DataModel/FightObjectGroup.h"
#include "Classes/DataModel/GameMap.h"
#include "Classes/GameConstants.h"
#include "Classes/GamePlay/GameCollisionWorld.h"
#include "Classes/SpriteUnit/SpriteHero.h"
#include "Classes/SpriteUnit/SpriteItemNew.h"

namespace {

// Bombs a falling plane usually leaves (it leaves all it has).
constexpr std::size_t kBombsLeftByAPlane = 3;

// Nothing but the factory holds it: it has left its world and its parent.
bool isFree(const SpriteItemNew* item) {
    return item->retainCount() == 1;
}

}  // namespace

DropItemFactory::~DropItemFactory() {
    for (Kind& kind : m_kinds) {
        for (SpriteItemNew* item : kind.items) item->release();
    }
}

DropItemFactory::Kind& DropItemFactory::kindOf(const char* name) {
    for (Kind& kind : m_kinds) {
        if (kind.name == name) return kind;
    }
    m_kinds.push_back({name, {}});
    return m_kinds.back();
}

SpriteItemNew* DropItemFactory::make(Kind& kind) {
    auto* item = new SpriteItemNew();
    if (!item->init(kind.name.c_str())) {
        delete item;
        return nullptr;
    }
    kind.items.push_back(item);  // keeps the reference `new` gave
    return item;
}

SpriteItemNew* DropItemFactory::obtain(const char* name) {
    if (!name || !*name) return nullptr;
    Kind& kind = kindOf(name);
    for (SpriteItemNew* item : kind.items) {
        if (!isFree(item)) continue;
        item->restart();
        return item;
    }
    const std::size_t ahead = kind.items.size() / 2;
    SpriteItemNew* item = make(kind);
    for (std::size_t i = 0; item && i < ahead; ++i) make(kind);
    return item;
}

void DropItemFactory::reserve(const char* name, std::size_t count) {
    if (!name || !*name) return;
    Kind& kind = kindOf(name);
    std::size_t free =
        static_cast<std::size_t>(std::count_if(kind.items.begin(), kind.items.end(), isFree));
    kind.items.reserve(kind.items.size() + (count > free ? count - free : 0));
    for (; free < count; ++free) {
        if (!make(kind)) return;
    }
}

void DropItemFactory::reserveFor(GameMap& map) {
    for (FightObjectGroup* wave : map.getFightGroups()) {
        if (!wave) continue;
        for (DropItem* drop : wave->getDropItems()) {
            if (!drop) continue;
            const auto each = static_cast<std::size_t>(std::max(drop->getDropNum(), 0));
            const auto enemies = static_cast<std::size_t>(std::max(wave->getMonsterNum(), 0));
            reserve(drop->getName().c_str(), std::min(each * enemies, kReadyPerKind));
        }
    }
    reserve(kCoinSmall, kReadyPerKind);
    reserve(kItemUp, static_cast<std::size_t>(SpriteHero::kMaxMainLevel));
    reserve(kItemBomb, kBombsLeftByAPlane);
}

std::size_t DropItemFactory::size() const {
    std::size_t n = 0;
    for (const Kind& kind : m_kinds) n += kind.items.size();
    return n;
}

SpriteUnit* createDropItem(GameCollisionWorld& world, const char* name) {
    return world.getDropItems().obtain(name);
}
