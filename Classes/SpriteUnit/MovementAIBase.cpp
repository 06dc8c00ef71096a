/*
 * Uses a particle emitter as a path: the one particle it may have alive traces the movement, and
 * its positions and its end go to the delegate.
 */
#include "Classes/SpriteUnit/MovementAIBase.h"

#include "Classes/SpriteUnit/MovementDelegate.h"
#include "engine/core/Random.h"

MovementAIBase* MovementAIBase::create(const char* file) {
    return engine::createWithInit<MovementAIBase>(file);
}

bool MovementAIBase::init(const char* file) {
    if (!file) return false;
    m_PlistFile = file;
    return restart();
}

bool MovementAIBase::restart() {
    // Loading comes first so that the settings below override the file's. The delegate is cleared
    // as well, so an owner must set it again after each restart to hear of the movement.
    if (!initWithFile(m_PlistFile)) return false;
    setRandom(&engine::Random::shared());
    setTotalParticles(1);
    setStartSize(1.0f);
    setEndSize(1.0f);
    setSourcePosition({0, 0});
    setPositionType(engine::PositionType::Free);
    m_MoveDelegate = nullptr;
    return true;
}

void MovementAIBase::updateParticle(engine::Particle&, const engine::Point& drawPos) {
    if (m_MoveDelegate) m_MoveDelegate->onUpdatePosition(frameToWorld(drawPos));
}

void MovementAIBase::onParticleEnd(engine::Particle&) {
    if (m_MoveDelegate) m_MoveDelegate->onEndMovement();
}
