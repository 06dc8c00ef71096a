#pragma once

#include <cstddef>
#include <string>
#include <vector>

class GameCollisionWorld;
class GameMap;
class SpriteItemNew;
class SpriteUnit;

// The pickups of one battle, kept for reuse: a busy battle drops several a second, and a
// new pickup costs a node with its label, actions and a skill record each time.
//
// A pickup handed out is in the state SpriteItemNew::create gives. It is the factory's
// again once nothing else holds it (it was collected or fell off the screen, and left its
// world and parent), and is then restarted for the next drop of its kind. The factory
// keeps every pickup it made until it goes away itself.
//
// It makes pickups ahead of need: for what a level drops when the level starts
// (`reserveFor`), and once a kind runs out, half as many again as it has, so a battle
// that drops more than before makes them in a few frames rather than one in each.
class DropItemFactory {
public:
    DropItemFactory() = default;
    DropItemFactory(const DropItemFactory&) = delete;
    DropItemFactory& operator=(const DropItemFactory&) = delete;
    ~DropItemFactory();

    // A pickup `name` ("coin_01", "item_up" ...) in group 2, or null (logged) when its
    // picture is missing. Borrowed: add it to the world at once.
    SpriteItemNew* obtain(const char* name);
    // Makes pickups of `name` until `count` of them are free, so the drops to come find
    // them ready.
    void reserve(const char* name, std::size_t count);
    // Makes ready what `map` drops: of each kind, what its waves leave (their enemies ×
    // their drops, at most kReadyPerKind in all), plus the coins that enemy bullets turn
    // into and the pickups a falling plane leaves.
    void reserveFor(GameMap& map);
    // Pickups made so far, in use or free.
    std::size_t size() const;

    static constexpr std::size_t kReadyPerKind = 32;

private:
    struct Kind {
        std::string name;
        std::vector<SpriteItemNew*> items;  // retained
    };
    Kind& kindOf(const char* name);
    static SpriteItemNew* make(Kind& kind);

    std::vector<Kind> m_kinds;
};

// Makes the pickup named `name` from `world`'s factory, in group 2, or null when its
// picture is missing. Every place that drops a pickup in a battle goes through here.
SpriteUnit* createDropItem(GameCollisionWorld& world, const char* name);
