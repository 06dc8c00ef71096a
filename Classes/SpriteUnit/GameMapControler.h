#pragma once

#include <vector>

#include "Classes/DataModel/GameMap.h"
#include "Classes/Synthesize.h"
#include "engine/core/Geometry.h"
#include "engine/scene/Node.h"

class BattleLayerInterface;
class GameCollisionWorld;
class SpriteMonsterGroup;

// Runs a level script: launches each group of the map as a wave at its own time from the
// start of the level (whether or not earlier waves are still on screen), and tells the
// battle once the list is through. A first-stage boss's "boss_transform_move"
// launches the next boss group at once.
//
// currGameMap and CollisionWorld are borrowed; the inherited GameMap stays empty. A
// group that cannot become a wave is skipped (logged); when it is the finishing group,
// the battle hears the end of the level at once. Waves are added to the collision world
// given at creation; the events go to the battle alive now (BattleLayerInterface). A
// wave that has ended is launched again as a later group's wave, set up as a new one.
class GameMapControler : public engine::Node, public GameMap {
public:
    // Prefer create(); construction alone leaves the object uninitialised.
    GameMapControler() = default;
    // Autoreleased, or null for a null map or world.
    static GameMapControler* create(GameMap* map, GameCollisionWorld* world);
    ~GameMapControler() override;
    using engine::Node::init;
    virtual bool init(GameMap* map, GameCollisionWorld* world);

    // Index of the next group to launch.
    ZX_SYNTHESIZE(int, CurrMoveStep)

public:
    virtual GameMap* getcurrGameMap() const { return m_currGameMap; }
    virtual void setcurrGameMap(GameMap* map) { m_currGameMap = map; }
    ZX_SYNTHESIZE(GameCollisionWorld*, CollisionWorld)

public:
    void onEnter() override;
    void onExit() override;

    void startEnemyGroup();
    void nextEnemyGroup(float dt);
    void onEnemyGroupFinish(float dt);
    void onAllGroupFinish();
    void nextEndBoss(engine::Ref* notification);
    // Where the next boss stage starts: the start of the first group above 4099, or
    // (0, 0).
    engine::Point getNextGroupPos();

private:
    bool validIndex(int index) const;
    void launch(int index);
    // At the level's start: waves for the map's first groups (up to kWavesReady), with
    // room for the particles of its largest entry path, waiting as ended waves wait.
    void makeWavesReady();
    // A wave for `group`: an ended one set up again, or a new one (kept); null as create.
    SpriteMonsterGroup* waveFor(FightObjectGroup* group);
    // Tells the running battle, if any, of `event`.
    void reportToBattle(void (BattleLayerInterface::*event)());

    GameMap* m_currGameMap = nullptr;
    // Every wave made, retained: one that only this list holds has ended.
    std::vector<engine::RefPtr<SpriteMonsterGroup>> m_waves;
};
