/*
 * Plays a battle by queueing synthetic touches. Each update waits for the battle to start and
 * settle, then lets overlays go before flying: a dialogue or revive offer lifts the finger and is
 * tapped at intervals, a pause or a missing plane only lifts it, and otherwise the planner or the
 * fixed sweep steers. Both ways of flying share m_down and m_finger, so the steering touch begins
 * once, moves while it is held, and is ended by lift() before a tap reuses its finger id.
 */
#include "dev/BattleAutopilot.h"

#include <cmath>

#include "Classes/DataModel/Effect.h"
#include "Classes/GameConstants.h"
#include "Classes/GamePlay/MainGameLayer.h"
#include "Classes/GamePlay/NoviceLayer.h"
#include "Classes/GamePlay/ReviceLayer.h"
#include "Classes/GamePlay/SkillButton.h"
#include "Classes/GamePlay/UserOperationLayer.h"
#include "Classes/GlobalAppData.h"
#include "Classes/SpriteUnit/SkillEffectBase.h"
#include "Classes/SpriteUnit/SpriteHero.h"
#include "engine/core/Array.h"
#include "engine/input/TouchDispatcher.h"
#include "engine/ui/Menu.h"

namespace {

// The sweep covers x from 70 to 470 and y from 240 to 360. With periods of 7 and 11 seconds the
// whole path repeats only after 77 seconds.
constexpr float kCentreX = 270;
constexpr float kCentreY = 300;
constexpr float kSweepHalfWidth = 200;
constexpr float kSweepPeriod = 7.0f;
constexpr float kWeaveHeight = 60;
constexpr float kWeavePeriod = 11.0f;
constexpr float kTwoPi = 6.28318530718f;

using Phase = engine::TouchDispatcher::Phase;

// The battle has started: the loading screen is gone and the plane is in.
bool battleStarted(const MainGameLayer* battle) {
    return battle && !battle->getChildByTag(kLoadingLayerTag) && battle->getPlaySpriteUnit();
}

// The live enemy bullets of `emitter`, with their velocities in world axes.
void addBullets(SkillEffectBase* emitter, std::vector<AutopilotSituation::Bullet>& out) {
    if (emitter->getUnitGroup() != GroupMonster || !emitter->isVisible()) return;
    float radius = 8;
    if (Effect* effect = emitter->getCurrEffect();
        effect && effect->getCollisionShapeType() != ShapeCircle) {
        // Half the diagonal gives the circle around the box, which holds however the box is
        // turned: a 6 by 8 box counts as radius 5.
        const engine::Size& box = effect->getCollisionRect().size;
        radius = 0.5f * std::hypot(box.width, box.height);
    }
    const bool circle = !emitter->getCurrEffect() ||
                        emitter->getCurrEffect()->getCollisionShapeType() == ShapeCircle;
    const bool gravity = emitter->getEmitterMode() == engine::EmitterMode::Gravity;
    for (const engine::Particle& p : emitter->particles()) {
        if (p.timeToLive <= 0) continue;
        const engine::Point local = emitter->particlePosition(p);
        AutopilotSituation::Bullet b;
        // Velocity is found by transforming two points and subtracting them, which cancels the
        // emitter's translation and keeps its rotation and scale.
        b.position = emitter->convertToWorldSpace(local);
        // Radius-mode bullets circle: their straight-line motion is left at rest.
        if (gravity) b.velocity = emitter->convertToWorldSpace(local + p.velocity) - b.position;
        b.radius = circle ? p.size : radius;
        out.push_back(b);
    }
}

// Either output may be null to skip it. Points take each living unit's plain position, while
// bodies take only collidable units, centred on their collision offset. A null registry adds
// nothing.
void addUnits(engine::Array* registry, std::vector<AutopilotSituation::Body>* bodies,
              std::vector<engine::Point>* points) {
    if (!registry) return;
    for (engine::Ref* ref : *registry) {
        auto* unit = dynamic_cast<SpriteUnit*>(ref);
        if (!unit || unit->getCurrLife() <= 0) continue;
        if (points) points->push_back(unit->getPosition());
        if (bodies && unit->getCollisonable()) {
            bodies->push_back({unit->getPosition() + unit->getCollisionCenterOffset(),
                               unit->getCollisionRadius(), unit->getIsBoss()});
        }
    }
}

// Fills `s` afresh; its lists keep their storage from frame to frame.
void observe(MainGameLayer* battle, SpriteHero* hero, AutopilotSituation& s) {
    s.bullets.clear();
    s.enemies.clear();
    s.pickups.clear();
    s.plane = hero->getPosition();
    s.planeRadius = hero->getCollisionRadius();
    addUnits(battle->getGroupUnits(GroupMonster), &s.enemies, nullptr);
    addUnits(battle->getGroupUnits(GroupItem), nullptr, &s.pickups);
    // Bullets fly in emitters on the battle layer, or on an enemy's attach node there.
    for (engine::Node* child : battle->getChildren()) {
        // An emitter found directly on the layer is not searched for further emitters; other
        // children are searched one level down.
        if (auto* emitter = dynamic_cast<SkillEffectBase*>(child)) {
            addBullets(emitter, s.bullets);
            continue;
        }
        for (engine::Node* grandchild : child->getChildren()) {
            if (auto* emitter = dynamic_cast<SkillEffectBase*>(grandchild)) {
                addBullets(emitter, s.bullets);
            }
        }
    }
    s.bombReady = g_GlobalAppData.getBomb() > 0;
}

}  // namespace

BattleAutopilot* BattleAutopilot::create() {
    return engine::createWithInit<BattleAutopilot>();
}

BattleAutopilot* BattleAutopilot::create(AutopilotSkill skill, std::uint64_t seed) {
    return engine::createWithInit<BattleAutopilot>(skill, seed);
}

bool BattleAutopilot::init(AutopilotSkill skill, std::uint64_t seed) {
    // Skill and seed must be stored first, because init() builds the planner from them.
    m_skill = skill;
    m_seed = seed;
    return init();
}

bool BattleAutopilot::init() {
    if (!engine::Node::init()) return false;
    // The sweep leaves the planner null, and update() chooses between sweep() and pilot() by that
    // alone.
    m_planner.reset();
    if (m_skill != AutopilotSkill::Sweep)
        m_planner = std::make_unique<AutopilotPlanner>(m_skill, m_seed);
    m_started = -1;
    m_clock = 0;
    m_waited = 0;
    m_down = false;
    return true;
}

void BattleAutopilot::onEnter() {
    engine::Node::onEnter();
    scheduleUpdate();
}

void BattleAutopilot::onExit() {
    // Ends a held touch before the node leaves, so the dispatcher is not left with a finger down;
    // entering again begins a new touch.
    lift();
    unscheduleUpdate();
    engine::Node::onExit();
}

engine::Point BattleAutopilot::fingerAt(float t) {
    return engine::Point(kCentreX + kSweepHalfWidth * std::sin(kTwoPi * t / kSweepPeriod),
                         kCentreY + kWeaveHeight * std::sin(kTwoPi * t / kWeavePeriod));
}

// Can be called every frame: Ended is queued only when a finger is down.
void BattleAutopilot::lift() {
    if (m_down) engine::TouchDispatcher::shared().queue(Phase::Ended, kFingerId, m_finger);
    m_down = false;
}

// Neither m_down nor m_finger changes here, so a caller tapping with the steering finger's id must
// lift() first.
void BattleAutopilot::tap(const engine::Point& at, int finger) {
    auto& touches = engine::TouchDispatcher::shared();
    touches.queue(Phase::Began, finger, at);
    touches.queue(Phase::Ended, finger, at);
}

bool BattleAutopilot::bombButton(MainGameLayer* battle, engine::Point& at) const {
    UserOperationLayer* hud = battle->getUserOperationLayer();
    auto* button =
        hud ? dynamic_cast<SkillButton*>(hud->getChildByTag(UserOperationLayer::kBombTag))
            : nullptr;
    // Here and in the two functions below, `at` is written only when the result is true.
    if (!button || !button->isEnable() || !button->isVisible()) return false;
    at = button->convertToWorldSpaceAR(engine::Point());
    return true;
}

bool BattleAutopilot::dialogueTap(MainGameLayer* battle, engine::Point& at) const {
    auto* dialogue = dynamic_cast<NoviceLayer*>(battle->getChildByTag(kTutorialLayerTag));
    if (!dialogue || !dialogue->isVisible() || dialogue->isWaiting()) return false;
    const engine::Rect& spot = dialogue->getTouchRect();
    // A spot without area points at nothing, so the tap goes to the middle of the design area.
    at = spot.size.width > 0 && spot.size.height > 0
             ? engine::Point(spot.getMidX(), spot.getMidY())
             : engine::Point(kDesignWidth / 2, kDesignHeight / 2);
    return true;
}

bool BattleAutopilot::reviveTap(MainGameLayer* battle, engine::Point& at) const {
    auto* offer = dynamic_cast<ReviceLayer*>(battle->getChildByTag(kReviveTag));
    engine::Menu* menu = offer ? offer->getMenu() : nullptr;
    if (!menu) return false;
    engine::Node* accept = menu->getChildByTag(ReviceLayer::kAcceptTag);
    if (!accept) return false;
    at = accept->convertToWorldSpaceAR(engine::Point());
    return true;
}

void BattleAutopilot::update(float dt) {
    MainGameLayer* battle = MainGameLayer::g_CurrMainGameLayer;
    // The start is latched: once seen, it is not tested again until init() sets m_started back to
    // -1.
    if (m_started < 0) {
        if (!battleStarted(battle)) return;
        m_started = 0;
    }
    m_started += dt;
    if (m_started < kStartDelay) return;
    engine::Point at;
    // A dialogue goes before a revive offer, so at most one of the two flags is set.
    const bool dialogue = battle && dialogueTap(battle, at);
    const bool revive = !dialogue && battle && reviveTap(battle, at);
    if (dialogue || revive) {
        lift();
        m_waited += dt;
        // The first tap waits the full interval too, and each tap starts the count again, so an
        // overlay that stays up keeps being tapped.
        if (m_waited >= (revive ? kReviveDelay : kTapInterval)) {
            m_waited = 0;
            tap(at, kFingerId);
        }
        return;
    }
    // With no overlay up the wait starts over, so the next overlay gets its whole delay.
    m_waited = 0;
    if (!battle || !battle->getPlaySpriteUnit() || battle->getIsGamePause()) {
        lift();
        return;
    }
    if (m_planner) {
        pilot(battle, dt);
    } else {
        sweep(dt);
    }
}

void BattleAutopilot::sweep(float dt) {
    auto& touches = engine::TouchDispatcher::shared();
    // m_clock is not reset when the finger lifts, so after a dialogue or a pause the sweep goes on
    // from where it stopped.
    if (!m_down) {
        m_down = true;
        m_finger = fingerAt(m_clock);
        touches.queue(Phase::Began, kFingerId, m_finger);
        return;
    }
    m_clock += dt;
    m_finger = fingerAt(m_clock);
    touches.queue(Phase::Moved, kFingerId, m_finger);
}

void BattleAutopilot::pilot(MainGameLayer* battle, float dt) {
    auto& touches = engine::TouchDispatcher::shared();
    SpriteHero* hero = battle->getPlaySpriteUnit();
    // Steering is relative: the plane moves as far as the finger does. The finger goes down
    // on the plane, so it never starts on a HUD button.
    if (!m_down) {
        m_down = true;
        m_finger = hero->getPosition();
        touches.queue(Phase::Began, kFingerId, m_finger);
        return;
    }
    observe(battle, hero, m_seen);
    const AutopilotDecision d = m_planner->decide(m_seen, dt);
    engine::Point bomb;
    // The bomb has its own finger id, so the steering finger stays down through the tap.
    if (d.bomb && bombButton(battle, bomb)) tap(bomb, kBombFingerId);
    // The finger moves by the plane's wanted displacement: with the plane at x 270 and a decision
    // of x 290 it goes 20 to the right, wherever it is now.
    m_finger = m_finger + (d.move - hero->getPosition());
    touches.queue(Phase::Moved, kFingerId, m_finger);
}
