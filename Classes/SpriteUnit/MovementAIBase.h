#pragma once

#include <string>

#include "Classes/Synthesize.h"
#include "engine/particles/ParticleEmitter.h"

class MovementDelegate;

// A flight path: a particle description run as an emitter of one invisible particle,
// whose world position is handed to the delegate on every frame. When the particle's
// life ends the delegate hears that the path is over, once.
//
// The particle is free (it keeps its world position if the emitter node moves); the
// owner places the emitter where the path starts and never moves it afterwards. To
// abandon a path the owner clears the delegate and removes the emitter.
class MovementAIBase : public engine::ParticleEmitter {
public:
    // Prefer create(); construction alone leaves the object uninitialised.
    MovementAIBase() = default;
    // Autoreleased; null when `file` cannot be read. A battle's enemies take theirs from
    // their world's MovementAIPool.
    static MovementAIBase* create(const char* file);
    using engine::ParticleEmitter::init;  // the plain form stays reachable
    virtual bool init(const char* file);
    // Starts the path over exactly as a new one of its file (the description applied
    // again, no delegate); for a path off the scene. False when the file cannot be read.
    bool restart();

    // Receiver of the path (borrowed; it must clear itself before it dies), or null.
    ZX_SYNTHESIZE(MovementDelegate*, MoveDelegate)
    ZX_SYNTHESIZE_PASS_BY_REF(std::string, PlistFile)
    // PlistFile without a copy.
    const std::string& file() const { return m_PlistFile; }

protected:
    void updateParticle(engine::Particle& p, const engine::Point& drawPos) override;
    void onParticleEnd(engine::Particle& p) override;
};
