#pragma once

#include <vector>

#include "Classes/CustomUI/AutoMaskLayer.h"
#include "Classes/DataModel/ShuZhi.h"

class TempNoviceLayer;
namespace engine {
class LabelBMFont;
class LabelTTF;
class MenuItem;
class Node;
class Sprite;
}  // namespace engine

// The upgrade shop: the player spends gold on the six upgrade attributes of the plane,
// levels 0 to 5 each, at the prices of the level table (base/level.json). A price of
// kNotForSale or more cannot be bought.
//
// Every purchase reaches the store (gold, level, task progress, tutorial flag together,
// in one transaction) before the screen shows it.
//
// On a first visit (the shop-tutorial flag set and attributes 0 to 4 all at level 0) a
// highlight mask points at the upgrade button of "gongji"; after the first purchase it
// points at the back button and the flag is cleared. The back key closes the shop at any
// time, the tutorial's steps included; closed before the first purchase, the tutorial
// comes again on the next visit.
//
// Works with any parent. Over the main menu it also shrinks the menu's snapshot away on
// entering, and on closing lets the menu rebuild its buttons (and its shop hint).
class ShopLayer : public AutoMaskLayer {
public:
    static constexpr int kAttributes = kShuZhiTypeCount;
    static constexpr int kNotForSale = 100001;
    // Usage-statistics name, description (formatted with the level's value) and
    // full-level text of each attribute, by ShuZhiType.
    static const char* const StatName[kAttributes];
    static const char* const Desc[kAttributes];
    static const char* const Full[kAttributes];

    // Autoreleased; null when set-up fails.
    static ShopLayer* create();
    bool init() override;
    void onEnter() override;

    // Callback of the attribute buttons (tags 0 to 5).
    void selectItem(engine::Ref* item);
    // Callback of the upgrade button: buys the next level of the selected attribute.
    void onAddLevel(engine::Ref* item);
    // Callback of the back button; the back key does the same without the click sound.
    void onBack(engine::Ref* item);
    void keyBackClicked() override;

    // For tests and the screens around the shop.
    int getSelected() const { return m_selected; }
    // The price of buying level `level` + 1 of `attribute`; kNotForSale when the table has
    // no such row.
    int priceOf(int attribute, int level) const;
    engine::MenuItem* getAttributeButton(int attribute) const { return m_buttons[attribute]; }
    engine::MenuItem* getUpgradeButton() const { return m_upgradeButton; }
    engine::MenuItem* getBackButton() const { return m_backButton; }
    engine::Sprite* getLevelPicture(int attribute) const { return m_levelPictures[attribute]; }
    engine::Sprite* getHeroPicture() const { return m_hero; }
    engine::Sprite* getMarker() const { return m_marker; }
    engine::Sprite* getFullBadge() const { return m_fullBadge; }
    engine::Sprite* getCoinIcon() const { return m_coinIcon; }
    engine::LabelTTF* getDescription() const { return m_description; }
    engine::LabelTTF* getPriceLabel() const { return m_priceLabel; }
    engine::LabelBMFont* getGoldDisplay() const { return m_goldDisplay; }
    engine::Node* getPanel() const { return m_panel; }
    // The tutorial's highlight mask, or null when no tutorial runs.
    TempNoviceLayer* getTutorial() const { return m_tutorial; }

private:
    // Shows attribute `i` in the info panel.
    void showAttribute(int i);
    void setHeroPicture(int i);
    // Where the player's finger goes in each tutorial step, in design units.
    engine::Rect upgradeButtonRect() const;
    engine::Rect backButtonRect() const;
    void startTutorial();
    void close();

    std::vector<ShuZhi> m_levelTable[kAttributes];
    int m_selected = 0;
    engine::MenuItem* m_buttons[kAttributes] = {};      // children of the attribute menu
    engine::Sprite* m_levelPictures[kAttributes] = {};  // children of the buttons, or null
    engine::Sprite* m_marker = nullptr;                 // child
    engine::Sprite* m_hero = nullptr;                   // child, or null
    engine::Node* m_panel = nullptr;                    // child
    engine::MenuItem* m_upgradeButton = nullptr;        // child of the panel's menu
    engine::MenuItem* m_backButton = nullptr;           // child of the back menu
    engine::LabelTTF* m_description = nullptr;          // child of the panel
    engine::LabelTTF* m_priceLabel = nullptr;           // child of the panel
    engine::Sprite* m_coinIcon = nullptr;               // child of the panel
    engine::Sprite* m_fullBadge = nullptr;              // child of the panel
    engine::LabelBMFont* m_goldDisplay = nullptr;       // child, or null
    TempNoviceLayer* m_tutorial = nullptr;              // child, or null
    bool m_entered = false;
};
