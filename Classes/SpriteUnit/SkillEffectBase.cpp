/*
 * Emits the bullets of one Effect and moves, turns, culls and collides them. A set-up emitter
 * stays stopped until its delay timer restarts it. On each update the settings shared by its
 * bullets are gathered once in m_frame, then BulletStep runs over the particles: select marks
 * cheaply those that may need work, and the call operator does that work and passes likely hits to
 * testBullet. A finished emitter reports to its controller first and then returns to its pool. The
 * controller link is borrowed and is cleared as soon as either side lets go.
 */
#include "Classes/SpriteUnit/SkillEffectBase.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <type_traits>

#include "Classes/DataModel/Effect.h"
#include "Classes/DataModel/FightSkill.h"
#include "Classes/DataModel/Skill.h"
#include "Classes/GameConstants.h"
#include "Classes/GamePlay/GameCollisionWorld.h"
#include "Classes/GamePlay/tCollisionParticle.h"
#include "Classes/RookLog.h"
#include "Classes/SpriteUnit/DropItemFactory.h"
#include "Classes/SpriteUnit/SkillAIBase.h"
#include "Classes/SpriteUnit/SpriteDebug.h"
#include "Classes/SpriteUnit/SpriteUnit.h"
#include "engine/core/Array.h"
#include "engine/core/Random.h"
#include "engine/particles/EmitterConfigCache.h"
#include "engine/particles/ParticleUpdate.h"
#include "engine/platform/TextureCache.h"

using engine::Particle;
using engine::Point;

namespace {

// Bullets the cell scratch has room for from the start: more than one emitter flies.
constexpr std::size_t kCellsKept = 1024;

// Each bullet's cell of the occupancy map, shared by all bullet emitters (select calls
// nothing that could update another).
std::vector<std::uint32_t>& cellScratch() {
    static std::vector<std::uint32_t> cells;
    return cells;
}

// Room in the scratch for an emitter of `bullets`, made as its file is looked up, before
// the fight: growing it to each new high in the middle of one would allocate.
void makeCellRoomFor(int bullets) {
    // The inner max keeps a negative count from turning into a huge size_t. A file of 300 bullets
    // leaves the room at 1024, one of 1500 raises it to 1500.
    const std::size_t room = std::max(kCellsKept, static_cast<std::size_t>(std::max(bullets, 0)));
    if (cellScratch().capacity() < room) cellScratch().reserve(room);
}

}  // namespace

// Without a description both members stay null and initWithFiles fails; a missing picture alone is
// no failure.
SkillEffectBase::Files SkillEffectBase::Files::lookUp(const Effect& effect) {
    Files files;
    const std::string file = effect.getEffectResPath() + ".plist";
    files.description = engine::EmitterConfigCache::shared().load(file);
    if (!files.description) {
        ROOKLOG("bullet file %s cannot be read", file.c_str());
        return files;
    }
    makeCellRoomFor(files.description->maxParticles);
    const std::string picture = effect.getModelName() + ".png";
    files.picture = engine::TextureCache::shared().addImage(picture);
    if (!files.picture) {
        ROOKLOG("bullet picture %s is missing; the file's own picture is used", picture.c_str());
    }
    return files;
}

SkillEffectBase* SkillEffectBase::create(Effect* effect, SkillAIBase* controller,
                                         SpriteUnit* owner) {
    if (GameCollisionWorld* world = owner ? owner->getCollisionWorld() : nullptr) {
        return world->getVolleys().obtainEmitter(effect, controller, owner);
    }
    return engine::createWithInit<SkillEffectBase>(effect, controller, owner);
}

SkillEffectBase::~SkillEffectBase() {
    engine::safeRelease(m_DebugSprites);
    if (SkillAIBase* controller = m_ParentSkillNode) {
        // An emitter freed with its link still set reports here, so that a controller left with an
        // empty list can end. The link is cleared before the call, so nothing reached from there
        // finds it set.
        m_ParentSkillNode = nullptr;
        controller->onEffectExit(this);
    }
}

bool SkillEffectBase::init(Effect* effect, SkillAIBase* controller, SpriteUnit* owner) {
    if (!effect) return initWithFiles({}, nullptr, controller, owner);
    return initWithFiles(Files::lookUp(*effect), effect, controller, owner);
}

// The debug list is kept, to be emptied by initWithFiles. The effect, controller and owner are
// forgotten, so one of the init methods has to run before the next use.
bool SkillEffectBase::resetForReuse() {
    if (!ParticleEmitter::resetForReuse()) return false;
    m_CurrEffect = nullptr;
    m_CurrSkill = nullptr;
    m_ParentSkillNode = nullptr;
    m_Owner = nullptr;
    m_CollisionWorld = nullptr;
    m_UnitGroup = {};
    m_ReleaseOffset = {};
    m_frame = {};
    m_turnsAlongFlight = true;
    return true;
}

bool SkillEffectBase::initWithFiles(const Files& files, Effect* effect, SkillAIBase* controller,
                                    SpriteUnit* owner) {
    if (m_DebugSprites) {
        m_DebugSprites->removeAllObjects();
    } else {
        engine::assignRetained(m_DebugSprites, engine::Array::create());
    }
    // The description goes in first, because the setters below replace some of its values with the
    // effect's own.
    if (!effect || !files.description || !initWithConfig(*files.description)) return false;
    setRandom(&engine::Random::shared());
    m_ParentSkillNode = controller;
    m_CurrEffect = effect;
    FightSkill* fightSkill = controller ? controller->getCurrFightSkill() : nullptr;
    m_CurrSkill = fightSkill ? fightSkill->getSkill() : nullptr;
    m_UnitGroup = owner ? owner->getUnitGroup() : GroupItem;
    m_Owner = owner;
    m_CollisionWorld = owner ? owner->getCollisionWorld() : nullptr;
    setZOrder(m_UnitGroup);

    setStartSize(static_cast<float>(effect->getStartSize()));
    setPosition(effect->getStartPos());
    setSpeed(effect->getStartSpeed());
    // Replaces the source position the file gave and sets the angle. It reads m_CurrSkill and
    // m_CurrEffect, so both must be set by now.
    setReleasePos({0, 0});
    setPositionType(engine::PositionType::Relative);
    if (files.picture) setTexture(files.picture.get());
    // The update step turns each bullet along its flight itself.
    setRotationIsDir(false);
    setAutoRemoveOnFinish(true);

    // Keeps the emitter silent during the delay, until the timer calls resetSystem.
    stopSystem();
    scheduleOnce(engine::schedule_selector(&SkillEffectBase::startReleaseEffect),
                 effect->getDelayTime());
    return true;
}

void SkillEffectBase::startReleaseEffect(float) {
    resetSystem();
}

void SkillEffectBase::setReleasePos(Point p) {
    // Taken before the source moves, so it holds the step just made: from (100, 50) to (103, 50)
    // gives (3, 0).
    m_ReleaseOffset = p - getSourcePosition();
    setSourcePosition(p);
    const float aim = m_CurrSkill ? m_CurrSkill->getAccAngle() : 0;
    setAngle(aim + (m_CurrEffect ? m_CurrEffect->getStartAngle() : 0));
}

void SkillEffectBase::stopReleaseEffect() {
    stopSystem();
    // From here neither onFinish nor the destructor calls the controller, which may be gone before
    // the last bullet is.
    m_ParentSkillNode = nullptr;
    // A stop during the start delay would otherwise be undone when the timer restarts the
    // emission.
    unschedule(engine::schedule_selector(&SkillEffectBase::startReleaseEffect));
    setDuration(kStopMarkerDuration);
}

void SkillEffectBase::turnEffectIntoGold() {
    engine::RefPtr<SkillEffectBase> keep(this);
    for (Particle p : particles()) {
        if (p.timeToLive <= 0) continue;
        const Point world = convertToWorldSpace(particlePosition(p));
        p.timeToLive = 0;
        // Without a world the bullet still ends, but leaves no coin.
        if (!m_CollisionWorld) continue;
        SpriteUnit* coin = createDropItem(*m_CollisionWorld, kCoinSmall);
        if (!coin) continue;
        coin->setPosition(m_CollisionWorld->convertToNodeSpace(world));
        m_CollisionWorld->addChildCollisionNode(coin);
        m_CollisionWorld->addChild(coin, 0);
    }
}

void SkillEffectBase::onExit() {
    // The timer is armed only at set-up, so an emitter taken off the scene during its delay does
    // not start by itself when it comes back.
    unschedule(engine::schedule_selector(&SkillEffectBase::startReleaseEffect));
    ParticleEmitter::onExit();
}

// Needs m_CollisionWorld: BulletStep comes here only when the frame has targets, and those are
// asked of that world. The bullet ends on a hit, while its size and rotation still serve to place
// the hit effect.
void SkillEffectBase::testBullet(Particle& p, const Point& world) {
    tCollisionParticle shape;
    shape.unitGroup = m_UnitGroup;
    shape.position = world;
    shape.damage = m_frame.damage;
    shape.shapeType = m_frame.shapeType;
    // The box turns with the picture: clockwise degrees become counter-clockwise radians.
    shape.angle = -engine::degreesToRadians(p.rotation);
    if (shape.shapeType == ShapeCircle) {
        shape.radius = p.size;
    } else {
        shape.rect = m_frame.rect;
    }
    if (!m_CollisionWorld->checkCollisionWithParticle(shape)) return;
    p.timeToLive = 0;
    showHitEffect(p, world);
}

void SkillEffectBase::update(float dt) {
    m_frame.visible = isVisible();
    m_frame.gravity = m_turnsAlongFlight && getEmitterMode() == engine::EmitterMode::Gravity;
    m_frame.damage = m_CurrSkill ? m_CurrSkill->getAttackDamage() : 0;
    if (m_CurrEffect) {
        m_frame.shapeType = m_CurrEffect->getCollisionShapeType();
        m_frame.rect = m_CurrEffect->getCollisionRect();
    }
    m_frame.circle = m_frame.shapeType == ShapeCircle;
    const engine::Size& size = m_frame.rect.size;
    // The box's centre relative to the bullet: origin (-5, -10) with size (10, 20) gives (0, 0).
    m_frame.centreOffset = m_frame.rect.origin + Point(size.width, size.height) * 0.5f;
    // Half the diagonal, the farthest a corner gets from the centre however the box is turned: for
    // 10 by 20 about 11.2.
    m_frame.reach = std::hypot(size.width, size.height) * 0.5f;
    // A circle's radius is its bullet's size, which may change in flight; bullets grown
    // past what the map covers take the full test.
    const float reach = m_frame.circle ? std::max(getStartSize(), getEndSize()) : m_frame.reach;
    // Null targets mean that no bullet is tested in this frame; turning and culling go on.
    m_frame.targets =
        m_CollisionWorld ? m_CollisionWorld->prepareBulletTargets(m_UnitGroup, reach + 1) : nullptr;
    m_frame.toWorld = nodeToWorldTransform();
    // The step works on a copy of the frame's settings: the compiler then knows that
    // writing a particle cannot change them and keeps them in registers.
    struct BulletStep {
        SkillEffectBase* self;
        FrameShape frame;
        std::vector<std::uint32_t>* cells;  // scratch of select

        // Turned along its flight once; ended off screen; tested against the other side.
        void operator()(Particle p, const Point& drawPos) const {
            if (!frame.visible) return;
            if (p.fresh && frame.gravity) {
                // Rotation runs clockwise from straight up, atan2 counter-clockwise from the
                // right: a velocity of (0, 100) gives 90 - 90 = 0, and (100, 0) gives 90.
                p.rotation =
                    90.0f - engine::radiansToDegrees(std::atan2(p.velocity.y, p.velocity.x));
                p.fresh = false;
            }
            const Point w = frame.toWorld.apply(drawPos);
            if (isOffScreen(w, p.size)) {
                p.timeToLive = 0;
                return;
            }
            if (mayHit(w, p.size)) self->testBullet(p, w);
        }
        // Most bullets are on screen, oriented and far from every target: the call above
        // would do nothing for them, and this loop finds them without it.
        void select(const engine::ParticlePool& pool, const engine::AffineTransform& toLocal,
                    std::uint8_t* wanted) const {
            const std::size_t n = pool.size();
            // Agrees with the call operator, which does nothing for a hidden emitter.
            if (!frame.visible) {
                std::fill(wanted, wanted + n, std::uint8_t{0});
                return;
            }
            // Everything the loop reads, in locals: a byte store may alias anything else.
            const engine::AffineTransform local = toLocal, toWorld = frame.toWorld;
            const Point* anchors = pool.anchors.data();
            const Point* offsets = pool.offsets.data();
            const float* sizes = pool.sizes.data();
            const engine::ParticlePool::Tag* tags = pool.tags.data();
            const bool gravity = frame.gravity;
            const bool circle = frame.circle;
            // A zero offset for circles lets one expression serve both shapes below.
            const Point centreOffset = circle ? Point() : frame.centreOffset;
            const float reach = frame.reach;
            if (!frame.targets) {
                for (std::size_t i = 0; i < n; ++i) {
                    const Point w = toWorld.apply(local.apply(anchors[i]) + offsets[i]);
                    // Bitwise operators instead of && and || leave the loop without branches.
                    wanted[i] = static_cast<std::uint8_t>((tags[i].fresh & gravity) |
                                                          isOffScreen(w, sizes[i]));
                }
                return;
            }
            // First every bullet's cell of the occupancy map (bullets off screen take the
            // map's always-set cell): a loop without loads from the map, which vectorises.
            const BulletTargetCache::Occupancy targets = frame.targets->occupancy();
            // Allocates only when this emitter has more bullets than the scratch has held or
            // reserved so far.
            cells->resize(n);
            std::uint32_t* cell = cells->data();
            // One loop per shape: a choice inside would keep it from vectorising.
            auto nameCells = [&](auto isCircle) {
                for (std::size_t i = 0; i < n; ++i) {
                    const Point w = toWorld.apply(local.apply(anchors[i]) + offsets[i]);
                    const float size = sizes[i];
                    const std::uint32_t c =
                        targets.cellOf(w + centreOffset, isCircle ? size : reach);
                    // The always-set cell makes the next loop mark the bullet, so the call
                    // operator gets to end it.
                    cell[i] = isOffScreen(w, size) ? targets.alwaysSet() : c;
                }
            };
            if (circle) {
                // The tag's type fixes the choice of size or reach at compile time, giving each
                // shape a loop of its own.
                nameCells(std::true_type{});
            } else {
                nameCells(std::false_type{});
            }
            for (std::size_t i = 0; i < n; ++i) {
                // A mark too many costs only a call, since the call operator repeats the tests. A
                // mark too few would let a bullet miss its turn, its end or its hit, so a new
                // condition there needs its counterpart here.
                wanted[i] =
                    static_cast<std::uint8_t>((tags[i].fresh & gravity) | targets.isSet(cell[i]));
            }
        }
        static bool isOffScreen(const Point& w, float size) {
            // The whole picture must have left: at size 20 a bullet at x = -10 still touches the
            // edge and stays, one at -10.5 goes.
            const float half = size * 0.5f;
            return (w.x + half < 0) | (w.x - half > kDesignWidth) | (w.y + half < 0) |
                   (w.y - half > kDesignHeight);
        }
        bool mayHit(const Point& w, float size) const {
            // A cheap filter ahead of testBullet. It takes the same centre and reach as select
            // does, so the two have to change together.
            if (!frame.targets) return false;
            const Point centre = frame.circle ? w : w + frame.centreOffset;
            return frame.targets->mayHit(centre, frame.circle ? size : frame.reach);
        }
    };
    updateWith(dt, BulletStep{this, m_frame, &cellScratch()});
}

void SkillEffectBase::showHitEffect(const Particle& p, const Point& world) {
    if (!m_CurrEffect || !m_CollisionWorld) return;
    const std::string& hit = m_CurrEffect->getHitEffect();
    if (hit.empty()) return;
    engine::ParticleEmitter* fx = m_CollisionWorld->getHitEffects().obtain(hit);
    if (!fx) return;
    // The nose: half a bullet length ahead along the way the picture points.
    const float length = m_frame.shapeType == ShapeCircle ? p.size : m_frame.rect.size.height;
    const float facing = engine::degreesToRadians(p.rotation);
    // Sine goes with x and cosine with y because rotation is clockwise from up: at 90 degrees a
    // box 20 long puts the nose 10 to the right of the centre.
    const Point nose = world + Point(std::sin(facing), std::cos(facing)) * (length * 0.5f);
    fx->setPosition(m_CollisionWorld->convertToNodeSpace(nose));
    m_CollisionWorld->addChild(fx, 0);
}

void SkillEffectBase::onParticleEnd(Particle& p) {
    if (!m_DebugSprites || m_DebugSprites->empty()) return;
    for (std::size_t i = 0; i < m_DebugSprites->count(); ++i) {
        auto* frame = m_DebugSprites->at<SpriteDebug>(i);
        if (frame->getParticle() != p.id) continue;
        // The list may hold the last reference, and the frame is still needed to leave its parent.
        engine::RefPtr<SpriteDebug> keep(frame);
        m_DebugSprites->removeObjectAtIndex(i);
        frame->removeFromParentAndCleanup(true);
        // Stops at the first match, as the removal has shifted the indices the loop runs on.
        return;
    }
}

void SkillEffectBase::onFinish() {
    // Lets the controller drop its reference before the pool gets the emitter. After
    // stopReleaseEffect the link is null and only the pool is told.
    if (SkillAIBase* controller = m_ParentSkillNode) controller->onEffectExit(this);
    if (std::shared_ptr<VolleyPool> pool = m_pool.lock()) pool->giveBack(this);
}
