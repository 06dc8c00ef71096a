/*
 * Passes each change to the base class first and then tells the world the node is registered in,
 * so the world drops cached shapes only after the new value is in place. A node without a world
 * reports nothing.
 */
#include "Classes/GamePlay/CollisionNode.h"

#include "Classes/GamePlay/GameCollisionWorld.h"

CollisionNode::~CollisionNode() {
    if (m_CollisionWorld) m_CollisionWorld->unlinkNode(this);
}

void CollisionNode::setCollisionWorld(GameCollisionWorld* world) {
    // Registering again with the same world, as happens when a node is added twice, must not
    // unlink and link it anew.
    if (world == m_CollisionWorld) return;
    if (m_CollisionWorld) m_CollisionWorld->unlinkNode(this);
    m_CollisionWorld = world;
    if (world) world->linkNode(this);
}

// The world's destructor calls this while walking its list of linked nodes, so it only clears the
// pointer.
void CollisionNode::forgetCollisionWorld() {
    m_CollisionWorld = nullptr;
}

void CollisionNode::shapeChanged() {
    if (m_CollisionWorld) m_CollisionWorld->onCollisionShapeChanged(this);
}

void CollisionNode::setPosition(const engine::Point& p) {
    engine::Sprite::setPosition(p);
    shapeChanged();
}

void CollisionNode::setCollisionShapeType(CollisionShapeType value) {
    FightObject::setCollisionShapeType(value);
    shapeChanged();
}

void CollisionNode::setCollisionCenterOffset(const engine::Point& value) {
    FightObject::setCollisionCenterOffset(value);
    shapeChanged();
}

void CollisionNode::setCollisionRadius(float value) {
    FightObject::setCollisionRadius(value);
    shapeChanged();
}

void CollisionNode::setCollisionRect(const engine::Rect& value) {
    FightObject::setCollisionRect(value);
    shapeChanged();
}

void CollisionNode::setCollisonable(bool value) {
    FightObject::setCollisonable(value);
    shapeChanged();
}

void CollisionNode::setUnitGroup(UnitGroup value) {
    FightObject::setUnitGroup(value);
    // The side it left must forget it as well.
    if (m_CollisionWorld) m_CollisionWorld->onCollisionShapeChanged(nullptr);
}
