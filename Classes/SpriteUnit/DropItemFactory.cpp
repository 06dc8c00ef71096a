#include "Classes/SpriteUnit/DropItemFactory.h"

#include <algorithm>
#include <utility>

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
// Level-ups falling planes leave on the screen at once: each leaves one per level it had
// (up to SpriteHero::kMaxMainLevel), and a plane shot down again soon after its revival
// adds to those still there (up to 23 in the gates).
constexpr std::size_t kLevelUpsLeftByPlanes = 24;
static_assert(kLevelUpsLeftByPlanes >= static_cast<std::size_t>(SpriteHero::kMaxMainLevel));
// Coins a spent shield makes of the enemy bullets on the screen (up to 88 in the gates).
constexpr std::size_t kCoinsFromBullets = 96;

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
    // Of each kind: what the waves drop (their enemies × their drops, in all, at most
    // kReadyPerKind: pickups of several waves lie on the screen together), and on top of
    // it what a falling plane leaves and the coins a spent shield turns enemy bullets into.
    std::vector<std::pair<std::string, std::size_t>> wanted = {{kCoinSmall, kCoinsFromBullets},
                                                               {kItemUp, kLevelUpsLeftByPlanes},
                                                               {kItemBomb, kBombsLeftByAPlane}};
    std::vector<std::size_t> dropped(wanted.size(), 0);
    for (FightObjectGroup* wave : map.getFightGroups()) {
        if (!wave) continue;
        for (DropItem* drop : wave->getDropItems()) {
            if (!drop || drop->getName().empty()) continue;
            const auto each = static_cast<std::size_t>(std::max(drop->getDropNum(), 0));
            const auto enemies = static_cast<std::size_t>(std::max(wave->getMonsterNum(), 0));
            auto kind = std::find_if(wanted.begin(), wanted.end(),
                                     [drop](const auto& w) { return w.first == drop->getName(); });
            if (kind == wanted.end()) {
                wanted.emplace_back(drop->getName(), 0);
                dropped.push_back(0);
                kind = wanted.end() - 1;
            }
            std::size_t& all = dropped[static_cast<std::size_t>(kind - wanted.begin())];
            all = std::min(all + each * enemies, kReadyPerKind);
        }
    }
    for (std::size_t i = 0; i < wanted.size(); ++i) {
        reserve(wanted[i].first.c_str(), wanted[i].second + dropped[i]);
    }
}

std::size_t DropItemFactory::size() const {
    std::size_t n = 0;
    for (const Kind& kind : m_kinds) n += kind.items.size();
    return n;
}

SpriteUnit* createDropItem(GameCollisionWorld& world, const char* name) {
    return world.getDropItems().obtain(name);
}
