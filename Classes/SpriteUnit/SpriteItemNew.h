#pragma once

#include <string>

#include "Classes/SpriteUnit/Bresenham.h"
#include "Classes/SpriteUnit/SpriteUnit.h"

namespace engine {
class ActionInterval;
}

// A pickup (group 2), named by its kind: "coin_01" (5 gold), "coin_02" (20), any other
// coin-like name (100), "item_shield" (a shield), "item_bomb" (a bomb) and "item_up" (one
// main fire level for the plane). Coins and shields pop up, fall off the screen in 2 s
// and, from 0.5 s on, are pulled in by the plane once it is within 300 units (an
// accelerating magnet that stops when the plane dies); "item_up" and "item_bomb" wander
// around the screen until collected. Collection hides the pickup at once, counts once and
// removes it on the next frame.
//
// While the magnet pulls a pickup the walker alone places it (the fall is held), so the
// world's unit pass sees the pickup where it is drawn.
//
// The walker, the action that holds the fall and the wandering walk are made with the
// pickup and reused, so a pull and a wander leg start without allocating. TargetSprite is borrowed.
class SpriteItemNew : public SpriteUnit {
public:
    static constexpr float kMagnetRange = 300;
    static constexpr float kMagnetStartSpeed = 20;
    static constexpr float kMagnetAcceleration = 20;
    static constexpr float kFallTime = 2.0f;
    static constexpr float kMagnetDelay = 0.5f;
    static constexpr float kWanderLegTime = 5.0f;

    // Prefer create(); construction alone leaves the object uninitialised.
    SpriteItemNew() = default;
    // Autoreleased, or null when the pickup's picture is missing.
    static SpriteItemNew* create(const char* name);
    ~SpriteItemNew() override;

    using SpriteUnit::init;
    bool init(const char* name) override;

    // Magnet speed, unit steps per frame.
    ZX_SYNTHESIZE(float, MoveSpeed)
    ZX_SYNTHESIZE(float, RandomMoveCount)
    ZX_SYNTHESIZE(float, MoveAngle)
    ZX_SYNTHESIZE(engine::Sprite*, TargetSprite)

public:
    virtual std::string getItemName() const { return m_ItemName; }
    virtual void setItemName(const std::string& name) { m_ItemName = name; }

    void OnCollisionedByUnit(CollisionNode* other) override;
    void onEnter() override;
    void onExit() override;

    // Cancels every scheduled callback (running actions go on) and drops the walker.
    void PrepareMove();
    void MoveDown();
    void MoveInScreen();
    void MoveRandom();
    void MoveToTarget(float dt);
    void updateMoveToTarget(float dt);
    void EndMove();
    void EndMove(float dt);

    // The walker while the magnet pulls the pickup, null otherwise.
    const Bresenham* getBresenham() const { return m_pulled ? &m_walker : nullptr; }

    // Whether the pickup wanders rather than falls.
    bool isWandering() const;

protected:
    std::string m_ItemName;

private:
    void applyEffect();
    engine::Point randomScreenPoint() const;
    // The pull takes the pickup off its fall (it is still removed when the fall would
    // have ended) and gives it back, straight down, when the pull stops.
    void holdFall();
    void releaseToFall();
    // Seconds of the fall left as of the start of the fall action now running.
    float takeFallLeft();

    float m_fallLeft = 0;
    float m_fallEndY = 0;
    Bresenham m_walker;
    bool m_pulled = false;
    engine::ActionInterval* m_fallHold = nullptr;   // owned (retained)
    engine::ActionInterval* m_wanderLeg = nullptr;  // owned (retained)
};
