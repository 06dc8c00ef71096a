/*
 * Builds the bottom bar with its two buttons and keeps its decorations running. setTarget must
 * come before reset, because the menu items take the owner and callback when they are made. reset
 * clears everything, rebuilds the bar below the screen, slides it up and ends that action with
 * openTouch, which lets the menu take taps. Two loops then run on: playButton books its own next
 * call through a timer sprite, and the scheduler calls playChujiParticle. The next reset ends
 * both.
 */
#include "Classes/SelectPlaneScene/BottomLayer.h"

#include "Classes/Common.h"
#include "Classes/CreateFunctions.h"
#include "Classes/RookLog.h"
#include "engine/particles/ParticleEmitter.h"
#include "engine/scene/ProgressTimer.h"
#include "engine/scene/Sprite.h"
#include "engine/time/ActionComposites.h"
#include "engine/time/ActionInstants.h"
#include "engine/time/ActionIntervals.h"
#include "engine/time/ActionProgress.h"
#include "engine/ui/Menu.h"
#include "engine/ui/MenuItemSprite.h"

namespace {

// The generated bar picture's height; used when the picture is missing, so the bar
// still slides in and opens.
constexpr float kFallbackBarHeight = 150;

// The back button slides by an offset, the start button to a fixed point: back ends at x = -78 +
// 156 = 78, start at 445.
constexpr engine::Point kBackStart{-78, 75};
constexpr engine::Point kBackSlide{156, 0};
constexpr engine::Point kStartStart{635, 81};
constexpr engine::Point kStartEnd{445, 81};
constexpr engine::Point kStarsPosition{265, 50};
constexpr engine::Point kFlashPosition{461, 84};
constexpr engine::Point kSweepTimerPosition{461, 82};
// Random part of the pause between sweeps: (0..29) / 20 seconds.
constexpr int kSweepJitterSteps = 30;
constexpr float kSweepJitterStep = 1.0f / 20;

// One light strip over the start button. The midpoint is the edge the strip opens from, x = 1 the
// right and x = 0 the left, so the two strips run in opposite directions.
struct Sweep {
    const char* picture;
    engine::Point position;
    engine::Point midpoint;
};
constexpr Sweep kSweeps[] = {
    {"selectPlane/playStarLight_1.png", {455, 85}, {1, 0}},
    {"selectPlane/playStarLight_2.png", {465, 75}, {0, 0}},
};

// A missing particle file costs only the effect. With autoRemove the emitter leaves the parent
// when it has finished; the repeated flash needs that, or its emitters would pile up, one every 3
// seconds.
void addParticle(engine::Node* parent, const char* file, const engine::Point& position,
                 bool autoRemove) {
    engine::ParticleEmitter* emitter = engine::ParticleEmitter::create(file);
    if (!emitter) {
        ROOKLOG("bottom bar: particle %s is missing", file);
        return;
    }
    emitter->setPosition(position);
    emitter->setAutoRemoveOnFinish(autoRemove);
    parent->addChild(emitter);
}

}  // namespace

BottomLayer* BottomLayer::create() {
    return engine::createWithInit<BottomLayer>();
}

void BottomLayer::setTarget(engine::Ref* owner, engine::SEL_MenuHandler callback) {
    m_owner = owner;
    m_callback = callback;
}

void BottomLayer::reset(int priority) {
    if (!m_owner || !m_callback) ROOKLOG("bottom bar reset without a target: taps do nothing");
    stopAllActions();
    // The schedule is neither an action nor a child, so it needs its own stop; playButton's wait
    // goes with the removed timer child.
    unschedule(engine::schedule_selector(&BottomLayer::playChujiParticle));
    removeAllChildrenWithCleanup(true);
    m_menu = nullptr;

    float barHeight = kFallbackBarHeight;
    if (engine::Sprite* bar = CREATE_SP(this, "bottom/selectBottom.png", {0, 0}, 1.0f)) {
        bar->setAnchorPoint({0, 0});
        barHeight = bar->getContentSize().height;
    }

    m_menu = engine::Menu::create();
    m_menu->setPosition({0, 0});
    m_menu->setTouchPriority(priority);
    if (engine::MenuItemSprite* back = CREATE_MISP("bottom/back.png", "bottom/back_press.png",
                                                   kBackStart, m_owner, m_callback, kBackTag)) {
        back->runAction(
            engine::Sequence::create({engine::DelayTime::create(kButtonDelay),
                                      engine::MoveBy::create(kButtonSlideSeconds, kBackSlide)}));
        m_menu->addChild(back);
    }
    if (engine::MenuItemSprite* start =
            CREATE_MISP("bottom/startGate.png", "bottom/startGate_press.png", kStartStart, m_owner,
                        m_callback, kStartTag)) {
        start->runAction(
            engine::Sequence::create({engine::DelayTime::create(kButtonDelay),
                                      engine::MoveTo::create(kButtonSlideSeconds, kStartEnd)}));
        m_menu->addChild(start);
    }
    addChild(m_menu);
    m_menu->setTouchEnabled(false);

    playButton();

    // Starts one bar height too low, so the MoveBy ends at y = 0. Taps open after 0.2 + 0.15 =
    // 0.35 s, just when the buttons finish their own delay of 0.15 s and slide of 0.2 s.
    setPosition({0, -barHeight});
    runAction(engine::Sequence::create(
        {engine::MoveBy::create(kSlideSeconds, {0, barHeight}),
         engine::DelayTime::create(kOpenTouchDelay),
         engine::CallFuncN::create(this, engine::callfuncN_selector(&BottomLayer::openTouch))}));

    addParticle(this, "spine/star3_1.plist", kStarsPosition, false);
    schedule(engine::schedule_selector(&BottomLayer::playChujiParticle), kFlashInterval);
}

void BottomLayer::openTouch(engine::Node*) {
    if (m_menu) m_menu->setTouchEnabled(true);
}

void BottomLayer::playChujiParticle(float) {
    addParticle(this, "spine/Strikethrough.plist", kFlashPosition, true);
}

// Plays both strips once and books the next round. Each call starts a chain of its own, so a
// second call while one is waiting would double the sweeps until the next reset.
void BottomLayer::playButton() {
    for (const Sweep& sweep : kSweeps) {
        engine::Sprite* picture = engine::Sprite::create(sweep.picture);
        if (!picture) {
            ROOKLOG("bottom bar: picture %s is missing", sweep.picture);
            continue;
        }
        engine::ProgressTimer* light = engine::ProgressTimer::create(picture);
        light->setType(engine::ProgressTimer::Type::Bar);
        light->setMidpoint(sweep.midpoint);
        light->setBarChangeRate({1, 0});
        light->setPosition(sweep.position);
        light->runAction(engine::Sequence::create(
            {engine::ProgressFromTo::create(kSweepSeconds, 0, 100), engine::RemoveSelf::create()}));
        addChild(light, 1);
    }

    // An invisible sprite carries the wait for the next sweep, so the sweep stops with
    // the bar and a reset leaves no stale timer behind.
    engine::Sprite* timer = engine::Sprite::create("selectPlane/start.png");
    if (!timer) timer = engine::Sprite::create();
    timer->setPosition(kSweepTimerPosition);
    timer->setVisible(false);
    const float pause =
        kSweepPause + static_cast<float>(Common::random(0, kSweepJitterSteps)) * kSweepJitterStep;
    // playButton adds the next timer before this one removes itself; in the reverse order the
    // removal would stop the sequence before the call.
    timer->runAction(engine::Sequence::create(
        {engine::DelayTime::create(pause),
         engine::CallFunc::create(this, engine::callfunc_selector(&BottomLayer::playButton)),
         engine::RemoveSelf::create()}));
    addChild(timer);
}
