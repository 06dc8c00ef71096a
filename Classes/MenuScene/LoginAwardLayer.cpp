/*
 * Builds the daily award panel and pays the award when it is closed. Set-up first brings the login
 * streak up to date, then places the day pictures and the marker by that streak. The button leads
 * into the back key's handler, so both ways out pay first and remove the panel afterwards. The
 * streak is held by the global game data, not by the panel, and is read again when the award is
 * paid.
 */
#include "Classes/MenuScene/LoginAwardLayer.h"

#include "Classes/CreateFunctions.h"
#include "Classes/GlobalAppData.h"
#include "Classes/SaveKeys.h"
#include "Classes/Sound.h"
#include "Classes/morvantstat/Statistics.h"
#include "engine/core/Format.h"
#include "engine/platform/KeyValueStore.h"
#include "engine/scene/LayerColor.h"
#include "engine/scene/Sprite.h"
#include "engine/time/ActionIntervals.h"
#include "engine/ui/Menu.h"
#include "engine/ui/MenuItemSprite.h"

namespace {

// Row index is day − 1, each row giving coins, shields, bombs.
constexpr LoginAwardLayer::Award kAwards[] = {
    {10000, 0, 0}, {0, 1, 0}, {20000, 0, 0}, {0, 1, 1}, {40000, 0, 0}, {0, 1, 1},
};

// Where the pictures of days 1 to 7 sit on the background.
constexpr engine::Point kDayPositions[LoginAwardLayer::kDays] = {
    {105, 500}, {245, 500}, {390, 500}, {105, 350}, {245, 350}, {390, 350}, {245, 190},
};

constexpr const char* kReason = "登陆奖励";

}  // namespace

// Day 4 reads row 3, one shield and one bomb; day 7 exceeds the six rows and gets zeros, as does
// −1.
LoginAwardLayer::Award LoginAwardLayer::awardFor(int day) {
    if (day < 1 || day > static_cast<int>(std::size(kAwards))) return {0, 0, 0};
    return kAwards[day - 1];
}

LoginAwardLayer* LoginAwardLayer::create() {
    return engine::createWithInit<LoginAwardLayer>();
}

bool LoginAwardLayer::init() {
    if (!AutoMaskLayer::init()) return false;
    autoMask();
    engine::LayerColor* dim = engine::LayerColor::create({0, 0, 0, 128});
    dim->setPosition({0, 0});
    dim->setAnchorPoint({0, 0});
    dim->runAction(engine::FadeTo::create(0.5f, 180));
    addChild(dim);

    // Must come before the streak is read, or the marker could show the previous login's day.
    g_GlobalAppData.checkContinueLogin();
    const int day = g_GlobalAppData.getLoginStreak();

    engine::Node* bg = CREATE_SP(this, "loginAward/bg.png", {270, 480}, 1.0f);
    if (!bg) {
        // Without its frame the panel still shows the days and the button.
        bg = engine::Node::create();
        bg->setContentSize({490, 620});
        bg->setAnchorPoint({0.5f, 0.5f});
        bg->setPosition({270, 480});
        addChild(bg);
    }
    for (int d = 1; d <= kDays; ++d) {
        CREATE_SP(bg, engine::format("loginAward/%d.png", d).c_str(), kDayPositions[d - 1], 1.0f);
    }
    // A streak of 9 marks the seventh picture; below 1 the marker stays null. Both bounds keep the
    // position index within the table.
    if (day >= kDays) {
        m_marker = CREATE_SP(bg, "loginAward/select7.png", kDayPositions[kDays - 1], 1.0f);
    } else if (day >= 1) {
        m_marker = CREATE_SP(bg, "loginAward/select.png", kDayPositions[day - 1], 1.0f);
    }

    engine::Menu* menu = engine::Menu::create();
    menu->setPosition({0, 0});
    // One below the panel's own priority, so the button is offered touches first.
    menu->setTouchPriority(getTouchPriority() - 1);
    bg->addChild(menu);
    if (auto* button =
            CREATE_MISP("loginAward/get.png", "loginAward/get_press.png", {245, 50}, this,
                        engine::menu_selector(&LoginAwardLayer::menuCallBack), -1)) {
        menu->addChild(button);
    }
    return true;
}

void LoginAwardLayer::addAward() {
    Sound::playmp3(Sound::kButtonSound);
    const Award award = awardFor(g_GlobalAppData.getLoginStreak());
    Statistics::onEvent("领取登陆奖励");
    Statistics::onReward("宝石", award.coins, "", kReason);
    Statistics::onReward("护盾", award.shields, "", kReason);
    Statistics::onReward("炸弹", award.bombs, "", kReason);
    g_GlobalAppData.addGold(award.coins);
    g_GlobalAppData.addBombNum(award.bombs);
    g_GlobalAppData.addSheildNum(award.shields);
    g_GlobalAppData.saveGameItemData();
    engine::KeyValueStore& store = engine::KeyValueStore::shared();
    // Set after the totals are added, so the day isn't marked as claimed ahead of its payment.
    SaveKeys::kTodayLoginReward.write(store, true);
    store.flush();
}

void LoginAwardLayer::keyBackClicked() {
    addAward();
    removeFromParentAndCleanup(true);
}

void LoginAwardLayer::menuCallBack(engine::Ref* /*sender*/) {
    keyBackClicked();
}
