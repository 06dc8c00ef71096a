#pragma once

#include "Classes/CustomUI/AutoMaskLayer.h"

namespace engine {
class LabelBMFont;
class Menu;
class Sprite;
}  // namespace engine

// The end-of-battle screen: stars, score and the coins earned, paid into the player's
// purse when it opens (twenty-fold on the first win of a mission gate), and buttons to
// go on (after a win) or replay (after a loss), open the upgrade shop, or leave.
class ResultLayer : public AutoMaskLayer {
public:
    enum ButtonTag { kContinueTag = 1, kShopTag = 2, kCloseTag = 3 };
    static constexpr int kStarSlots = 6;
    // The first win of a mission gate pays this many times the coins.
    static constexpr int kFirstWinFactor = 20;

    // Autoreleased; null when set-up fails. Pays the coins and saves the stocks.
    static ResultLayer* create(bool win, int stars, int score, int coins);
    using AutoMaskLayer::init;  // the plain form stays reachable
    bool init(bool win, int stars, int score, int coins);

    // Every button starts the menu music, then leaves, replays or opens the shop.
    void menuCallBack(engine::Ref* sender);
    // Clears the enemies and leaves the battle.
    void keyBackClicked() override;

    bool getIsWin() const { return m_isWin; }
    engine::Sprite* getBg() const { return m_bg; }
    engine::Menu* getMenu() const { return m_menu; }
    // The coins this screen paid, bonus included.
    int getPaidCoins() const { return m_paidCoins; }
    // The "X20" badge of a first win, or null.
    engine::Sprite* getBonusBadge() const { return m_bonusBadge; }

private:
    void addStars(int stars);
    void addNumbers(int score, int coins);
    void addButtons();
    void showWin(int coins);

    bool m_isWin = false;
    engine::Sprite* m_bg = nullptr;  // child
    engine::Menu* m_menu = nullptr;
    engine::LabelBMFont* m_coinLabel = nullptr;
    engine::Sprite* m_bonusBadge = nullptr;
    int m_paidCoins = 0;
};
