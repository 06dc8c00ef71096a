#include "dev/BattleAutopilot.h"

#include <cmath>

#include "engine/input/TouchDispatcher.h"

namespace {

constexpr float kCentreX = 270;
constexpr float kCentreY = 300;
constexpr float kSweepHalfWidth = 200;
constexpr float kSweepPeriod = 7.0f;
constexpr float kWeaveHeight = 60;
constexpr float kWeavePeriod = 11.0f;
constexpr float kTwoPi = 6.28318530718f;

}  // namespace

BattleAutopilot* BattleAutopilot::create() {
    return engine::createWithInit<BattleAutopilot>();
}

bool BattleAutopilot::init() {
    if (!engine::Node::init()) return false;
    m_clock = 0;
    m_down = false;
    return true;
}

void BattleAutopilot::onEnter() {
    engine::Node::onEnter();
    scheduleUpdate();
}

void BattleAutopilot::onExit() {
    if (m_down) engine::TouchDispatcher::shared().touchEnded(kFingerId, fingerAt(m_clock));
    m_down = false;
    unscheduleUpdate();
    engine::Node::onExit();
}

engine::Point BattleAutopilot::fingerAt(float t) {
    return engine::Point(kCentreX + kSweepHalfWidth * std::sin(kTwoPi * t / kSweepPeriod),
                         kCentreY + kWeaveHeight * std::sin(kTwoPi * t / kWeavePeriod));
}

void BattleAutopilot::update(float dt) {
    auto& touches = engine::TouchDispatcher::shared();
    if (!m_down) {
        m_clock += dt;
        if (m_clock < kStartDelay) return;
        m_clock = 0;
        m_down = true;
        touches.touchBegan(kFingerId, fingerAt(0));
        return;
    }
    m_clock += dt;
    touches.touchMoved(kFingerId, fingerAt(m_clock));
}
