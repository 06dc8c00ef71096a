#pragma once

#include "Classes/GamePlay/GameCollisionWorld.h"
#include "Classes/Synthesize.h"
#include "engine/core/Geometry.h"

namespace engine {
struct Touch;
}
class SpriteHero;

// The collision world that the player steers the plane in. It takes touches for the
// whole screen, one finger at a time, ahead of the menus and without swallowing them, so
// buttons over the battle still work.
//
// Steering is relative: the plane moves by the finger's displacement, never to the
// finger. A move that would put the plane's centre off the screen (540 × 960; the edge
// itself is allowed) is dropped, not clamped. The plane banks while it moves and shows
// its neutral picture 0.5 s after the finger stops. While the game is paused touches
// only change which finger is followed.
class GameTouchWorld : public GameCollisionWorld {
public:
    // Prefer create(); construction alone leaves the object uninitialised.
    GameTouchWorld() = default;
    static constexpr int kTouchPriority = -1001;
    static constexpr float kNeutralDelay = 0.5f;

    static GameTouchWorld* create();
    bool init() override;

    // The plane being steered (borrowed; the battle layer clears it when the plane goes),
    // or null.
    ZX_SYNTHESIZE(SpriteHero*, PlaySpriteUnit)
    // Heading of the last finger move, degrees clockwise from straight up.
    ZX_SYNTHESIZE(float, TouchAngle)
    ZX_SYNTHESIZE(float, TouchDistance)
    ZX_SYNTHESIZE_PASS_BY_REF(engine::Point, LastTouchPoint)
    // The one touch being followed, or null. The dispatcher hands out a fresh record for
    // every event, so the pointer is that of the finger's latest event and is only for
    // telling "a finger is followed" from "none"; the finger is recognised by its id.
    ZX_SYNTHESIZE(engine::Touch*, CurrTouch)

public:
    bool ccTouchBegan(engine::Touch* touch) override;
    void ccTouchMoved(engine::Touch* touch) override;
    void ccTouchEnded(engine::Touch* touch) override;
    void ccTouchCancelled(engine::Touch* touch) override;

    void OnTouchBegin(engine::Point p);
    void OnTouchMoved(engine::Point p);
    // Also called by the battle layer when it brings in a revived plane.
    void OnTouchEnded(engine::Point p);
    void onChangeStyle(float dt);

private:
    bool follows(const engine::Touch* touch) const;

    int m_currTouchId = -1;
};
