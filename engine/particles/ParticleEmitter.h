#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/particles/EmitterConfig.h"
#include "engine/particles/Particle.h"
#include "engine/particles/ParticlePool.h"
#include "engine/scene/Node.h"

namespace engine {

class Dictionary;
class Random;
class Texture2D;

// A quad particle emitter read from a property-list description (or built in code).
//
// Simulation and drawing are separate: `update` (run by the scheduler once per frame
// while the node is running and not paused, after the plain node updates) emits, ages
// and moves particles and calls the hooks; `draw` only turns the living particles into
// quads. An emitter can therefore be invisible, or have one-unit particles, and still
// drive gameplay.
//
// One update with frame time dt, in this order:
//  1. emission: while active, the emit counter grows by dt (not while the pool is full)
//     and one particle is emitted per emit interval, up to the total-particle limit;
//  2. elapsed time: while active it grows by dt; past a non-negative duration the
//     emitter stops (live particles play out);
//  3. every living particle, new ones included: its time to live drops by dt; unless that
//     leaves it at 0 or below, it moves (gravity or radius mode) and its size and spin
//     change. Then, in pool order, a particle at 0 or below ends (end hook, then
//     removed); otherwise `updateParticle` is called with it and its draw position in
//     emitter space, and if the hook leaves its time to live at 0 or below, it ends right
//     after the hook. Ending moves the last particle into the freed slot, so the pool
//     stays packed;
//  4. finishing: an emitter with auto-remove on, a non-negative duration, no emission
//     (stopped or its duration passed) and no live particle, that has emitted since its
//     last reset or has run its duration out, stops its updates, leaves its parent (with
//     cleanup) and then calls `onFinish`. A stopped emitter whose duration was set to
//     the stop marker 10.0 in code finishes the same way even if it never emitted.
//
// Position types: a particle's anchor (birth origin) is recorded in world space (free),
// the parent's space (relative) or the emitter's own space (grouped); its motion is an
// offset in the emitter's axes. Its draw position in emitter space is the anchor
// converted into the emitter's current space plus the offset, so a free particle keeps
// its world position when the emitter moves, and a relative one follows the parent.
//
// Randomness comes from the engine's seeded generator: the cosmetic stream unless another
// is chosen with `setRandom`. Emitters that drive gameplay (bullets, paths, waves) choose
// the gameplay stream, Random::shared(), themselves.
//
// Subclasses override the hooks. A plain ParticleEmitter makes no per-particle virtual
// call at all, and a subclass whose per-particle work is hot can make none either: its
// update() calls updateWith() with the hook as an inline callable (ParticleUpdate.h).
class ParticleEmitter : public Node {
public:
    static constexpr float kDurationInfinity = -1;
    static constexpr float kStopMarkerDuration = 10.0f;
    static constexpr float kStartSizeEqualToEndSize = -1;
    static constexpr float kStartRadiusEqualToEndRadius = -1;
    static constexpr int kUpdatePriority = 1;

    // Autoreleased. Null (logged) when the file cannot be read; a malformed file gives an
    // emitter that never emits (logged).
    static ParticleEmitter* create(const std::string& plistFile);
    // From a description dictionary of engine Strings (borrowed, not copied). Texture file
    // names are relative to `baseDir` ("" is the asset root).
    static ParticleEmitter* createWithDictionary(const Dictionary* dict,
                                                 const std::string& baseDir = "");
    static ParticleEmitter* createWithConfig(const EmitterConfig& config);

    ~ParticleEmitter() override;
    // An emitter without settings (no particles, rate 0), for configuring in code.
    bool init() override;
    // Descriptions from files are cached (EmitterConfigCache): an emitter per volley
    // costs no parsing. Returns false only when the file cannot be read. On an emitter
    // that has run (off the scene), an init starts it over exactly as a new one: its
    // particles, counters and ids go with the old settings.
    bool initWithFile(const std::string& plistFile);
    bool initWithDictionary(const Dictionary* dict, const std::string& baseDir = "");
    bool initWithConfig(const EmitterConfig& config);
    // For pools: the node's properties (Node::resetForReuse) and everything an emitter
    // sets up or keeps while it runs (particles, particle ids, auto-remove, the random
    // stream) back to a new emitter's, keeping the particles' storage. An init that follows
    // then gives exactly what `new` and that init give. Refused as Node's is.
    bool resetForReuse() override;
    // Whether initWithConfig(config) would find the particles' storage large enough.
    bool hasRoomFor(const EmitterConfig& config) const;
    // Makes room for `count` particles at once (for pools whose emitters serve effects of
    // different sizes); the storage never shrinks.
    void reserveParticles(std::size_t count) { m_pool.reserve(count); }

    void onEnter() override;
    void onExit() override;
    void update(float dt) override;
    void draw(DrawList& list, const AffineTransform& world, std::uint8_t opacity,
              const Color3B& color) override;

    // --- running ---
    // No more emission; live particles play out. Elapsed time and emit counter restart.
    void stopSystem();
    // Emission starts again from elapsed time 0; live particles carry on.
    void resetSystem();
    bool isActive() const { return m_active; }
    // True while its update runs (a hook of it may be what is calling).
    bool isUpdating() const { return m_inUpdate; }
    bool isFull() const { return m_pool.size() >= static_cast<std::size_t>(m_total); }
    // Seconds emitted since the emitter was (re)started.
    double getElapsed() const { return m_elapsed; }

    // --- living particles ---
    std::size_t getParticleCount() const { return m_pool.size(); }
    // Living particles of all emitters together (emitters live on the main thread).
    static std::size_t liveParticleCount() { return s_liveParticles; }
    // In pool order. Valid until the next update (or a change of the total).
    ParticleRange particles() { return ParticleRange(m_pool); }
    // The living particle with `id`, if there is one. Valid until the next update.
    std::optional<Particle> findParticle(std::uint32_t id);
    // Current colour of a living particle of this emitter (clamped to 0..1).
    Color4F colorOf(const Particle& p) const;
    // Draw position of a living particle in emitter space, from the current transforms.
    Point particlePosition(const Particle& p) const;
    // Emitter space to world space with the transform taken at the start of this frame's
    // update: cheap, and exact inside the hooks. Elsewhere use convertToWorldSpace.
    Point frameToWorld(const Point& local) const { return m_frameNodeToWorld.apply(local); }
    const AffineTransform& frameNodeToWorld() const { return m_frameNodeToWorld; }

    // --- settings (they shape particles emitted from now on) ---
    // Pool size. Shrinking drops the particles beyond the new size (without end hooks).
    // The emission rate is not derived again. Applied after the update when called from a
    // hook.
    void setTotalParticles(int total);
    int getTotalParticles() const { return m_total; }
    EmitterMode getEmitterMode() const { return m_mode; }
    // Particles per second; infinite refills the pool on every update; 0 never emits.
    // Derived from the description as total ÷ life.
    void setEmissionRate(float perSecond);
    float getEmissionRate() const { return m_emissionRate; }
    // Seconds; negative (kDurationInfinity) emits forever. Setting kStopMarkerDuration
    // arms the stop marker (see the class comment).
    void setDuration(float seconds);
    float getDuration() const { return m_duration; }
    void setLife(float seconds) { m_life = seconds; }
    float getLife() const { return m_life; }
    void setLifeVar(float seconds) { m_lifeVar = seconds; }
    float getLifeVar() const { return m_lifeVar; }
    // Emission angle in degrees, counter-clockwise from +x (90 is up).
    void setAngle(float degrees);
    float getAngle() const;
    void setAngleVar(float degrees);
    float getAngleVar() const;
    // Where particles are born, in emitter space (units). Starts at (0, 0).
    void setSourcePosition(const Point& p) { m_sourcePosition = p; }
    const Point& getSourcePosition() const { return m_sourcePosition; }
    // Half extents of the spawn box around the source position.
    void setPosVar(const Point& v) { m_posVar = v; }
    const Point& getPosVar() const { return m_posVar; }
    // Changing it keeps living particles where they are.
    void setPositionType(PositionType type);
    PositionType getPositionType() const { return m_positionType; }

    // Gravity mode (ignored in radius mode). Units/s and units/s².
    void setSpeed(float v) { m_speed = v; }
    float getSpeed() const { return m_speed; }
    void setSpeedVar(float v) { m_speedVar = v; }
    float getSpeedVar() const { return m_speedVar; }
    void setGravity(const Point& g) { m_gravity = g; }
    const Point& getGravity() const { return m_gravity; }
    void setRadialAccel(float v) { m_radialAccel = v; }
    float getRadialAccel() const { return m_radialAccel; }
    void setRadialAccelVar(float v) { m_radialAccelVar = v; }
    void setTangentialAccel(float v) { m_tangentialAccel = v; }
    float getTangentialAccel() const { return m_tangentialAccel; }
    void setTangentialAccelVar(float v) { m_tangentialAccelVar = v; }
    // Spin follows the direction of travel (0 flying up, 90 flying right).
    void setRotationIsDir(bool on) { m_rotationIsDir = on; }
    bool getRotationIsDir() const { return m_rotationIsDir; }

    // Radius mode (ignored in gravity mode). Units; degrees/s counter-clockwise.
    void setStartRadius(float v) { m_startRadius = v; }
    float getStartRadius() const { return m_startRadius; }
    void setStartRadiusVar(float v) { m_startRadiusVar = v; }
    void setEndRadius(float v) { m_endRadius = v; }
    float getEndRadius() const { return m_endRadius; }
    void setEndRadiusVar(float v) { m_endRadiusVar = v; }
    void setRotatePerSecond(float degrees);
    float getRotatePerSecond() const;
    void setRotatePerSecondVar(float degrees);

    // Edge of the square particle, units; end size kStartSizeEqualToEndSize keeps the
    // start size.
    void setStartSize(float v) { m_startSize = v; }
    float getStartSize() const { return m_startSize; }
    void setStartSizeVar(float v) { m_startSizeVar = v; }
    void setEndSize(float v) { m_endSize = v; }
    float getEndSize() const { return m_endSize; }
    void setEndSizeVar(float v) { m_endSizeVar = v; }
    // Spin in degrees, clockwise.
    void setStartSpin(float v) { m_startSpin = v; }
    void setStartSpinVar(float v) { m_startSpinVar = v; }
    void setEndSpin(float v) { m_endSpin = v; }
    void setEndSpinVar(float v) { m_endSpinVar = v; }
    void setStartColor(const Color4F& c) { m_startColor = c; }
    const Color4F& getStartColor() const { return m_startColor; }
    void setStartColorVar(const Color4F& c) { m_startColorVar = c; }
    void setEndColor(const Color4F& c) { m_endColor = c; }
    const Color4F& getEndColor() const { return m_endColor; }
    void setEndColorVar(const Color4F& c) { m_endColorVar = c; }

    // Retained; null draws plain squares.
    void setTexture(Texture2D* texture);
    Texture2D* getTexture() const { return m_texture; }
    // Used as given (a pair with unknown codes becomes 770/771, logged).
    void setBlendFunc(const BlendFunc& blend);
    const BlendFunc& getBlendFunc() const { return m_blend; }

    void setAutoRemoveOnFinish(bool on) { m_autoRemoveOnFinish = on; }
    bool isAutoRemoveOnFinish() const { return m_autoRemoveOnFinish; }
    // Borrowed generator for this emitter's variances (must outlive it); null restores
    // the cosmetic stream.
    void setRandom(Random* random) { m_random = random; }

    // The description this emitter was made from (its settings may have changed since).
    // False when that description was malformed.
    bool isDescriptionValid() const { return m_descriptionValid; }

protected:
    ParticleEmitter();

    // Per-particle hook, for every living particle on every update after it moved.
    // `drawPos` is where it is drawn, in emitter space (see frameToWorld). Setting
    // `p.timeToLive` to 0 or less ends it right after this call.
    virtual void updateParticle(Particle& p, const Point& drawPos) {}
    // A particle ended, for any reason; it is removed right after this call.
    virtual void onParticleEnd(Particle& p) {}
    // The emitter has finished and left its parent (see the class comment).
    virtual void onFinish() {}

    // One whole update (see the class comment) in which `hook(p, drawPos)` stands in for
    // updateParticle and is compiled into the particle loop; the end hook stays virtual.
    // A hook may also have `select(pool, toLocal, wanted)`: after the move it sets
    // wanted[i] to 0 for every particle i that `hook` would leave alone (pool order,
    // drawPos = toLocal.apply(anchor) + offset), so that those skip the call. Written as
    // one loop over the pool's arrays, it costs far less than a call per particle.
    // Defined in ParticleUpdate.h, which the caller includes.
    template <class Hook>
    void updateWith(float dt, Hook&& hook);

    // The living particles' arrays, for hooks that work on the whole pool.
    const ParticlePool& pool() const { return m_pool; }

private:
    void applyConfig(const EmitterConfig& c);
    AffineTransform localToFrame(PositionType type) const;
    void emit(std::size_t count);
    void spawnParticle(const AffineTransform& localToFrame);
    // Steps 1 and 2 of an update (and the frame's transforms); step 4.
    void beginUpdate(float dt);
    void endUpdate();
    template <bool kGravity, bool kRadTan, bool kRotDir>
    void moveParticles(float dt);
    template <bool kGravity, bool kRadTan, bool kRotDir, class Hook>
    void updateParticles(float dt, Hook& hook);
    void endParticle(std::size_t index, bool hooks);
    bool shouldFinish() const;
    void finish();
    void resizePool(int total);

    static std::size_t s_liveParticles;
    // Scratch of the update, shared by all emitters so that none allocates its own: per
    // slot, the time step of this frame's move, and whether the hook's select wants the
    // call (an update run from inside another's hooks takes storage of its own).
    static std::vector<float> s_steps;
    static std::vector<std::uint8_t> s_wanted;
    static bool s_wantedInUse;
    ParticlePool m_pool;

    std::uint32_t m_nextId = 0;

    EmitterMode m_mode = EmitterMode::Gravity;
    int m_total = 0;
    float m_emissionRate = 0;
    double m_emitInterval = 0;
    float m_duration = kDurationInfinity;
    float m_life = 0, m_lifeVar = 0;
    float m_angle = 0, m_angleVar = 0;  // radians
    Point m_sourcePosition;
    Point m_posVar;
    PositionType m_positionType = PositionType::Free;

    float m_speed = 0, m_speedVar = 0;
    Point m_gravity;
    float m_radialAccel = 0, m_radialAccelVar = 0;
    float m_tangentialAccel = 0, m_tangentialAccelVar = 0;
    bool m_rotationIsDir = false;

    float m_startRadius = 0, m_startRadiusVar = 0;
    float m_endRadius = 0, m_endRadiusVar = 0;
    float m_rotatePerSecond = 0, m_rotatePerSecondVar = 0;  // radians/s

    float m_startSize = 0, m_startSizeVar = 0;
    float m_endSize = 0, m_endSizeVar = 0;
    float m_startSpin = 0, m_startSpinVar = 0;
    float m_endSpin = 0, m_endSpinVar = 0;
    Color4F m_startColor{0, 0, 0, 0}, m_startColorVar{0, 0, 0, 0};
    Color4F m_endColor{0, 0, 0, 0}, m_endColorVar{0, 0, 0, 0};

    Texture2D* m_texture = nullptr;  // retained
    BlendFunc m_blend;

    bool m_active = true;
    double m_elapsed = 0;
    double m_emitCounter = 0;
    bool m_autoRemoveOnFinish = false;
    bool m_emittedSinceReset = false;
    bool m_durationEnded = false;
    bool m_stopMarker = false;
    bool m_descriptionValid = true;
    // Some living particle may have radial or tangential acceleration.
    bool m_anyRadTan = false;
    bool m_inUpdate = false;
    bool m_endHooks = false;  // onParticleEnd may be overridden
    int m_pendingTotal = -1;
    Random* m_random = nullptr;

    // Taken at the start of each update.
    AffineTransform m_frameNodeToWorld;
    AffineTransform m_frameToLocal;
};

}  // namespace engine
