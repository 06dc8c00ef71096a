/*
 * Drives the main menu in a running scene through steps, touches and key presses. The way in has
 * two phases: the title waits for the host's asset list and the "tap to start" reveal, then a tap
 * builds the menu with its ten buttons. After that the tests press buttons by tag and look at the
 * menu's children, the running scene, the stored keys or the audio engine. What the menu offers
 * depends on state set before it opens, such as the novice flags and today's award, so those setup
 * calls come first.
 */
#include "Classes/MenuScene/GameMenuLayer.h"

#include <gtest/gtest.h>

#include "Classes/CustomUI/PromptDialog.h"
#include "Classes/CustomUI/ResourceLoadingLayer.h"
#include "Classes/CustomUI/TempNoviceLayer.h"
#include "Classes/GameConstants.h"
#include "Classes/GlobalAppData.h"
#include "Classes/MenuScene/AboutLayer.h"
#include "Classes/MenuScene/ActiviteLayer.h"
#include "Classes/MenuScene/LoginAwardLayer.h"
#include "Classes/MenuScene/MissionLayer.h"
#include "Classes/MenuScene/RouletteLayer.h"
#include "Classes/SaveKeys.h"
#include "Classes/SelectPlaneScene/SelectPlaneLayer.h"
#include "Classes/ShopScene/ShopLayer.h"
#include "Classes/Sound.h"
#include "engine/director/Director.h"
#include "engine/input/KeypadDispatcher.h"
#include "engine/input/TouchDispatcher.h"
#include "engine/particles/ParticleEmitter.h"
#include "engine/platform/AudioEngine.h"
#include "engine/platform/JniHelper.h"
#include "engine/platform/KeyValueStore.h"
#include "engine/scene/RenderTexture.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/text/LabelTTF.h"
#include "engine/ui/Menu.h"
#include "engine/ui/MenuItem.h"
#include "engine/ui/MenuItemToggle.h"
#include "tests/Classes/ShellFixture.h"

namespace {

using Tag = GameMenuLayer::ButtonTag;

// The main menu in a running scene of its own, on a fresh store, with a player who
// finished the battle tutorial unless a test says otherwise.
class GameMenuLayerTest : public ShellFixture {
protected:
    void SetUp() override {
        ShellFixture::SetUp();
        g_GlobalAppData.loadAllSaveData();
        // True in these two flags means the tutorial is still to come, so false gives the player
        // who has finished it.
        g_GlobalAppData.setFinishNovice(false);
        g_GlobalAppData.setShopNovice(false);
        // Counts the exit requests in place of leaving the program, so a test can compare m_exits.
        engine::JniHelper::setHandler("exitGame", [this](const auto&) { ++m_exits; });
    }
    void TearDown() override {
        // The scene holds the menu; this plain pointer is dropped before the base fixture tears
        // down.
        m_menu = nullptr;
        ShellFixture::TearDown();
    }

    // A new menu scene becomes the running scene.
    void openMenu() {
        // The menu layer is expected as the scene's first child; the cast below relies on that
        // order and gives null if it changes.
        engine::Scene* scene = GameMenuLayer::scene();
        m_menu = dynamic_cast<GameMenuLayer*>(scene->getChildren().front());
        engine::Director::shared().replaceScene(scene);
        step();
    }
    // The host has listed the assets; loading and the 1-s reveal of "tap to start" pass.
    void finishLoading() {
        ResourceLoadingLayer::resForeachEnd();
        step(100);
    }
    // Marks today's award as taken. Without it LoginAwardLayer opens with the menu and takes the
    // back key, so call this before openMenuPhase().
    void claimedToday() {
        SaveKeys::kTodayLoginReward.write(engine::KeyValueStore::shared(), true);
        engine::KeyValueStore::shared().flush();
    }
    // Goes through the title to the built menu. finishLoading() has to come before the tap,
    // because the title ignores taps until "tap to start" is shown.
    void openMenuPhase() {
        openMenu();
        finishLoading();
        tap({270, 600});
        step();
    }
    void tap(const engine::Point& p) {
        engine::TouchDispatcher::shared().touchBegan(0, p);
        engine::TouchDispatcher::shared().touchEnded(0, p);
    }
    void back() {
        engine::KeypadDispatcher::shared().dispatchKey(engine::KeypadDispatcher::Key::Back);
    }
    engine::MenuItem* item(int tag) const {
        for (engine::MenuItem* i : m_menu->getMenuItems()) {
            if (i->getTag() == tag) return i;
        }
        return nullptr;
    }
    // Activates the button directly instead of touching it, so its place, its animation and
    // whatever lies over it play no part. A failed ASSERT ends this helper but not the calling
    // test.
    void press(int tag) {
        engine::MenuItem* i = item(tag);
        ASSERT_NE(i, nullptr) << "tag " << tag;
        i->activate();
    }
    template <class T>
    int childrenOf(const engine::Node* parent) const {
        // Counts direct children, with a match adding 1; objects of classes derived from T match
        // as well.
        int n = 0;
        for (engine::Node* child : parent->getChildren()) n += dynamic_cast<T*>(child) != nullptr;
        return n;
    }

    GameMenuLayer* m_menu = nullptr;
    int m_exits = 0;
};

TEST_F(GameMenuLayerTest, TheTitleWaitsForLoadingAndTheFirstTapAfterItStartsTheMenu) {
    openMenu();
    ASSERT_NE(m_menu, nullptr);
    EXPECT_EQ(m_menu->getZOrder(), kMenuLayerZOrder);
    EXPECT_FLOAT_EQ(m_menu->getIntroLayer()->getScale(), 1.1f);
    EXPECT_FALSE(m_menu->getIntroLayer()->getChildren().empty());

    // The background shakes after 0.9 s and comes back to its place.
    step(58);
    // The 58 steps reach into the shake, where the background hangs below its resting height of
    // 480; 20 more bring it to rest.
    EXPECT_LT(m_menu->getBackground()->getPosition().y, 480);
    step(20);
    EXPECT_EQ(m_menu->getBackground()->getPosition(), (engine::Point{270, 480}));

    // The host has not finished listing the assets: the title stays, taps do nothing.
    tap({270, 600});
    EXPECT_FALSE(m_menu->isTitleReady());
    EXPECT_NE(m_menu->getTitleLayer(), nullptr);

    ResourceLoadingLayer::resForeachEnd();
    // Twenty steps are enough for loading to finish but not for the reveal; the 70 further down
    // carry it past its delay.
    step(20);
    ASSERT_TRUE(m_menu->isTitleReady());
    ASSERT_NE(m_menu->getClickStart(), nullptr);
    // "Tap to start" is shown a second after loading; a tap before that does nothing.
    EXPECT_FALSE(m_menu->getClickStart()->isVisible());
    tap({270, 600});
    EXPECT_NE(m_menu->getTitleLayer(), nullptr);
    EXPECT_TRUE(m_menu->getMenuItems().empty());

    step(70);
    EXPECT_TRUE(m_menu->getClickStart()->isVisible());
    tap({270, 600});
    EXPECT_EQ(m_menu->getTitleLayer(), nullptr);
    EXPECT_EQ(m_menu->getClickStart(), nullptr);
    EXPECT_EQ(m_menu->getMenuItems().size(), 10u);
    // Relies on the tags being consecutive numbers from kMissionTag to kAchievementsTag.
    for (int tag = Tag::kMissionTag; tag <= Tag::kAchievementsTag; ++tag) {
        EXPECT_NE(item(tag), nullptr) << "tag " << tag;
    }

    // Later taps build nothing more.
    const auto items = m_menu->getMenuItems();
    step(130);
    tap({270, 960});
    // The same item pointers and a single emitter show that the later tap did not build the menu
    // again over the first one.
    EXPECT_EQ(m_menu->getMenuItems(), items);
    EXPECT_EQ(childrenOf<engine::ParticleEmitter>(m_menu->getBottomMenuLayer()), 1);
}

TEST_F(GameMenuLayerTest, TheLoginAwardOpensOnceADay) {
    // No claimedToday() comes before this, so the award opens together with the menu.
    openMenuPhase();
    ASSERT_EQ(childrenOf<LoginAwardLayer>(m_menu), 1);
    // The award holds the back key: back claims it.
    back();
    step();
    EXPECT_EQ(childrenOf<LoginAwardLayer>(m_menu), 0);
    EXPECT_TRUE(SaveKeys::kTodayLoginReward.read(engine::KeyValueStore::shared()));

    openMenuPhase();
    EXPECT_EQ(childrenOf<LoginAwardLayer>(m_menu), 0);
}

TEST_F(GameMenuLayerTest, AFirstStartOffersOnlyTheMissionButton) {
    g_GlobalAppData.setFinishNovice(true);
    claimedToday();
    openMenuPhase();
    EXPECT_TRUE(item(Tag::kMissionTag)->isEnabled());
    // The button is there, but disabled until the tutorial has been flown.
    EXPECT_FALSE(item(Tag::kBossTag)->isEnabled());
    EXPECT_FALSE(item(Tag::kShopTag)->isEnabled());
    EXPECT_EQ(m_menu->getChildByTag(kShopHintTag), nullptr);
}

TEST_F(GameMenuLayerTest, TheShopHintPointsAtTheShopUntilItOpens) {
    claimedToday();
    g_GlobalAppData.setShopNovice(true);
    openMenuPhase();
    auto* hint = dynamic_cast<TempNoviceLayer*>(m_menu->getChildByTag(kShopHintTag));
    ASSERT_NE(hint, nullptr);
    engine::MenuItem* shop = item(Tag::kShopTag);
    EXPECT_TRUE(shop->isEnabled());
    // The hole is the whole button, though the button was still scaling in.
    step(60);
    const engine::Rect button = shop->rect();
    EXPECT_EQ(hint->getHole().size, button.size);
    EXPECT_EQ(hint->getHole().origin, button.origin);

    press(Tag::kShopTag);
    EXPECT_EQ(m_menu->getChildByTag(kShopHintTag), nullptr);
    ASSERT_NE(m_menu->getSnapshot(), nullptr);
    // The snapshot is taken once for the life of the menu.
    engine::RenderTexture* snapshot = m_menu->getSnapshot();
    press(Tag::kShopTag);
    EXPECT_EQ(m_menu->getSnapshot(), snapshot);

    // An upgraded plane needs no hint.
    g_GlobalAppData.setLevelData(ShuZhiGongji, 1);
    m_menu->refershBottomAnimate();
    EXPECT_EQ(m_menu->getChildByTag(kShopHintTag), nullptr);
}

TEST_F(GameMenuLayerTest, TheShopHintLeavesTheBackKeyToTheMenu) {
    claimedToday();
    g_GlobalAppData.setShopNovice(true);
    openMenuPhase();
    ASSERT_NE(m_menu->getChildByTag(kShopHintTag), nullptr);
    back();
    // Unlike the login award, the hint does not consume the key, so the exit prompt opens. The
    // prompt is found by its z-order, which also serves as its tag.
    EXPECT_NE(m_menu->getChildByTag(PromptDialog::kZOrder), nullptr);
}

TEST_F(GameMenuLayerTest, TheShopOpensOutOfTheShrinkingMenuAndClosingRebuildsTheMenu) {
    claimedToday();
    g_GlobalAppData.setShopNovice(true);
    openMenuPhase();
    press(Tag::kShopTag);
    auto* shop = dynamic_cast<ShopLayer*>(m_menu->getChildByTag(kShopLayerTag));
    ASSERT_NE(shop, nullptr);
    ASSERT_NE(shop->getTutorial(), nullptr);
    // The menu as it was, shrinking away over the shop.
    const auto snapshot = [&]() -> engine::Sprite* {
        // The sprite is recognised by its texture and searched for on each call, because it leaves
        // the shop when the shrinking ends and a kept pointer could then dangle.
        for (engine::Node* child : shop->getChildren()) {
            auto* sprite = dynamic_cast<engine::Sprite*>(child);
            if (sprite && sprite->getTexture() == m_menu->getSnapshot()->getTexture())
                return sprite;
        }
        return nullptr;
    };
    ASSERT_NE(snapshot(), nullptr);
    EXPECT_EQ(snapshot()->getZOrder(), 2000);
    EXPECT_TRUE(snapshot()->isFlipY());
    step(10);
    ASSERT_NE(snapshot(), nullptr);
    EXPECT_LT(snapshot()->getScale(), 1.0f);
    step(15);
    EXPECT_EQ(snapshot(), nullptr);

    // Left by the back key during its tutorial, the shop closes; the menu is rebuilt and
    // its hint is back, since nothing was bought.
    const auto before = m_menu->getMenuItems();
    back();
    step();
    EXPECT_EQ(m_menu->getChildByTag(kShopLayerTag), nullptr);
    // The rebuild makes new buttons, so the lists differ although the menu layer itself is the
    // same object.
    EXPECT_NE(m_menu->getMenuItems(), before);
    EXPECT_NE(m_menu->getChildByTag(kShopHintTag), nullptr);
}

TEST_F(GameMenuLayerTest, TheAchievementsButtonOpensTheAchievements) {
    claimedToday();
    openMenuPhase();
    press(Tag::kAchievementsTag);
    EXPECT_EQ(childrenOf<ActiviteLayer>(m_menu), 1);
}

TEST_F(GameMenuLayerTest, TheSoundSwitchIsStoredAndTheMusicSwitchIsNot) {
    claimedToday();
    openMenuPhase();
    auto* sound = dynamic_cast<engine::MenuItemToggle*>(item(Tag::kSoundTag));
    ASSERT_NE(sound, nullptr);
    // Index 0 shows the switch as on and 1 as off.
    EXPECT_EQ(sound->getSelectedIndex(), 0u);

    sound->activate();
    EXPECT_EQ(sound->getSelectedIndex(), 1u);
    EXPECT_FALSE(Sound::isSound());
    // The sound switch takes the music with it. The reverse does not hold: the music switch below
    // leaves the sound on.
    EXPECT_FALSE(Sound::isMusic());
    EXPECT_FALSE(SaveKeys::kSound.read(engine::KeyValueStore::shared()));

    // The next start reads the switch: off, and the toggle shows it.
    engine::KeyValueStore::shared().flush();
    engine::KeyValueStore::resetShared();
    // Sound keeps its switches in memory, so without this reset the old values would answer and
    // the stored one would not be tested.
    Sound::reset();
    openMenuPhase();
    EXPECT_FALSE(Sound::isSound());
    EXPECT_FALSE(Sound::isMusic());
    sound = dynamic_cast<engine::MenuItemToggle*>(item(Tag::kSoundTag));
    EXPECT_EQ(sound->getSelectedIndex(), 1u);
    sound->activate();
    EXPECT_TRUE(Sound::isSound());
    EXPECT_TRUE(SaveKeys::kSound.read(engine::KeyValueStore::shared()));

    // Music alone, for this run only.
    engine::AudioEngine& audio = engine::AudioEngine::shared();
    // (Without an audio device nothing plays at all.)
    const bool audible = audio.isAvailable();
    // With no audio device the music does not play even when switched on, so the expected value is
    // audible, not true.
    EXPECT_EQ(audio.isBackgroundMusicPlaying(), audible);
    press(Tag::kMusicTag);
    EXPECT_FALSE(audio.isBackgroundMusicPlaying());
    EXPECT_FALSE(Sound::isMusic());
    EXPECT_TRUE(Sound::isSound());
    EXPECT_TRUE(SaveKeys::kSound.read(engine::KeyValueStore::shared()));
    press(Tag::kMusicTag);
    EXPECT_TRUE(Sound::isMusic());
    EXPECT_EQ(audio.isBackgroundMusicPlaying(), audible);
}

TEST_F(GameMenuLayerTest, BackAsksFirstThenBackOnThePromptCancelsAndConfirmingExits) {
    claimedToday();
    openMenuPhase();
    back();
    auto* prompt = dynamic_cast<PromptDialog*>(m_menu->getChildByTag(PromptDialog::kZOrder));
    ASSERT_NE(prompt, nullptr);
    EXPECT_EQ(prompt->getText()->getString(), "              确认退出吗");
    // The open prompt gets the key ahead of the menu: this second press cancels it instead of
    // opening another.
    back();
    step();
    EXPECT_EQ(m_menu->getChildByTag(PromptDialog::kZOrder), nullptr);
    EXPECT_EQ(m_exits, 0);

    back();
    prompt = dynamic_cast<PromptDialog*>(m_menu->getChildByTag(PromptDialog::kZOrder));
    ASSERT_NE(prompt, nullptr);
    engine::Node* confirm = prompt->getMenu()->getChildByTag(PromptDialog::kConfirmTag);
    ASSERT_NE(confirm, nullptr);
    dynamic_cast<engine::MenuItem*>(confirm)->activate();
    EXPECT_EQ(m_exits, 1);
}

TEST_F(GameMenuLayerTest, SideScreensReplaceEachOtherAndClose) {
    claimedToday();
    openMenuPhase();
    press(Tag::kRouletteTag);
    ASSERT_NE(m_menu->getChildByTag(kRouletteLayerTag), nullptr);
    press(Tag::kMissionBoardTag);
    EXPECT_EQ(m_menu->getChildByTag(kRouletteLayerTag), nullptr);
    ASSERT_NE(m_menu->getChildByTag(kMissionLayerTag), nullptr);
    // Help and About both open an AboutLayer under the same tag, so pressing one after the other
    // must leave one layer, not two.
    for (int tag : {Tag::kHelpTag, Tag::kAboutTag}) {
        press(tag);
        EXPECT_EQ(m_menu->getChildByTag(kMissionLayerTag), nullptr);
        EXPECT_NE(dynamic_cast<AboutLayer*>(m_menu->getChildByTag(kAboutLayerTag)), nullptr);
    }
    EXPECT_EQ(childrenOf<AboutLayer>(m_menu), 1);

    // The roulette: spinning again changes nothing; closing returns to the menu.
    press(Tag::kRouletteTag);
    auto* roulette = dynamic_cast<RouletteLayer*>(m_menu->getChildByTag(kRouletteLayerTag));
    ASSERT_NE(roulette, nullptr);
    step(2);
    // Its items sit in a vertical menu at (270, 380): "再抽一次" above, "关闭" below.
    for (int i = 0; i < 3; ++i) tap({270, 400});
    step();
    // The pointer is unchanged, so the three taps neither closed the roulette nor put another in
    // its place.
    EXPECT_EQ(m_menu->getChildByTag(kRouletteLayerTag), roulette);
    tap({270, 360});
    step();
    EXPECT_EQ(m_menu->getChildByTag(kRouletteLayerTag), nullptr);
}

TEST_F(GameMenuLayerTest, StartsPushTheHangarAndTheReturnRebuildsTheMenu) {
    claimedToday();
    // Stored as true first, so that the check below can see the mission button clear it.
    SaveKeys::kNeedOpenShop.write(engine::KeyValueStore::shared(), true);
    g_GlobalAppData.setFinishNovice(true);
    openMenuPhase();
    engine::Scene* menuScene = engine::Director::shared().getRunningScene();
    const auto before = m_menu->getMenuItems();

    press(Tag::kMissionTag);
    step();
    EXPECT_EQ(g_GlobalAppData.getGameMode(), 0);
    EXPECT_FALSE(SaveKeys::kNeedOpenShop.read(engine::KeyValueStore::shared()));
    engine::Scene* hangar = engine::Director::shared().getRunningScene();
    ASSERT_NE(hangar, menuScene);
    EXPECT_NE(dynamic_cast<SelectPlaneLayer*>(hangar->getChildren().front()), nullptr);
    EXPECT_FALSE(SelectPlaneLayer::s_bIsBossMode);

    // The tutorial was flown meanwhile: back on the menu the boss mode is open.
    g_GlobalAppData.setFinishNovice(false);
    // The menu scene stays below the hangar while that is pushed, so popping returns to the same
    // scene and m_menu remains valid.
    engine::Director::shared().popScene();
    step();
    ASSERT_EQ(engine::Director::shared().getRunningScene(), menuScene);
    // Coming back rebuilds the buttons, which is how the boss button picks up the changed flag.
    // The single emitter shows that the old set was replaced, not added to.
    EXPECT_NE(m_menu->getMenuItems(), before);
    EXPECT_TRUE(item(Tag::kBossTag)->isEnabled());
    EXPECT_EQ(childrenOf<engine::ParticleEmitter>(m_menu->getBottomMenuLayer()), 1);

    // The boss button takes the same way to the hangar as the mission button, but with game mode 1
    // and s_bIsBossMode set.
    press(Tag::kBossTag);
    step();
    EXPECT_EQ(g_GlobalAppData.getGameMode(), 1);
    EXPECT_NE(engine::Director::shared().getRunningScene(), menuScene);
    EXPECT_TRUE(SelectPlaneLayer::s_bIsBossMode);
}

}  // namespace
