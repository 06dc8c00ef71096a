/*
 * Builds the end-of-battle panel, pays the player and routes the button presses. init runs in a
 * fixed order: the win flag is set before the buttons are chosen, and the coin number exists
 * before showWin puts a badge beside it. The amount paid gathers in m_paidCoins, the bonus first
 * and then the plain coins, and goes to saveBattleResult in a single call. After that the buttons
 * share menuCallBack, which branches on the tag and finds the battle through the parent.
 */
#include "Classes/GamePlay/ResultLayer.h"

#include "Classes/CreateFunctions.h"
#include "Classes/GameConstants.h"
#include "Classes/GamePlay/MainGameLayer.h"
#include "Classes/GamePlay/OverlayParts.h"
#include "Classes/GlobalAppData.h"
#include "Classes/SaveKeys.h"
#include "Classes/Sound.h"
#include "engine/core/Format.h"
#include "engine/director/Director.h"
#include "engine/scene/Sprite.h"
#include "engine/text/LabelBMFont.h"
#include "engine/time/ActionIntervals.h"
#include "engine/ui/Menu.h"
#include "engine/ui/MenuItemSprite.h"

namespace {
constexpr float kCoinRowY = 187;
constexpr float kBadgeGap = 3;
constexpr float kBadgeStartScale = 5;
constexpr float kBadgeShrinkSeconds = 0.3f;
}  // namespace

ResultLayer* ResultLayer::create(bool win, int stars, int score, int coins) {
    return engine::createWithInit<ResultLayer>(win, stars, score, coins);
}

bool ResultLayer::init(bool win, int stars, int score, int coins) {
    // Failing here leaves before anything is paid or saved.
    if (!AutoMaskLayer::init()) return false;
    autoMask();
    m_isWin = win;
    addDimming(this);
    m_bg = addPictureOrBlank(this, "result/bg.png", {kDesignWidth / 2, kDesignHeight / 2});
    addStars(stars);
    addNumbers(score, coins);
    addButtons();
    if (win) {
        // Must come before saveBattleResult below: showWin asks whether the gate's first win is
        // still to come, and that save records it.
        showWin(coins);
    } else {
        const engine::Size size = m_bg->getContentSize();
        CREATE_SP(m_bg, "result/fail.png", {0.5f * size.width, size.height}, 1.0f);
    }
    m_paidCoins += coins;
    // One commit for the whole battle: gates and tasks of a mission win, the first-win
    // flag, the coins and the totals.
    g_GlobalAppData.saveBattleResult(win, m_paidCoins, stars);
    setTag(kReviveTag);
    return true;
}

void ResultLayer::addStars(int stars) {
    // With 4 stars, the slots at x = 110 to 275 show star1.png and those at 330 and 385 show
    // star2.png. Zero gives a row of star2.png, and a count above six just fills the row.
    for (int i = 0; i < kStarSlots; ++i) {
        CREATE_SP(m_bg, i < stars ? "result/star1.png" : "result/star2.png",
                  {110.0f + 55.0f * static_cast<float>(i), 360}, 1.0f);
    }
}

void ResultLayer::addNumbers(int score, int coins) {
    if (auto* label = CREATE_LBM(m_bg, engine::format("%d", score).c_str(), "game/score_number.fnt",
                                 {140, 265}, 1.0f)) {
        label->setAnchorPoint({0, 0.5f});
    }
    m_coinLabel = CREATE_LBM(m_bg, engine::format("%d", coins).c_str(), "shop/Gold_number.fnt",
                             {275, kCoinRowY}, 0.8f);
    // Anchored at its left edge, the number grows to the right from x = 275; showWin relies on
    // this to find where it ends.
    if (m_coinLabel) m_coinLabel->setAnchorPoint({0, 0.5f});
}

void ResultLayer::addButtons() {
    const engine::Size size = m_bg->getContentSize();
    m_menu = addOverlayMenu(m_bg, this);
    const auto handler = engine::menu_selector(&ResultLayer::menuCallBack);
    const engine::Point bottomRow(0.72f * size.width, 0.18f * size.height);
    auto* goOn = m_isWin ? CREATE_MISP("result/continue.png", "result/continue_press.png",
                                       bottomRow, this, handler, kContinueTag)
                         : CREATE_MISP("result/restart.png", "result/restart_press.png", bottomRow,
                                       this, handler, kContinueTag);
    auto* shop = CREATE_MISP("result/shop.png", "result/shop_press.png",
                             {0.28f * size.width, 0.18f * size.height}, this, handler, kShopTag);
    auto* close =
        CREATE_MISP("game/close.png", "game/close_press.png", {423, 478}, this, handler, kCloseTag);
    // A button that could not be made is null and is left out, while the others still work.
    for (engine::MenuItemSprite* item : {goOn, shop, close}) {
        if (item) m_menu->addChild(item);
    }
}

void ResultLayer::showWin(int coins) {
    const engine::Size size = m_bg->getContentSize();
    // A first win in boss mode uses up the gate's bonus too (saveBattleResult).
    if (g_GlobalAppData.getIsFirstPass(g_GlobalAppData.getGateIndex()) &&
        g_GlobalAppData.getGameMode() == 0) {
        CREATE_SPINE(m_bg, "spine/jiesuan2.ExportJson", "jiesuan2", {0.5f * size.width, kCoinRowY},
                     nullptr);
        // init adds the plain coins afterwards, so only the other 19 shares go in here: 100 coins
        // add 1900 now and come to 2000 in the end.
        m_paidCoins += coins * (kFirstWinFactor - 1);
        if (m_coinLabel) {
            // The right edge of the number as drawn: one 100 wide at scale 0.8 starts at 275 and
            // ends at 355.
            const float x = m_coinLabel->getPositionX() +
                            m_coinLabel->getContentSize().width * m_coinLabel->getScaleX();
            m_bonusBadge = CREATE_SP(m_bg, "result/X20.png", {x, kCoinRowY}, kBadgeStartScale);
            if (m_bonusBadge) {
                // The badge is placed by its centre, so half its full-size width is added. The gap
                // is therefore right once the badge has shrunk to scale 1, not while it is still
                // larger.
                m_bonusBadge->setPositionX(x + m_bonusBadge->getContentSize().width / 2 +
                                           kBadgeGap);
                m_bonusBadge->runAction(engine::ScaleTo::create(kBadgeShrinkSeconds, 1.0f));
            }
        }
    } else {
        CREATE_SP(m_bg, "result/reward_title.png", {0.35f * size.width, kCoinRowY}, 1.0f);
    }
    CREATE_SPINE(m_bg, "spine/jiesuan.ExportJson", "jiesuan", {0.5f * size.width, 150}, nullptr);
}

void ResultLayer::menuCallBack(engine::Ref* sender) {
    Sound::playMp3Music(Sound::kMenuMusic);
    auto* item = dynamic_cast<engine::Node*>(sender);
    if (!item) return;
    auto& store = engine::KeyValueStore::shared();
    switch (item->getTag()) {
        case kContinueTag:
            if (m_isWin) {
                SaveKeys::kContinuePlay.write(store, true);
                store.flush();
                engine::Director::shared().popScene();
            } else {
                // Leaving the parent may drop the last reference to this layer, so this one keeps
                // it alive to the end of the block. The battle is told first because getParent()
                // finds it only while the layer is attached.
                engine::RefPtr<ResultLayer> keep(this);
                if (auto* battle = dynamic_cast<MainGameLayer*>(getParent()))
                    battle->continuePlay();
                removeFromParentAndCleanup(true);
            }
            break;
        case kShopTag:
            SaveKeys::kNeedOpenShop.write(store, true);
            store.flush();
            engine::Director::shared().popScene();
            break;
        case kCloseTag:
            engine::Director::shared().popScene();
            break;
        default:
            break;
    }
}

void ResultLayer::keyBackClicked() {
    if (auto* battle = dynamic_cast<MainGameLayer*>(getParent())) battle->clearEnemy();
    engine::Director::shared().popScene();
}
