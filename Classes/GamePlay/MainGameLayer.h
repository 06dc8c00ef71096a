#pragma once

#include "Classes/GamePlay/GameTouchWorld.h"

namespace engine {
class Scene;
}

// The battle: a single layer, alone in its scene, that is the battle's collision world
// and conducts one battle from loading to result.
class MainGameLayer : public GameTouchWorld {
public:
    // Prefer create(); construction alone leaves the object uninitialised.
    MainGameLayer() = default;
    // The battle layer alive now (borrowed), or null. Set when one is created; cleared
    // when that one is destroyed.
    static MainGameLayer* g_CurrMainGameLayer;

    static constexpr int kLayerZOrder = 1024;

    // A new scene holding a new battle layer (both autoreleased), or null.
    static engine::Scene* scene();
    static MainGameLayer* create();
    ~MainGameLayer() override;
    bool init() override;

    // The field is empty: nothing to do here; the wave controller ends the level.
    void onBattleFiledClear() override {}

    // Every enemy bullet on screen becomes a coin (the shield's effect).
    void turnMonsterFireToGold();
    // The same, as a scheduler callback.
    void turnMonsterFireToGold(float dt);
};
