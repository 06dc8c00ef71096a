#pragma once

#include <cstdint>

#include "Classes/GamePlay/tCollisionParticle.h"
#include "Classes/SpriteUnit/FightObject.h"
#include "engine/scene/Sprite.h"

class GameCollisionWorld;

// The base of every battle sprite: a sprite carrying one FightObject, which the
// collision world can register, test and notify.
//
// The world caches the shapes of the nodes it tests bullets against. It learns of
// changes through this class's setters (position, shape type, centre offset, radius,
// box, collidable flag, side), so those fields must change through their setters; a
// subclass overriding one of them calls this class's version.
class CollisionNode : public engine::Sprite, public virtual FightObject {
public:
    // Prefer create(); construction alone leaves the object uninitialised.
    CollisionNode() = default;
    ~CollisionNode() override;

    // A bullet hit the node. Does nothing here.
    virtual void OnCollisioned(tCollisionParticle particle) {}
    // Another unit touched the node. Does nothing here.
    virtual void OnCollisionedByUnit(CollisionNode* other) {}
    // The world the node is registered in (borrowed), or null.
    // The world forgets the node when it dies, and clears this pointer if it dies first.
    // Overrides call this version.
    virtual GameCollisionWorld* getCollisionWorld() const { return m_CollisionWorld; }
    virtual void setCollisionWorld(GameCollisionWorld* world);
    // Id of the wave particle that drives the node (0: none). Particle records move in
    // their pool, so the wave keeps the id and looks the record up with findParticle.
    virtual std::uint32_t getParticle() const { return m_Particle; }
    virtual void setParticle(std::uint32_t particleId) { m_Particle = particleId; }

    void setPosition(const engine::Point& p) override;
    using engine::Node::setPosition;
    void setCollisionShapeType(CollisionShapeType value) override;
    void setCollisionCenterOffset(const engine::Point& value) override;
    void setCollisionRadius(float value) override;
    void setCollisionRect(const engine::Rect& value) override;
    void setCollisonable(bool value) override;
    void setUnitGroup(UnitGroup value) override;

protected:
    GameCollisionWorld* m_CollisionWorld = nullptr;
    std::uint32_t m_Particle = 0;

private:
    friend class GameCollisionWorld;
    // The world is going away: drop the pointer without calling it.
    void forgetCollisionWorld();
    void shapeChanged();
};
