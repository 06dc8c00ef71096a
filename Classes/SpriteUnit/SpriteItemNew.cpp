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

}  // namespace

SpriteItemNew* SpriteItemNew::create(const char* name) {
    return engine::createWithInit<SpriteItemNew>(name);
}

SpriteItemNew::~SpriteItemNew() {
    delete m_Bresenham;
    m_Bresenham = nullptr;
}

bool SpriteItemNew::init(const char* name) {
    m_Bresenham = nullptr;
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
    delete m_Bresenham;
    m_Bresenham = nullptr;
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
    if (left < 0) return;
    engine::Action* wait = engine::Sequence::create(
        {engine::DelayTime::create(left), engine::CallFunc::create([this] { EndMove(); })});
    wait->setTag(kFallTag);
    runAction(wait);
}

void SpriteItemNew::releaseToFall() {
    unschedule(engine::schedule_selector(&SpriteItemNew::updateMoveToTarget));
    if (!m_Bresenham) return;
    delete m_Bresenham;
    m_Bresenham = nullptr;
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
    runAction(engine::Sequence::create({engine::MoveTo::create(kWanderLegTime, target),
                                        engine::CallFunc::create([this] { MoveRandom(); })}));
}

void SpriteItemNew::MoveToTarget(float) {
    GameTouchWorld* world = touchWorldOf(this);
    m_TargetSprite = world ? world->getPlaySpriteUnit() : nullptr;
    if (!m_TargetSprite) return;
    delete m_Bresenham;
    m_Bresenham = nullptr;
    schedule(engine::schedule_selector(&SpriteItemNew::updateMoveToTarget));
}

void SpriteItemNew::updateMoveToTarget(float dt) {
    GameTouchWorld* world = touchWorldOf(this);
    m_TargetSprite = world ? world->getPlaySpriteUnit() : nullptr;
    if (!m_TargetSprite) {
        // The plane is gone (it died): a pickup being pulled falls again.
        if (m_Bresenham) releaseToFall();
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
    if (!m_Bresenham) {
        if (Common::getDistance(getPosition(), target) > kMagnetRange) return;
        PrepareMove();
        m_Bresenham = new Bresenham();
        m_Bresenham->setStartPoint(getPosition());
        m_Bresenham->setEndPoint(target);
        m_MoveSpeed = kMagnetStartSpeed;
        holdFall();
        schedule(engine::schedule_selector(&SpriteItemNew::updateMoveToTarget));
        return;
    }
    setPosition(m_Bresenham->currPoint);
    m_MoveSpeed += kMagnetAcceleration * dt;
    m_Bresenham->move(m_MoveSpeed);
    m_Bresenham->setEndPoint(target);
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
