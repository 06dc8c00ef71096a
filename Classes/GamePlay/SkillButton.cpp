/*
 * Wraps a menu item, a stencil picture and a progress timer into a button that locks itself after
 * a press. Both a press and setInitCD disable the item and start runCoolDown, whose last action
 * calls skillCoolDownCallBack to unlock it. The owner can also call that method early to cancel a
 * cool-down. Two locks work side by side: m_enable is the owner's switch, while the item's own
 * enabled state belongs to the cool-down.
 */
#include "Classes/GamePlay/SkillButton.h"

#include "Classes/CreateFunctions.h"
#include "Classes/GlobalAppData.h"
#include "Classes/RookLog.h"
#include "engine/scene/ProgressTimer.h"
#include "engine/scene/Sprite.h"
#include "engine/time/ActionComposites.h"
#include "engine/time/ActionInstants.h"
#include "engine/time/ActionProgress.h"
#include "engine/ui/Menu.h"
#include "engine/ui/MenuItemSprite.h"

namespace {
// A press's cool-down lasts as long as the bomb it released: the bomb upgrade level plus
// these seconds.
constexpr float kBaseCoolDown = 6.0f;
// The item lies lowest, the stencil at 0 covers it during a cool-down, and the sweep is drawn
// above both.
constexpr int kMenuZOrder = -100;
constexpr int kTimerZOrder = 100;
constexpr int kPressedTag = 1;
}  // namespace

SkillButton* SkillButton::createSkillButton(float cdTime, const char* stencilFile,
                                            const char* normalFile, const char* pressedFile) {
    return engine::createWithInit<SkillButton>(cdTime, stencilFile, normalFile, pressedFile);
}

bool SkillButton::init(float cdTime, const char* stencilFile, const char* normalFile,
                       const char* pressedFile) {
    if (!engine::Node::init()) return false;
    if (!stencilFile) {
        ROOKLOG("SkillButton::init stencil_file_name != NULL");
        return false;
    }
    if (!normalFile) {
        ROOKLOG("SkillButton::init button_normal_name != NULL");
        return false;
    }
    if (!pressedFile) {
        ROOKLOG("SkillButton::init button_click_name != NULL");
        return false;
    }
    m_menuItem = CREATE_MISP(normalFile, pressedFile, {0, 0}, this,
                             engine::menu_selector(&SkillButton::skillClickCallBack), -1);
    engine::Sprite* stencil = engine::Sprite::create(stencilFile);
    // The sweep uses the normal picture, so the button's usual look is uncovered bit by bit over
    // the stencil.
    engine::Sprite* sweep = engine::Sprite::create(normalFile);
    // Checked before anything is added or dereferenced, as the code below uses all three without a
    // test.
    if (!m_menuItem || !stencil || !sweep) {
        ROOKLOG("skill button pictures %s, %s, %s: one is missing", stencilFile, normalFile,
                pressedFile);
        return false;
    }
    m_enable = true;
    m_menu = engine::Menu::createWithItem(m_menuItem);
    m_menu->setPosition({0, 0});
    addChild(m_menu, kMenuZOrder);

    m_stencil = stencil;
    m_stencil->setPosition({0, 0});
    m_stencil->setVisible(false);
    addChild(m_stencil, 0);

    m_progressTimer = engine::ProgressTimer::create(sweep);
    m_progressTimer->setPosition({0, 0});
    m_progressTimer->setVisible(false);
    addChild(m_progressTimer, kTimerZOrder);
    // getCDTime reports this value until the first press replaces it with the computed time;
    // setInitCD leaves it unchanged.
    m_cdTime = cdTime;
    return true;
}

void SkillButton::setTarget(engine::Ref* target, engine::SEL_MenuHandler callback) {
    m_target = target;
    m_callback = callback;
}

void SkillButton::setEnable(bool enable) {
    // The item's enabled state is not touched, so a cool-down in progress goes on from where it
    // froze once the button is enabled again.
    m_enable = enable;
    if (enable) {
        m_progressTimer->resumeSchedulerAndActions();
    } else {
        m_progressTimer->pauseSchedulerAndActions();
    }
}

void SkillButton::runCoolDown(float seconds) {
    // Without this, the end callback of an earlier sweep would unlock the button in the middle of
    // the new one.
    m_progressTimer->stopAllActions();
    // Every cool-down sweeps from empty, also the second one.
    m_progressTimer->runAction(engine::Sequence::create(
        {engine::ProgressFromTo::create(seconds, 0, 100),
         engine::CallFunc::create(
             this, engine::callfunc_selector(&SkillButton::skillCoolDownCallBack))}));
}

void SkillButton::setInitCD(float seconds) {
    // Stencil and sweep stay hidden here: the timer runs unseen and serves only to unlock the item
    // at its end.
    m_menuItem->setEnabled(false);
    runCoolDown(seconds);
}

void SkillButton::skillClickCallBack(engine::Ref*) {
    if (!m_enable) return;
    m_menuItem->setEnabled(false);
    m_stencil->setVisible(true);
    m_progressTimer->setVisible(true);
    m_progressTimer->setType(engine::ProgressTimer::Type::Radial);
    // Read at each press, so a changed upgrade level counts at once: level 4 gives 4 + 6 = 10
    // seconds.
    m_cdTime = static_cast<float>(g_GlobalAppData.getLevelData(ShuZhiFengbao)) + kBaseCoolDown;
    runCoolDown(m_cdTime);
    // Replaces any tag the owner gave the button, and is set before the call so that the target
    // reads this one.
    setTag(kPressedTag);
    // Called last because the target may cancel the cool-down at once through
    // skillCoolDownCallBack, which works only if it has already been started.
    if (m_target && m_callback) (m_target->*m_callback)(this);
}

void SkillButton::skillCoolDownCallBack() {
    // When called early, this also drops the pending end callback, which could otherwise cut a
    // later cool-down short.
    m_progressTimer->stopAllActions();
    m_stencil->setVisible(false);
    m_progressTimer->setVisible(false);
    m_menuItem->setEnabled(true);
}
