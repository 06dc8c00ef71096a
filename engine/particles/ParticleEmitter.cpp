/*
 * Runs a particle emitter: it copies a description into its own fields, gives birth to particles
 * in a packed pool, ends them and turns the living ones into quads. The factories and inits lead
 * to applyConfig, which starts a run from scratch. Each frame, update goes through updateWith,
 * with beginUpdate doing transforms, emission and duration, and endUpdate applying a postponed
 * pool size and finishing. The live count is shared by all emitters, so code that adds or drops
 * particles must adjust it too.
 */
#include "engine/particles/ParticleEmitter.h"

#include <algorithm>
#include <cmath>
#include <typeinfo>

#include "engine/core/Dictionary.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/particles/EmitterConfigCache.h"
#include "engine/particles/ParticleUpdate.h"
#include "engine/render/QuadBuilder.h"
#include "engine/render/Texture2D.h"

namespace engine {

namespace {

// Where a step divides by the time to live, a zero life must not give infinities.
constexpr float kMinLifeDivisor = 0.0001f;

// The particles reserved at once for a pool of `total`: what a normal effect needs; bigger
// pools grow geometrically.
std::size_t reserveFor(int total) {
    // A negative total counts as 0, and a total of 10000 reserves 4096 slots at first.
    return std::min<std::size_t>(static_cast<std::size_t>(std::max(0, total)), 4096);
}

// Slots of the update's shared scratch made with the first emitter.
constexpr std::size_t kScratchKept = 1024;

// NaN (from absurd descriptions) clamps to 0 as well, so colours always convert safely.
float clamp01(float v) {
    // NaN fails the first comparison and so takes the 0 branch.
    return v > 0 ? (v < 1 ? v : 1) : 0;
}

Color4F clamped(const Color4F& c) {
    return {clamp01(c.r), clamp01(c.g), clamp01(c.b), clamp01(c.a)};
}

}  // namespace

ParticleEmitter::ParticleEmitter() = default;

std::size_t ParticleEmitter::s_liveParticles = 0;
std::vector<float> ParticleEmitter::s_steps;
std::vector<std::uint8_t> ParticleEmitter::s_wanted;
bool ParticleEmitter::s_wantedInUse = false;

ParticleEmitter::~ParticleEmitter() {
    // Particles still in the pool leave the shared count without end hooks: the subclass part is
    // already destroyed here.
    s_liveParticles -= m_pool.size();
    safeRelease(m_texture);
}

ParticleEmitter* ParticleEmitter::create(const std::string& plistFile) {
    auto* e = new ParticleEmitter();
    if (e->initWithFile(plistFile)) {
        e->autorelease();
        return e;
    }
    // Not yet autoreleased, so a failed emitter is deleted directly.
    delete e;
    return nullptr;
}

ParticleEmitter* ParticleEmitter::createWithDictionary(const Dictionary* dict,
                                                       const std::string& baseDir) {
    auto* e = new ParticleEmitter();
    if (e->initWithDictionary(dict, baseDir)) {
        e->autorelease();
        return e;
    }
    delete e;
    return nullptr;
}

ParticleEmitter* ParticleEmitter::createWithConfig(const EmitterConfig& config) {
    auto* e = new ParticleEmitter();
    if (e->initWithConfig(config)) {
        e->autorelease();
        return e;
    }
    delete e;
    return nullptr;
}

bool ParticleEmitter::init() {
    // Configured in code: nothing was malformed, it simply starts without settings.
    EmitterConfig blank = EmitterConfig::empty("(code)");
    blank.valid = true;
    return initWithConfig(blank);
}

bool ParticleEmitter::initWithFile(const std::string& plistFile) {
    std::shared_ptr<const EmitterConfig> config = EmitterConfigCache::shared().load(plistFile);
    // Null means the file could not be read. A malformed file gives a non-null, invalid
    // description, so the emitter is still made.
    return config && initWithConfig(*config);
}

bool ParticleEmitter::initWithDictionary(const Dictionary* dict, const std::string& baseDir) {
    if (!dict) {
        log("particles: no description dictionary given");
        return false;
    }
    return initWithConfig(EmitterConfig::fromDictionary(*dict, baseDir, "(dictionary)"));
}

bool ParticleEmitter::initWithConfig(const EmitterConfig& config) {
    if (!Node::init()) return false;
    applyConfig(config);
    return true;
}

// Node's refusal comes first, so a refused reset leaves the particles untouched. Auto-remove and
// the random stream are cleared here because applyConfig leaves them alone; settings such as speed
// and colour stay until the next init overwrites them.
bool ParticleEmitter::resetForReuse() {
    if (!Node::resetForReuse()) return false;
    s_liveParticles -= m_pool.size();
    m_pool.clear();
    m_nextId = 0;
    m_autoRemoveOnFinish = false;
    m_anyRadTan = false;
    m_endHooks = false;
    m_pendingTotal = -1;
    m_random = nullptr;
    m_frameNodeToWorld = {};
    m_frameToLocal = {};
    return true;
}

bool ParticleEmitter::hasRoomFor(const EmitterConfig& config) const {
    // Compares with the first reservation, not the full total: 4096 slots are enough for a
    // description of 10000 particles, whose pool may still grow while it runs.
    return m_pool.capacity() >= reserveFor(config.maxParticles);
}

void ParticleEmitter::applyConfig(const EmitterConfig& c) {
    m_descriptionValid = c.valid;
    m_mode = c.emitterType;
    // The count must drop before the clear, while the pool still knows its size. No end hooks run
    // for these particles.
    s_liveParticles -= m_pool.size();
    m_pool.clear();
    resizePool(c.maxParticles);
    m_duration = c.duration;
    // Only setDuration arms the marker; a description with a duration of 10 does not.
    m_stopMarker = false;
    m_life = c.particleLifespan;
    m_lifeVar = c.particleLifespanVariance;
    m_angle = degreesToRadians(c.angle);
    m_angleVar = degreesToRadians(c.angleVariance);
    // The described position gives way to the origin, but its variance is kept as the spawn box.
    m_sourcePosition = {};
    m_posVar = c.sourcePositionVariance;
    m_positionType = c.positionType;

    m_speed = c.speed;
    m_speedVar = c.speedVariance;
    m_gravity = c.gravity;
    m_radialAccel = c.radialAcceleration;
    m_radialAccelVar = c.radialAccelVariance;
    m_tangentialAccel = c.tangentialAcceleration;
    m_tangentialAccelVar = c.tangentialAccelVariance;
    m_rotationIsDir = c.rotationIsDir;

    // In radius mode a particle starts at the described maximum radius and travels to the minimum.
    m_startRadius = c.maxRadius;
    m_startRadiusVar = c.maxRadiusVariance;
    m_endRadius = c.minRadius;
    m_endRadiusVar = c.minRadiusVariance;
    m_rotatePerSecond = degreesToRadians(c.rotatePerSecond);
    m_rotatePerSecondVar = degreesToRadians(c.rotatePerSecondVariance);

    m_startSize = c.startParticleSize;
    m_startSizeVar = c.startParticleSizeVariance;
    m_endSize = c.finishParticleSize;
    m_endSizeVar = c.finishParticleSizeVariance;
    m_startSpin = c.rotationStart;
    m_startSpinVar = c.rotationStartVariance;
    m_endSpin = c.rotationEnd;
    m_endSpinVar = c.rotationEndVariance;
    m_startColor = c.startColor;
    m_startColorVar = c.startColorVariance;
    m_endColor = c.finishColor;
    m_endColorVar = c.finishColorVariance;
    m_blend = c.blend;
    setTexture(c.texture.get());

    // The rate is always derived, never read: total ÷ life.
    if (c.maxParticles <= 0) {
        m_emissionRate = 0;
    } else if (c.particleLifespan <= 0) {
        // Becomes an emit interval of 0, with which beginUpdate fills the pool in one go.
        m_emissionRate = INFINITY;
    } else {
        m_emissionRate = static_cast<float>(c.maxParticles) / c.particleLifespan;
    }
    // Derives the emit interval too: 100 particles with a life of 2 s give 50 per second, so 0.02
    // s.
    setEmissionRate(m_emissionRate);

    m_active = true;
    m_elapsed = 0;
    m_emitCounter = 0;
    m_emittedSinceReset = false;
    m_durationEnded = false;
    // What running left behind goes too: an emitter given its description again (reused)
    // runs exactly like a new one, down to its particle ids.
    m_nextId = 0;
    m_anyRadTan = false;
    m_pendingTotal = -1;
    m_frameNodeToWorld = m_frameToLocal = AffineTransform();
}

void ParticleEmitter::onEnter() {
    Node::onEnter();
    scheduleUpdateWithPriority(kUpdatePriority);
}

void ParticleEmitter::onExit() {
    unscheduleUpdate();
    Node::onExit();
}

// --- running ---

void ParticleEmitter::stopSystem() {
    m_active = false;
    m_elapsed = 0;
    m_emitCounter = 0;
}

// Forgetting the earlier emission means that an emitter reset and then stopped before it emits
// does not finish on the strength of its previous run.
void ParticleEmitter::resetSystem() {
    m_active = true;
    m_elapsed = 0;
    m_emitCounter = 0;
    m_emittedSinceReset = false;
    m_durationEnded = false;
}

// --- settings ---

void ParticleEmitter::resizePool(int total) {
    m_total = std::max(0, total);
    const std::size_t room = reserveFor(m_total);
    m_pool.reserve(room);
    // The update's shared scratch has room for the largest pool made so far, and for a
    // busy effect's worth from the first emitter on: an emitter filling up in play, or a
    // larger one running for the first time, must not grow it then.
    const std::size_t scratch = std::max(room, kScratchKept);
    if (s_steps.capacity() < scratch) s_steps.reserve(scratch);
    if (s_wanted.capacity() < scratch) s_wanted.reserve(scratch);
}

void ParticleEmitter::setTotalParticles(int total) {
    // Removing particles during an update would change the slots under the loop that walks them,
    // so the request waits for endUpdate. A later call replaces an earlier one.
    if (m_inUpdate) {
        m_pendingTotal = std::max(0, total);
        return;
    }
    resizePool(total);
    // Only a subclass can override the end hook, so the object's exact class decides whether it is
    // called.
    const bool hooks = typeid(*this) != typeid(ParticleEmitter);
    // Ending from the back moves no other particle: with 8 alive and a new total of 5, slots 7, 6
    // and 5 go.
    while (m_pool.size() > static_cast<std::size_t>(m_total)) {
        endParticle(m_pool.size() - 1, hooks);
    }
}

void ParticleEmitter::setEmissionRate(float perSecond) {
    // NaN and negative rates become 0. Rate 0 and an infinite rate both get interval 0, so
    // beginUpdate must test the rate itself before it emits.
    m_emissionRate = std::isnan(perSecond) ? 0 : std::max(0.0f, perSecond);
    m_emitInterval = m_emissionRate > 0 && std::isfinite(m_emissionRate)
                         ? 1.0 / static_cast<double>(m_emissionRate)
                         : 0.0;
}

void ParticleEmitter::setDuration(float seconds) {
    m_duration = seconds;
    // An exact comparison: any value other than 10.0 disarms the marker again.
    m_stopMarker = seconds == kStopMarkerDuration;
}

void ParticleEmitter::setAngle(float degrees) {
    m_angle = degreesToRadians(degrees);
}
float ParticleEmitter::getAngle() const {
    return radiansToDegrees(m_angle);
}
void ParticleEmitter::setAngleVar(float degrees) {
    m_angleVar = degreesToRadians(degrees);
}
float ParticleEmitter::getAngleVar() const {
    return radiansToDegrees(m_angleVar);
}
void ParticleEmitter::setRotatePerSecond(float degrees) {
    m_rotatePerSecond = degreesToRadians(degrees);
}
float ParticleEmitter::getRotatePerSecond() const {
    return radiansToDegrees(m_rotatePerSecond);
}
void ParticleEmitter::setRotatePerSecondVar(float degrees) {
    m_rotatePerSecondVar = degreesToRadians(degrees);
}

void ParticleEmitter::setPositionType(PositionType type) {
    if (type == m_positionType) return;
    if (!m_pool.empty()) {
        // Re-express every anchor in the new frame so nothing jumps.
        const AffineTransform oldToNew =
            localToFrame(type).concat(localToFrame(m_positionType).inverted());
        for (Point& anchor : m_pool.anchors) anchor = oldToNew.apply(anchor);
    }
    m_positionType = type;
}

void ParticleEmitter::setTexture(Texture2D* texture) {
    assignRetained(m_texture, texture);
}

void ParticleEmitter::setBlendFunc(const BlendFunc& blend) {
    if (!blend.isValid()) {
        log("particles: blend pair %u/%u is not valid; using 770/771", blend.src, blend.dst);
        m_blend = BlendFunc::alpha();
        return;
    }
    m_blend = blend;
}

// --- living particles ---

std::optional<Particle> ParticleEmitter::findParticle(std::uint32_t id) {
    // A linear search, because removal moves the last particle into the freed slot and ids are
    // therefore not in order.
    for (std::size_t i = 0; i < m_pool.size(); ++i) {
        if (m_pool.tags[i].id == id) return m_pool.at(i);
    }
    return std::nullopt;
}

Color4F ParticleEmitter::colorOf(const Particle& p) const {
    // A handle of another emitter's pool names no particle here.
    const std::size_t i = p.index;
    // A foreign handle's index can be in range here, so the address of its field is compared as
    // well.
    if (i >= m_pool.size() || &m_pool.timesToLive[i] != &p.timeToLive) return {0, 0, 0, 0};
    const ParticlePool::Look& look = m_pool.looks[i];
    // Colour is computed from age instead of being stepped every frame: born with 2 s and having
    // 0.5 s left, a particle is 1.5 s old, so red 1 changing by -0.5 per second is now 0.25.
    // Changing timeToLive therefore shifts the colour too.
    const float age = look.birthLife - p.timeToLive;
    return clamped({look.color.r + look.deltaColor.r * age, look.color.g + look.deltaColor.g * age,
                    look.color.b + look.deltaColor.b * age,
                    look.color.a + look.deltaColor.a * age});
}

// Maps emitter space to the space in which anchors of this type are stored; its inverse brings an
// anchor back.
AffineTransform ParticleEmitter::localToFrame(PositionType type) const {
    switch (type) {
        case PositionType::Free:
            return nodeToWorldTransform();
        case PositionType::Relative:
            return nodeToParentTransform();
        case PositionType::Grouped:
            break;
    }
    return AffineTransform::identity();
}

Point ParticleEmitter::particlePosition(const Particle& p) const {
    // The offset is added after the conversion because it is already in the emitter's axes.
    return localToFrame(m_positionType).inverted().apply(p.anchor) + p.offset;
}

// --- update ---

void ParticleEmitter::spawnParticle(const AffineTransform& toFrame) {
    // beginUpdate has made sure the generator is set. The draws below follow a fixed order, so
    // adding, removing or moving one changes what a seeded stream gives to everything after it.
    Random& rng = *m_random;
    auto r = [&rng] { return rng.nextMinus1To1(); };

    Particle p = m_pool.at(m_pool.add());
    ++s_liveParticles;
    ParticlePool::Look& look = m_pool.looks[p.index];
    p.id = ++m_nextId;
    // The unsigned counter wraps after 4294967295 births.
    if (p.id == 0) p.id = ++m_nextId;  // 0 never names a particle
    p.fresh = true;

    // The draw spans -1 to 1: a life of 2 with variance 0.5 gives 1.5 to 2.5 s, and a negative
    // result becomes 0.
    const float life = std::max(0.0f, m_life + m_lifeVar * r());
    const float div = std::max(life, kMinLifeDivisor);
    p.timeToLive = life;
    look.birthLife = life;

    // The anchor holds only the converted source position; the random spread goes into the offset,
    // in the emitter's axes.
    p.anchor = toFrame.apply(m_sourcePosition);
    p.offset = {m_posVar.x * r(), m_posVar.y * r()};

    // Both branches draw four numbers, so size, colour and spin find the same place in the stream
    // in either mode.
    if (m_mode == EmitterMode::Gravity) {
        const float dir = m_angle + m_angleVar * r();
        const float speed = m_speed + m_speedVar * r();
        p.velocity = {std::cos(dir) * speed, std::sin(dir) * speed};
        p.gravity.radialAccel = m_radialAccel + m_radialAccelVar * r();
        p.gravity.tangentialAccel = m_tangentialAccel + m_tangentialAccelVar * r();
        if (p.gravity.radialAccel != 0 || p.gravity.tangentialAccel != 0) m_anyRadTan = true;
    } else {
        const float startRadius = m_startRadius + m_startRadiusVar * r();
        const float endRadius = m_endRadius + m_endRadiusVar * r();
        p.radial.radius = startRadius;
        // The marker is tested on the setting, not on the drawn end radius, so a variance cannot
        // defeat it. Otherwise, going from 100 to 20 in 4 s gives -20 units per second.
        p.radial.deltaRadius =
            m_endRadius == kStartRadiusEqualToEndRadius ? 0 : (endRadius - startRadius) / div;
        p.radial.angle = m_angle + m_angleVar * r();
        p.radial.radiansPerSecond = m_rotatePerSecond + m_rotatePerSecondVar * r();
    }

    p.size = std::max(0.0f, m_startSize + m_startSizeVar * r());
    const float endSize = std::max(0.0f, m_endSize + m_endSizeVar * r());
    // Tests m_endSize because endSize is clamped to 0 or more and could no longer show the -1
    // marker.
    p.deltaSize = m_endSize == kStartSizeEqualToEndSize ? 0 : (endSize - p.size) / div;

    // Both colours are clamped before their difference is taken, so the change runs between two
    // displayable colours: alpha 1 to 0 over 2 s is -0.5 per second. Braced lists evaluate left to
    // right, which keeps the draws in r, g, b, a order.
    const Color4F start = clamped(
        {m_startColor.r + m_startColorVar.r * r(), m_startColor.g + m_startColorVar.g * r(),
         m_startColor.b + m_startColorVar.b * r(), m_startColor.a + m_startColorVar.a * r()});
    const Color4F end =
        clamped({m_endColor.r + m_endColorVar.r * r(), m_endColor.g + m_endColorVar.g * r(),
                 m_endColor.b + m_endColorVar.b * r(), m_endColor.a + m_endColorVar.a * r()});
    look.color = start;
    look.deltaColor = {(end.r - start.r) / div, (end.g - start.g) / div, (end.b - start.b) / div,
                       (end.a - start.a) / div};

    p.rotation = m_startSpin + m_startSpinVar * r();
    const float endSpin = m_endSpin + m_endSpinVar * r();
    p.deltaRotation = (endSpin - p.rotation) / div;
}

// The hook sees the particle while it still has its slot. Removal then puts the last particle
// there, so a caller walking upwards must visit the same index again.
void ParticleEmitter::endParticle(std::size_t index, bool hooks) {
    if (hooks) {
        Particle p = m_pool.at(index);
        onParticleEnd(p);
    }
    m_pool.remove(index);
    --s_liveParticles;
}

void ParticleEmitter::beginUpdate(float dt) {
    // From here until endUpdate, setTotalParticles only notes its request.
    m_inUpdate = true;
    m_endHooks = typeid(*this) != typeid(ParticleEmitter);
    // Covers both a stream that was never chosen and one cleared with setRandom(nullptr), before
    // the first spawn needs it.
    if (!m_random) m_random = &Random::cosmetic();

    m_frameNodeToWorld = nodeToWorldTransform();
    const AffineTransform toFrame =
        m_positionType == PositionType::Free ? m_frameNodeToWorld : localToFrame(m_positionType);
    // Inverted once per update rather than once per particle.
    m_frameToLocal = toFrame.inverted();

    if (m_active && m_emissionRate > 0) {
        const std::size_t total = static_cast<std::size_t>(m_total);
        // The counter stands still while the pool is full, so no backlog builds up to burst out
        // when slots free.
        if (m_pool.size() < total) m_emitCounter += dt;
        // With an interval of 0.02 and a counter of 0.05, two particles are emitted and 0.01
        // carries over. With interval 0 the counter never falls, and the full pool ends the loop.
        while (m_pool.size() < total && m_emitCounter > m_emitInterval) {
            spawnParticle(toFrame);
            m_emittedSinceReset = true;
            m_emitCounter -= m_emitInterval;
        }
    }
    // Time advances after emission, so the update that passes the duration still emits: with
    // duration 0, a first step above 0 emits if due and then stops.
    if (m_active) {
        m_elapsed += dt;
        if (m_duration >= 0 && m_elapsed > m_duration) {
            stopSystem();
            // stopSystem has zeroed the elapsed time, so this flag is what remembers that the
            // duration ran out.
            m_durationEnded = true;
        }
    }
    // One accelerated particle keeps the flag set until the pool is empty.
    if (m_pool.empty()) m_anyRadTan = false;
}

void ParticleEmitter::endUpdate() {
    // Must be cleared before setTotalParticles below, which would otherwise postpone the request
    // again.
    m_inUpdate = false;
    if (m_pendingTotal >= 0) {
        const int total = m_pendingTotal;
        m_pendingTotal = -1;
        setTotalParticles(total);
    }
    // Comes last because finishing may release the emitter; no member is used here afterwards.
    if (shouldFinish()) finish();
}

void ParticleEmitter::update(float dt) {
    if (typeid(*this) == typeid(ParticleEmitter)) {
        updateWith(dt, NoParticleHook{});
    } else {
        // The handle is passed by value, but its references still reach the pool, so what
        // updateParticle changes lands in the particle.
        updateWith(dt, [this](Particle p, const Point& drawPos) { updateParticle(p, drawPos); });
    }
}

bool ParticleEmitter::shouldFinish() const {
    // A negative duration rules out finishing even after stopSystem.
    if (!m_autoRemoveOnFinish || m_active || !m_pool.empty() || m_duration < 0) {
        return false;
    }
    // An emitter stopped before it emitted anything stays in place unless its duration ran out or
    // the marker is armed.
    return m_emittedSinceReset || m_durationEnded || m_stopMarker;
}

void ParticleEmitter::finish() {
    // Finishing once is enough: if the emitter is added somewhere again it starts quiet.
    m_emittedSinceReset = false;
    m_durationEnded = false;
    m_stopMarker = false;
    unscheduleUpdate();
    // The parent may hold the last reference; this one keeps the object alive until onFinish has
    // returned.
    RefPtr<ParticleEmitter> keep(this);
    removeFromParentAndCleanup(true);
    onFinish();
}

// --- drawing ---

void ParticleEmitter::draw(DrawList& list, const AffineTransform& world, std::uint8_t opacity,
                           const Color3B& color) {
    if (m_pool.empty() || opacity == 0) return;
    AffineTransform toLocal = AffineTransform::identity();
    if (m_positionType == PositionType::Free) {
        // Inverts the transform being drawn with, not the one saved by update, so that the two
        // cancel for the anchor and it lands on its world position even if the node has moved
        // since.
        toLocal = world.inverted();
    } else if (m_positionType == PositionType::Relative) {
        toLocal = nodeToParentTransform().inverted();
    }
    const float nodeAlpha = opacity / 255.0f;
    const bool premultiply = m_blend == BlendFunc::premultiplied();
    const Rect uv{0, 0, 1, 1};
    for (std::size_t i = 0; i < m_pool.size(); ++i) {
        const Particle p = m_pool.at(i);
        if (p.size <= 0) continue;
        const Color4F c = colorOf(p);
        const float a = c.a * nodeAlpha;
        if (a <= 0) continue;
        const float k = premultiply ? a : 1.0f;
        // Adding 0.5 rounds to the nearest byte: red 1 with k 0.5 and tint 255 gives 128. The
        // clamped colour keeps the result within a byte.
        const Color4B c4{static_cast<std::uint8_t>(c.r * k * color.r + 0.5f),
                         static_cast<std::uint8_t>(c.g * k * color.g + 0.5f),
                         static_cast<std::uint8_t>(c.b * k * color.b + 0.5f),
                         static_cast<std::uint8_t>(a * 255.0f + 0.5f)};
        const Point at = toLocal.apply(p.anchor) + p.offset;
        float cs = 1, sn = 0;
        if (p.rotation != 0) {
            const float rad = degreesToRadians(p.rotation);
            cs = std::cos(rad);
            sn = std::sin(rad);
        }
        // Clockwise spin about the particle's centre, then the node's own transform.
        const AffineTransform t = world.concat(AffineTransform{cs, -sn, sn, cs, at.x, at.y});
        const float half = p.size * 0.5f;
        // The square is centred on the particle: size 10 spans -5 to 5 on both axes.
        list.addQuad(m_texture, m_blend, makeQuad(t, Rect{-half, -half, p.size, p.size}, uv, c4));
    }
}

}  // namespace engine
