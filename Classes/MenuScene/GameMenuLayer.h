#pragma once

#include <vector>

#include "Classes/CustomUI/KeyPadCCLayer.h"

namespace engine {
class MenuItem;
class RenderTexture;
class Scene;
class Sprite;
}  // namespace engine

// The main menu, the root of every screen between battles. It starts in the title phase
// (logo, scripted intro, a background shake, then the loading screen of the menu's art
// and a blinking "tap to start"); the first tap after loading replaces the title with the
// scripted main menu, whose buttons are told apart by their tags:
//
//   1 mission mode, 2 boss mode, 3 upgrade shop, 4 and 8 help, 5 sound on/off (stored),
//   6 mission board, 7 roulette, 9 music on/off (this run only), 10 achievements.
//
// The daily login award opens on the first tap of a day whose award is not claimed. The
// back key asks before it closes the game. Every return from a scene pushed over the
// menu rebuilds the buttons from the current player state.
class GameMenuLayer : public KeyPadCCLayer {
public:
    enum ButtonTag {
        kMissionTag = 1,
        kBossTag = 2,
        kShopTag = 3,
        kHelpTag = 4,
        kSoundTag = 5,
        kMissionBoardTag = 6,
        kRouletteTag = 7,
        kAboutTag = 8,
        kMusicTag = 9,
        kAchievementsTag = 10,
    };

    // Autoreleased scene holding a new menu layer.
    static engine::Scene* scene();
    // Autoreleased; null when set-up fails.
    static GameMenuLayer* create();
    ~GameMenuLayer() override;
    bool init() override;
    void onEnter() override;
    void onExit() override;

    // Polled until the host has listed the asset folders.
    void startLoadRes(float dt);
    void loadRes(float dt);
    // Loading is complete: the blinking "tap to start".
    void playHeadAnimate();
    // (Re)builds the menu phase: the buttons and their states, the shop hint, the stars.
    void refershBottomAnimate();
    void menuCallBack(engine::Ref* item);

    void onStartMissionModeGame();
    void onStartEndlessModeGame();
    void onShowShop();
    void onShowMissionBoard();
    void onShowRoulette();
    void onShowAbout();
    void changeSound(engine::Ref* item);
    // Closes the side screens, the help and the shop, where open.
    void removeAllPopLayer();

    void onAddStar(engine::Node* node);
    void playActivteStar(engine::Node* node);
    void playButtonSound(float dt);

    void keyBackClicked() override;
    void onExitApp();
    void ccTouchesBegan(const std::vector<engine::Touch*>& touches) override;

    // For tests and the screens over the menu.
    bool isTitleReady() const { return m_bTitleReady; }
    engine::Layer* getTitleLayer() const { return m_titleLayer; }
    engine::Layer* getIntroLayer() const { return m_introLayer; }
    engine::Layer* getBottomMenuLayer() const { return m_bottomMenuLayer; }
    engine::Sprite* getBackground() const { return m_background; }
    engine::Sprite* getClickStart() const { return m_clickStart; }
    const std::vector<engine::MenuItem*>& getMenuItems() const { return m_menuItems; }
    // The screen as it was when the shop first opened (the shop's entrance effect), or null.
    engine::RenderTexture* getSnapshot() const { return m_snapshot; }
    bool isMusicOn() const { return m_bMusic; }

private:
    // The screen that follows a start button for `bossMode`.
    void openHangar(bool bossMode);
    engine::MenuItem* itemWithTag(int tag) const;
    void addShopHint(engine::MenuItem* shopButton);

    engine::Sprite* m_background = nullptr;       // child
    engine::Layer* m_titleLayer = nullptr;        // child until the menu phase, then null
    engine::Layer* m_introLayer = nullptr;        // child
    engine::Layer* m_bottomMenuLayer = nullptr;   // child
    engine::Sprite* m_clickStart = nullptr;       // child of the title layer, or null
    std::vector<engine::MenuItem*> m_menuItems;   // children of the bottom menu's menu
    engine::RenderTexture* m_snapshot = nullptr;  // retained
    bool m_bTitleReady = false;
    bool m_bMusic = true;
    int m_exitCount = 0;
};
