/*
 * Turns the events of one finger into steps of the plane. The cc handlers pick the finger out by
 * its id and drop the rest, then pass its location to OnTouchBegin, OnTouchMoved or OnTouchEnded.
 * Each move is measured from LastTouchPoint, so OnTouchBegin has to set that point before the
 * first move. A timer, restarted by each accepted move, brings back the neutral picture.
 */
#include "Classes/GamePlay/GameTouchWorld.h"

#include "Classes/Common.h"
#include "Classes/GameConstants.h"
#include "Classes/SpriteUnit/SpriteHero.h"
#include "engine/input/Touch.h"

GameTouchWorld* GameTouchWorld::create() {
    return engine::createWithInit<GameTouchWorld>();
}

bool GameTouchWorld::init() {
    if (!GameCollisionWorld::init()) return false;
    m_PlaySpriteUnit = nullptr;
    m_CurrTouch = nullptr;
    m_TouchAngle = 0;
    m_TouchDistance = 0;
    setTouchMode(true);
    setTouchPriority(kTouchPriority);
    setSwallowsTouches(false);
    setTouchEnabled(true);
    return true;
}

bool GameTouchWorld::ccTouchBegan(engine::Touch* touch) {
    // A second finger is claimed so that its whole life is ignored here.
    if (m_CurrTouch) return true;
    m_CurrTouch = touch;
    m_currTouchId = touch->getID();
    if (!getIsGamePause()) OnTouchBegin(touch->getLocation());
    return true;
}

void GameTouchWorld::ccTouchMoved(engine::Touch* touch) {
    if (!follows(touch) || getIsGamePause()) return;
    m_CurrTouch = touch;
    OnTouchMoved(touch->getLocation());
}

void GameTouchWorld::ccTouchEnded(engine::Touch* touch) {
    if (!follows(touch)) return;
    // The finger is forgotten even during a pause; if it were kept, ccTouchBegan would take each
    // later finger for a second one and steering would stop.
    m_CurrTouch = nullptr;
    if (!getIsGamePause()) OnTouchEnded(touch->getLocation());
}

void GameTouchWorld::ccTouchCancelled(engine::Touch* touch) {
    ccTouchEnded(touch);
}

bool GameTouchWorld::follows(const engine::Touch* touch) const {
    return m_CurrTouch && touch && touch->getID() == m_currTouchId;
}

void GameTouchWorld::OnTouchBegin(engine::Point p) {
    if (!m_PlaySpriteUnit) return;
    unschedule(engine::schedule_selector(&GameTouchWorld::onChangeStyle));
    m_LastTouchPoint = p;
    m_PlaySpriteUnit->showAngleStyle(90);
}

void GameTouchWorld::OnTouchMoved(engine::Point p) {
    if (!m_PlaySpriteUnit) return;
    unschedule(engine::schedule_selector(&GameTouchWorld::onChangeStyle));
    m_TouchAngle = Common::getAngle(p, m_LastTouchPoint) - 90;
    m_TouchDistance = Common::getDistance(p, m_LastTouchPoint);
    const engine::Point from = m_PlaySpriteUnit->getPosition();
    // The same point as getTargetPoint(from, TouchAngle, TouchDistance), without the
    // rounding of the sine and cosine, so a drag onto the edge lands exactly on it.
    const engine::Point target(from.x + (p.x - m_LastTouchPoint.x),
                               from.y + (p.y - m_LastTouchPoint.y));
    // A move off the screen is dropped whole, yet LastTouchPoint still advances below. With the
    // plane at x = 530, a step of +20 would reach 550, past 540, and leaves it at 530; a following
    // step of -5 takes it to 525 at once.
    if (target.x < 0 || target.x > kDesignWidth || target.y < 0 || target.y > kDesignHeight) {
        OnTouchBegin(from);
    } else {
        m_PlaySpriteUnit->onUpdatePosition(target);
        // A move straight up has TouchAngle 0 and so gives 90, the neutral picture.
        m_PlaySpriteUnit->showAngleStyle(90 - m_TouchAngle);
        scheduleOnce(engine::schedule_selector(&GameTouchWorld::onChangeStyle), kNeutralDelay);
    }
    m_LastTouchPoint = p;
}

void GameTouchWorld::OnTouchEnded(engine::Point) {
    unschedule(engine::schedule_selector(&GameTouchWorld::onChangeStyle));
    m_CurrTouch = nullptr;
    if (m_PlaySpriteUnit) m_PlaySpriteUnit->showAngleStyle(90);
}

void GameTouchWorld::onChangeStyle(float) {
    if (m_PlaySpriteUnit) m_PlaySpriteUnit->showAngleStyle(90);
}
