#include "dev/BattleAutopilot.h"

#include <cmath>

#include "Classes/GameConstants.h"
#include "Classes/GamePlay/MainGameLayer.h"
#include "Classes/GamePlay/NoviceLayer.h"
#include "Classes/GamePlay/ReviceLayer.h"
#include "engine/input/TouchDispatcher.h"
#include "engine/ui/Menu.h"

namespace {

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

}  // namespace

BattleAutopilot* BattleAutopilot::create() {
    return engine::createWithInit<BattleAutopilot>();
}

bool BattleAutopilot::init() {
    if (!engine::Node::init()) return false;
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
    lift();
    unscheduleUpdate();
    engine::Node::onExit();
}

engine::Point BattleAutopilot::fingerAt(float t) {
    return engine::Point(kCentreX + kSweepHalfWidth * std::sin(kTwoPi * t / kSweepPeriod),
                         kCentreY + kWeaveHeight * std::sin(kTwoPi * t / kWeavePeriod));
}

void BattleAutopilot::lift() {
    if (m_down) engine::TouchDispatcher::shared().queue(Phase::Ended, kFingerId, fingerAt(m_clock));
    m_down = false;
}

void BattleAutopilot::tap(const engine::Point& at) {
    auto& touches = engine::TouchDispatcher::shared();
    touches.queue(Phase::Began, kFingerId, at);
    touches.queue(Phase::Ended, kFingerId, at);
}

bool BattleAutopilot::dialogueTap(MainGameLayer* battle, engine::Point& at) const {
    auto* dialogue = dynamic_cast<NoviceLayer*>(battle->getChildByTag(kTutorialLayerTag));
    if (!dialogue || !dialogue->isVisible() || dialogue->isWaiting()) return false;
    const engine::Rect& spot = dialogue->getTouchRect();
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
    if (m_started < 0) {
        if (!battleStarted(battle)) return;
        m_started = 0;
    }
    m_started += dt;
    if (m_started < kStartDelay) return;
    engine::Point at;
    const bool dialogue = battle && dialogueTap(battle, at);
    const bool revive = !dialogue && battle && reviveTap(battle, at);
    if (dialogue || revive) {
        lift();
        m_waited += dt;
        if (m_waited >= (revive ? kReviveDelay : kTapInterval)) {
            m_waited = 0;
            tap(at);
        }
        return;
    }
    m_waited = 0;
    auto& touches = engine::TouchDispatcher::shared();
    if (!battle || !battle->getPlaySpriteUnit() || battle->getIsGamePause()) {
        lift();
        return;
    }
    if (!m_down) {
        m_down = true;
        touches.queue(Phase::Began, kFingerId, fingerAt(m_clock));
        return;
    }
    m_clock += dt;
    touches.queue(Phase::Moved, kFingerId, fingerAt(m_clock));
}
