#include "Classes/SpriteUnit/SpriteItemNew.h"

#include <algorithm>
#include <vector>

#include "Classes/Common.h"
#include "Classes/GameConstants.h"
#include "Classes/GamePlay/BattleLayerInterface.h"
#include "Classes/GamePlay/GameTouchWorld.h"
#include "Classes/GlobalAppData.h"
#include "Classes/RookLog.h"
#include "Classes/Sound.h"
#include "Classes/SpriteUnit/Bresenham.h"
#include "Classes/SpriteUnit/SpriteHero.h"
#include "engine/core/Format.h"
#include "engine/platform/TextureCache.h"
#include "engine/scene/SpriteFrame.h"
#include "engine/time/ActionComposites.h"
#include "engine/time/ActionCurves.h"
#include "engine/time/ActionInstants.h"
#include "engine/time/ActionIntervals.h"
#include "engine/time/Animation.h"

namespace {

// Height of the curve's first control point, not of the hop itself: a third of the way through it
// contributes 200 * 4/9, about 89 units, less the drop so far.
constexpr float kPopHeight = 200;
constexpr float kWanderTopMargin = 200;
constexpr float kFrameDelay = 0.15f;
// Marks whichever action currently ends a falling pickup's life, so takeFallLeft can find it
// without keeping a pointer.
constexpr int kFallTag = 0x4641;

// Kinds drawn from one picture with turning rings. The shield is among them although it falls like
// a coin, so this test and isWandering differ.
bool isStillKind(const std::string& name) {
    return name == kItemUp || name == kItemShield || name == kItemBomb;
}

GameTouchWorld* touchWorldOf(CollisionNode* node) {
    return dynamic_cast<GameTouchWorld*>(node->getCollisionWorld());
}

// What is left of a pulled pickup's fall: held (the pickup stays where the walker put it)
// or, once released, a straight move down to where the fall ends. Either way the pickup
// ends on the step its fall would have ended on. Timed like a delay or a move followed by
// a call (done once the stepped time reaches the length, the call on that same step; a
// move starts from where the pickup stands on its first step), so it ends in the same
// frame and on the same path as those two.
class FallRest : public engine::ActionInterval {
public:
    explicit FallRest(SpriteItemNew* item) : m_item(item) {}
    void hold(float seconds) {
        m_moves = false;
        initWithDuration(seconds);
    }
    void release(float seconds, const engine::Point& end) {
        m_moves = true;
        m_end = end;
        m_fresh = true;
        initWithDuration(seconds);
    }
    void update(float t) override {
        if (m_moves && m_target) {
            if (m_fresh) {
                m_start = m_target->getPosition();
                m_fresh = false;
            }
            m_target->setPosition(t == 1.0f ? m_end : m_start.lerp(m_end, t));
        }
        if (t >= 1.0f) m_item->EndMove();
    }

private:
    SpriteItemNew* m_item;  // owns this action
    bool m_moves = false;
    bool m_fresh = false;
    engine::Point m_start;
    engine::Point m_end;
};

// A wandering pickup's walk: a straight move to a point, at the end of which the pickup
// picks the next point and the same action walks on. Each leg is timed like a move
// followed by a call, and starts from where the pickup stands on its first step, so the
// legs fall on the same frames and paths as with those.
class WanderLeg : public engine::ActionInterval {
public:
    explicit WanderLeg(SpriteItemNew* item) : m_item(item) {}
    void aim(const engine::Point& end) {
        m_end = end;
        m_fresh = true;
        initWithDuration(SpriteItemNew::kWanderLegTime);
    }
    bool isEnding() const { return m_ending; }
    void update(float t) override {
        if (!m_target) return;
        if (m_fresh) {
            m_start = m_target->getPosition();
            m_fresh = false;
        }
        if (!isDone()) {
            m_target->setPosition(t == 1.0f ? m_end : m_start.lerp(m_end, t));
            return;
        }
        m_target->setPosition(m_end);
        m_ending = true;
        m_item->MoveRandom();
        m_ending = false;
    }

private:
    SpriteItemNew* m_item;  // owns this action
    engine::Point m_start;
    engine::Point m_end;
    bool m_fresh = false;
    bool m_ending = false;
};

// The frame animation of the pickup kind `kind`, shared by every pickup of that kind;
// null when none of its pictures loads.
engine::Animation* frameAnimation(const std::string& kind) {
    engine::AnimationCache& cache = engine::AnimationCache::shared();
    const std::string key = "game/" + kind;
    if (engine::Animation* known = cache.animationByName(key)) return known;
    const int frames = kind == "item_03" ? 4 : 3;
    std::vector<engine::SpriteFrame*> list;
    for (int i = 0; i < frames; ++i) {
        engine::Texture2D* texture =
            engine::TextureCache::shared().addImage(engine::format("%s_%d.png", key.c_str(), i));
        if (!texture) continue;
        const engine::Size size = texture->getContentSize();
        list.push_back(
            engine::SpriteFrame::create(texture, engine::Rect(0, 0, size.width, size.height)));
    }
    if (list.empty()) return nullptr;
    engine::Animation* animation = engine::Animation::createWithSpriteFrames(list, kFrameDelay);
    cache.addAnimation(animation, key);
    return animation;
}

}  // namespace

SpriteItemNew* SpriteItemNew::create(const char* name) {
    return engine::createWithInit<SpriteItemNew>(name);
}

SpriteItemNew::~SpriteItemNew() {
    if (m_fallHold) m_fallHold->release();
    if (m_wanderLeg) m_wanderLeg->release();
}

bool SpriteItemNew::init(const char* name) {
    m_pulled = false;
    m_TargetSprite = nullptr;
    if (!name || !*name) return false;
    const std::string kind = name;
    if (!isStillKind(kind)) {
        if (!SpriteUnit::init(engine::format("game/%s_0.png", name).c_str())) {
            ROOKLOG("no picture for the pickup %s", name);
            return false;
        }
        if (engine::Animation* frames = frameAnimation(kind)) {
            m_frameLoop = engine::RepeatForever::create(engine::Animate::create(frames));
        }
    } else {
        if (!SpriteUnit::init(engine::format("game/%s.png", name).c_str())) {
            ROOKLOG("no picture for the pickup %s", name);
            return false;
        }
        const engine::Size& size = getContentSize();
        const engine::Point centre(size.width / 2, size.height / 2);
        const char* const pictures[] = {"game/item_bg.png", "game/item_bg1.png"};
        const int zOrders[] = {-2, 0};
        const float turns[] = {180, -180};
        for (int i = 0; i < 2; ++i) {
            engine::Sprite* ring = engine::Sprite::create(pictures[i]);
            if (!ring) continue;
            ring->setPosition(centre);
            m_rings[i] = ring;
            m_ringSpins[i] = engine::RepeatForever::create(engine::RotateBy::create(1, turns[i]));
            addChild(ring, zOrders[i]);
        }
    }
    m_picture = getTexture();
    setUnitGroup(GroupItem);
    m_ItemName = kind;
    m_RandomMoveCount = 10;
    m_MoveSpeed = 0;
    m_MoveAngle = 0;
    if (isWandering()) {
        if (!m_wanderLeg) m_wanderLeg = new WanderLeg(this);
    } else {
        if (!m_fallHold) {
            m_fallHold = new FallRest(this);
            m_fallHold->setTag(kFallTag);
        }
        m_fallCurve = engine::BezierTo::create(kFallTime, engine::BezierConfig());
        m_fall = engine::Sequence::create(
            {m_fallCurve.get(), engine::CallFunc::create([this] { EndMove(); })});
        m_fall->setTag(kFallTag);
    }
    return true;
}

void SpriteItemNew::startLooks() {
    if (m_frameLoop && !m_frameLoop->getTarget()) runAction(m_frameLoop.get());
    for (int i = 0; i < 2; ++i) {
        if (m_rings[i] && m_ringSpins[i] && !m_ringSpins[i]->getTarget()) {
            m_rings[i]->runAction(m_ringSpins[i].get());
        }
    }
}

void SpriteItemNew::restart() {
    stopAllActions();
    unscheduleAllSelectors();
    for (engine::Sprite* ring : m_rings) {
        if (!ring) continue;
        ring->stopAllActions();
        ring->unscheduleAllSelectors();
        ring->setRotation(0);
    }
    setPosition(engine::Point());
    setVisible(true);
    if (m_picture) setTexture(m_picture.get());
    setCollisonable(true);
    setUnBeatable(false);
    updateInitElement();
    m_MoveSpeed = 0;
    m_RandomMoveCount = 10;
    m_MoveAngle = 0;
    m_TargetSprite = nullptr;
    m_fallLeft = 0;
    m_fallEndY = 0;
    m_walker = Bresenham();
    m_pulled = false;
}

bool SpriteItemNew::isWandering() const {
    return m_ItemName == kItemUp || m_ItemName == kItemBomb;
}

void SpriteItemNew::onEnter() {
    // Started here rather than when made, so that a pickup made ahead of its drop holds
    // no actions until then: they start in the order and at the place a new one's do.
    startLooks();
    SpriteUnit::onEnter();
    if (isWandering()) {
        MoveInScreen();
    } else {
        MoveDown();
        scheduleOnce(engine::schedule_selector(&SpriteItemNew::MoveToTarget), kMagnetDelay);
    }
}

void SpriteItemNew::onExit() {
    SpriteUnit::onExit();
}

void SpriteItemNew::PrepareMove() {
    unscheduleAllSelectors();
    m_pulled = false;
}

void SpriteItemNew::EndMove() {
    PrepareMove();
    removeFromCollisionWorld();
}

void SpriteItemNew::EndMove(float) {
    EndMove();
}

void SpriteItemNew::MoveDown() {
    PrepareMove();
    const engine::Point start = getPosition();
    const float r = static_cast<float>(Common::random(30, 90));
    const int side = Common::random(0, 2);
    float x = side == 1 ? start.x - r : start.x + r;
    if (x > kDesignWidth) x = start.x - r;
    if (x < 0) x = start.x + r;
    engine::BezierConfig curve;
    curve.controlPoint1 = engine::Point(x, start.y + kPopHeight);
    curve.controlPoint2 = engine::Point(x, start.y);
    curve.endPosition = engine::Point(x, start.y - kDesignHeight);
    engine::Action* fall = m_fall.get();
    if (fall && !fall->getTarget()) {
        m_fallCurve->init(kFallTime, curve);
    } else {
        // A fall asked for while one is under way runs beside it, as it always has.
        fall = engine::Sequence::create({engine::BezierTo::create(kFallTime, curve),
                                         engine::CallFunc::create([this] { EndMove(); })});
        fall->setTag(kFallTag);
    }
    runAction(fall);
    m_fallLeft = kFallTime;
    m_fallEndY = curve.endPosition.y;
}

// Stops the tagged action and returns its unused seconds, or -1 if none runs. The remainder is
// stored because the replacement action counts from zero: a pull 0.6 s into a 2 s fall leaves 1.4,
// and a release 0.5 s later leaves 0.9.
float SpriteItemNew::takeFallLeft() {
    auto* fall = dynamic_cast<engine::ActionInterval*>(getActionByTag(kFallTag));
    if (!fall) return -1;
    const float left = std::max(0.0f, m_fallLeft - static_cast<float>(fall->getElapsed()));
    stopActionByTag(kFallTag);
    m_fallLeft = left;
    return left;
}

void SpriteItemNew::holdFall() {
    const float left = takeFallLeft();
    if (left < 0 || !m_fallHold) return;
    static_cast<FallRest*>(m_fallHold)->hold(left);
    runAction(m_fallHold);
}

void SpriteItemNew::releaseToFall() {
    unschedule(engine::schedule_selector(&SpriteItemNew::updateMoveToTarget));
    if (!m_pulled) return;
    m_pulled = false;
    const float left = takeFallLeft();
    if (left < 0 || !m_fallHold) return;
    static_cast<FallRest*>(m_fallHold)->release(left, engine::Point(getPositionX(), m_fallEndY));
    runAction(m_fallHold);
}

engine::Point SpriteItemNew::randomScreenPoint() const {
    const float w = getContentSize().width;
    // Half the picture's width is kept clear at both sides: a 40 wide pickup gets x from 20 to
    // kDesignWidth - 20.
    return engine::Point(Common::random(0.0f, kDesignWidth - w) + w / 2,
                         Common::random(0.0f, kDesignHeight - kWanderTopMargin));
}

void SpriteItemNew::MoveInScreen() {
    PrepareMove();
    MoveRandom();
}

void SpriteItemNew::MoveRandom() {
    const engine::Point target = randomScreenPoint();
    m_MoveAngle = Common::getAngle(getPosition(), target);
    if (auto* leg = static_cast<WanderLeg*>(m_wanderLeg)) {
        // The leg just ended walks on; an idle one starts. A walk asked for while one
        // is under way runs beside it, as it always has.
        if (leg->isEnding()) {
            leg->aim(target);
            return;
        }
        if (!leg->getTarget()) {
            leg->aim(target);
            runAction(leg);
            return;
        }
    }
    runAction(engine::Sequence::create({engine::MoveTo::create(kWanderLegTime, target),
                                        engine::CallFunc::create([this] { MoveRandom(); })}));
}

void SpriteItemNew::MoveToTarget(float) {
    GameTouchWorld* world = touchWorldOf(this);
    m_TargetSprite = world ? world->getPlaySpriteUnit() : nullptr;
    if (!m_TargetSprite) return;
    m_pulled = false;
    schedule(engine::schedule_selector(&SpriteItemNew::updateMoveToTarget));
}

void SpriteItemNew::updateMoveToTarget(float dt) {
    GameTouchWorld* world = touchWorldOf(this);
    m_TargetSprite = world ? world->getPlaySpriteUnit() : nullptr;
    if (!m_TargetSprite) {
        // The plane is gone (it died): a pickup being pulled falls again.
        if (m_pulled) releaseToFall();
        return;
    }
    if (boundingBox().getMaxY() < 0) {
        EndMove();
        return;
    }
    const BattleLayerInterface* battle = BattleLayerInterface::current();
    if (battle && battle->getIsPlayerDead()) {
        releaseToFall();
        return;
    }
    const engine::Point target = m_TargetSprite->getPosition();
    if (!m_pulled) {
        if (Common::getDistance(getPosition(), target) > kMagnetRange) return;
        PrepareMove();
        m_walker = Bresenham();
        m_walker.setStartPoint(getPosition());
        m_walker.setEndPoint(target);
        m_pulled = true;
        m_MoveSpeed = kMagnetStartSpeed;
        holdFall();
        schedule(engine::schedule_selector(&SpriteItemNew::updateMoveToTarget));
        return;
    }
    setPosition(m_walker.currPoint);
    m_MoveSpeed += kMagnetAcceleration * dt;
    m_walker.move(m_MoveSpeed);
    m_walker.setEndPoint(target);
}

void SpriteItemNew::OnCollisionedByUnit(CollisionNode*) {
    // Hidden means already collected, so a second contact before the removal pays nothing.
    if (!isVisible()) return;
    setCollisonable(false);
    setVisible(false);
    scheduleOnce(engine::schedule_selector(&SpriteItemNew::EndMove), 0);
    applyEffect();
}

void SpriteItemNew::applyEffect() {
    BattleLayerInterface* battle = BattleLayerInterface::current();
    auto pay = [battle](int gold) {
        g_GlobalAppData.addGold(gold);
        if (battle) battle->tally().coinsPickedUp += gold;
    };
    if (m_ItemName == kCoinSmall || m_ItemName == kCoinLarge) {
        Sound::playmp3(Sound::kCoinSound);
        pay(m_ItemName == kCoinSmall ? 5 : 20);
    } else if (m_ItemName == kItemShield) {
        Sound::playmp3(Sound::kShieldItemSound);
        g_GlobalAppData.addSheildNum(1);
    } else if (m_ItemName == kItemBomb) {
        g_GlobalAppData.addBombNum(1);
    } else if (m_ItemName == kItemUp) {
        if (battle) battle->onPowerUpPickedUp();
    } else {
        Sound::playmp3(Sound::kCoinSound);
        pay(100);
    }
}
