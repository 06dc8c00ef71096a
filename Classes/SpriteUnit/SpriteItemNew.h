#pragma once

#include <string>

#include "Classes/SpriteUnit/Bresenham.h"
#include "Classes/SpriteUnit/SpriteUnit.h"
#include "engine/core/Ref.h"
#include "engine/time/Action.h"
#include "engine/time/ActionCurves.h"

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
// Everything a pickup runs (the fall, the walker, the action that holds or ends the fall,
// the wandering walk, its frame loop or spinning rings) is made with the pickup and
// reused, so a drop, a pull and a wander leg allocate nothing once the pickup exists, and
// `restart` makes one that has left the battle ready for the next drop (DropItemFactory
// keeps them). Pickups of a kind share one frame animation. TargetSprite is borrowed.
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

    // Takes a pickup that has left its world (collected or gone) back to the state
    // create() gives it: at the origin, shown, collectable, nothing scheduled or running,
    // its first picture and its rings unturned.
    void restart();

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
    // Starts the frame loop (coins) or the rings' spins (the others) on entering.
    void startLooks();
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
    engine::RefPtr<engine::Texture2D> m_picture;  // what create() shows first
    engine::RefPtr<engine::Action> m_frameLoop;   // coins
    engine::Sprite* m_rings[2] = {};              // children (the other kinds)
    engine::RefPtr<engine::Action> m_ringSpins[2];
    engine::RefPtr<engine::BezierTo> m_fallCurve;  // falling kinds, part of m_fall
    engine::RefPtr<engine::Action> m_fall;
    engine::ActionInterval* m_fallHold = nullptr;   // owned (retained)
    engine::ActionInterval* m_wanderLeg = nullptr;  // owned (retained)
};
