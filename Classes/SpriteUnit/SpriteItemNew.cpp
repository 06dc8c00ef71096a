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

constexpr float kPopHeight = 200;
constexpr float kWanderTopMargin = 200;
constexpr float kFrameDelay = 0.15f;
constexpr int kFallTag = 0x4641;

bool isStillKind(const std::string& name) {
    return name == kItemUp || name == kItemShield || name == kItemBomb;
}

GameTouchWorld* touchWorldOf(CollisionNode* node) {
    return dynamic_cast<GameTouchWorld*>(node->getCollisionWorld());
}

// Waits out what is left of a pulled pickup's fall and ends the pickup on the step the
// fall would have ended on. It times itself like a delay followed by a call (done once
// the stepped time reaches the length, the call on that same step), so a pull that held
// its fall this way ends in the same frame as with those two.
class FallHold : public engine::ActionInterval {
public:
    explicit FallHold(SpriteItemNew* item) : m_item(item) {}
    void restart(float seconds) { initWithDuration(seconds); }
    void update(float t) override {
        if (t >= 1.0f) m_item->EndMove();
    }

private:
    SpriteItemNew* m_item;  // owns this action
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
        const int frames = kind == "item_03" ? 4 : 3;
        std::vector<engine::SpriteFrame*> list;
        for (int i = 0; i < frames; ++i) {
            engine::Texture2D* texture =
                engine::TextureCache::shared().addImage(engine::format("game/%s_%d.png", name, i));
            if (!texture) continue;
            const engine::Size size = texture->getContentSize();
            list.push_back(
                engine::SpriteFrame::create(texture, engine::Rect(0, 0, size.width, size.height)));
        }
        runAction(engine::RepeatForever::create(
            engine::Animate::create(engine::Animation::createWithSpriteFrames(list, kFrameDelay))));
    } else {
        if (!SpriteUnit::init(engine::format("game/%s.png", name).c_str())) {
            ROOKLOG("no picture for the pickup %s", name);
            return false;
        }
        const engine::Size& size = getContentSize();
        const engine::Point centre(size.width / 2, size.height / 2);
        if (engine::Sprite* ring = engine::Sprite::create("game/item_bg.png")) {
            ring->setPosition(centre);
            ring->runAction(engine::RepeatForever::create(engine::RotateBy::create(1, 180)));
            addChild(ring, -2);
        }
        if (engine::Sprite* ring = engine::Sprite::create("game/item_bg1.png")) {
            ring->setPosition(centre);
            ring->runAction(engine::RepeatForever::create(engine::RotateBy::create(1, -180)));
            addChild(ring);
        }
    }
    setUnitGroup(GroupItem);
    m_ItemName = kind;
    m_RandomMoveCount = 10;
    m_MoveSpeed = 0;
    m_MoveAngle = 0;
    if (isWandering()) {
        if (!m_wanderLeg) m_wanderLeg = new WanderLeg(this);
    } else if (!m_fallHold) {
        m_fallHold = new FallHold(this);
        m_fallHold->setTag(kFallTag);
    }
    return true;
}

bool SpriteItemNew::isWandering() const {
    return m_ItemName == kItemUp || m_ItemName == kItemBomb;
}

void SpriteItemNew::onEnter() {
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
    engine::Action* fall =
        engine::Sequence::create({engine::BezierTo::create(kFallTime, curve),
                                  engine::CallFunc::create([this] { EndMove(); })});
    fall->setTag(kFallTag);
    runAction(fall);
    m_fallLeft = kFallTime;
    m_fallEndY = curve.endPosition.y;
}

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
    static_cast<FallHold*>(m_fallHold)->restart(left);
    runAction(m_fallHold);
}

void SpriteItemNew::releaseToFall() {
    unschedule(engine::schedule_selector(&SpriteItemNew::updateMoveToTarget));
    if (!m_pulled) return;
    m_pulled = false;
    const float left = takeFallLeft();
    if (left < 0) return;
    engine::Action* fall = engine::Sequence::create(
        {engine::MoveTo::create(left, engine::Point(getPositionX(), m_fallEndY)),
         engine::CallFunc::create([this] { EndMove(); })});
    fall->setTag(kFallTag);
    runAction(fall);
}

engine::Point SpriteItemNew::randomScreenPoint() const {
    const float w = getContentSize().width;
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
        Sound::playmp3("mp3/Item_gold.mp3");
        pay(m_ItemName == kCoinSmall ? 5 : 20);
    } else if (m_ItemName == kItemShield) {
        Sound::playmp3("mp3/Item_shield.mp3");
        g_GlobalAppData.addSheildNum(1);
    } else if (m_ItemName == kItemBomb) {
        g_GlobalAppData.addBombNum(1);
    } else if (m_ItemName == kItemUp) {
        if (battle) battle->onPowerUpPickedUp();
    } else {
        Sound::playmp3("mp3/Item_gold.mp3");
        pay(100);
    }
}
