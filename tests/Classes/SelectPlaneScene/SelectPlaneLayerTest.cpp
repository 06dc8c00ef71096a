/*
 * Drives the hangar screen the way a player does and checks what follows. Touches go in through
 * the engine's dispatcher, time moves only when a test steps frames, and results are read back
 * from the hangar's getters, the saved keys and the director's running scene. A picked plane is
 * followed from the ring to the stored id, the name picture and the preview, then through the
 * start button into the level select or a battle and back. State set up for a test must be in
 * place before openHangar, and checks come after enough frames for slides, snaps and timers to
 * finish, at 60 frames to the second.
 */
#include "Classes/SelectPlaneScene/SelectPlaneLayer.h"

#include <gtest/gtest.h>

#include <functional>

#include "Classes/DataModel/DataModel.h"
#include "Classes/GameConstants.h"
#include "Classes/GamePlay/MainGameLayer.h"
#include "Classes/GlobalAppData.h"
#include "Classes/SaveKeys.h"
#include "Classes/SelectPlaneScene/BottomLayer.h"
#include "Classes/SelectPlaneScene/LayerPlaneHall.h"
#include "Classes/SelectPlaneScene/PlaneShowLayer.h"
#include "Classes/SelectPlaneScene/SelectGateLayerNew.h"
#include "Classes/ShopScene/ShopLayer.h"
#include "Classes/SpriteUnit/SkillEffectBase.h"
#include "Classes/SpriteUnit/SpriteHero.h"
#include "engine/director/Director.h"
#include "engine/input/KeypadDispatcher.h"
#include "engine/input/TouchDispatcher.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/KeyValueStore.h"
#include "engine/platform/TextureCache.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/Menu.h"
#include "tests/Classes/ShellFixture.h"
#include "tests/support/EngineFixture.h"

namespace {

// Screen points of the bar's buttons at rest, and a finger's height over the ring.
constexpr engine::Point kBack{78, 75};
constexpr engine::Point kStart{445, 81};
constexpr float kRingY = 400;

// The hangar pushed over a bare scene standing in for the main menu, on a fresh store
// with the real catalogue, by a player who has flown the tutorial battle.
class SelectPlaneLayerTest : public ShellFixture {
protected:
    void SetUp() override {
        ShellFixture::SetUp();
        engine::FileUtils::shared().setSearchPaths(
            {engine::testing::sourcePath("assets/test/"), engine::testing::sourcePath("assets/")});
        DataModel::sharedInstance();
        g_GlobalAppData.loadAllSaveData();
        // The flag reads the other way round from its name: with true, a mission start goes to the
        // tutorial battle on gate 0, so false is what gives the ordinary path through the level
        // select. It is set after the load so that the loaded state cannot replace it.
        g_GlobalAppData.setFinishNovice(false);
        g_GlobalAppData.setGameMode(0);
    }
    void TearDown() override {
        m_hangar = nullptr;
        ShellFixture::TearDown();
    }
    // Returns void because ASSERT_NE needs that; a failed assertion ends only this helper, before
    // the scene is pushed.
    void openHangar(bool bossMode = false) {
        engine::Scene* hangarScene = SelectPlaneLayer::scene(bossMode);
        m_hangar = dynamic_cast<SelectPlaneLayer*>(hangarScene->getChildren().front());
        ASSERT_NE(m_hangar, nullptr);
        engine::Director::shared().pushScene(hangarScene);
        step(60);  // ring and bar in place
    }
    static engine::KeyValueStore& store() { return engine::KeyValueStore::shared(); }
    // Steps no frame itself, so a caller that expects a scene change or a new layer has to step
    // afterwards.
    static void tap(const engine::Point& p) {
        engine::TouchDispatcher::shared().touchBegan(0, p);
        engine::TouchDispatcher::shared().touchEnded(0, p);
    }
    // Four units of drag turn the ring by one degree, and the snap moves on past 15°. With dx =
    // -100 the finger goes 180, 160, 140, 120, 100, which is 25° and brings up the next plane;
    // with dx = 40 it is 10° and the ring falls back. The closing 20 frames let the snap run out.
    void dragRing(float dx) {
        auto& touches = engine::TouchDispatcher::shared();
        touches.touchBegan(0, {200, kRingY});
        for (int i = 1; i <= 5; ++i) {
            touches.touchMoved(0, {200 + dx * static_cast<float>(i) / 5, kRingY});
            step();
        }
        touches.touchEnded(0, {200 + dx, kRingY});
        step(20);
    }
    // Gives -1 when the preview holds no plane. The preview itself must exist, so this cannot be
    // called while a battle covers the hangar.
    int previewHero() const {
        SpriteHero* hero = m_hangar->getPreview()->getShowPlane();
        return hero ? hero->getObjectID() : -1;
    }
    // Sums the live particles of the skill effects at any depth below root; root itself is not
    // counted. The walk is a std::function because the lambda has to call itself by name.
    static std::size_t bullets(engine::Node* root) {
        std::size_t n = 0;
        std::function<void(engine::Node*)> walk = [&](engine::Node* node) {
            for (engine::Node* child : node->getChildren()) {
                if (auto* e = dynamic_cast<SkillEffectBase*>(child)) n += e->getParticleCount();
                walk(child);
            }
        };
        walk(root);
        return n;
    }
    // Callers compare pointers, which works because the cache hands out one texture object per
    // file.
    engine::Texture2D* texture(const char* file) const {
        return engine::TextureCache::shared().addImage(file);
    }
    // Looks only at the first child of the running scene; an empty scene or any other first layer
    // gives null.
    static MainGameLayer* runningBattle() {
        engine::Scene* running = engine::Director::shared().getRunningScene();
        if (!running || running->getChildren().empty()) return nullptr;
        return dynamic_cast<MainGameLayer*>(running->getChildren().front());
    }

    SelectPlaneLayer* m_hangar = nullptr;
};

TEST_F(SelectPlaneLayerTest, AFreshInstallShowsPlaneZeroFlyingAndFiringInThePreview) {
    openHangar();
    ASSERT_NE(m_hangar->getPlaneHall(), nullptr);
    ASSERT_NE(m_hangar->getPreview(), nullptr);
    EXPECT_EQ(m_hangar->getPlaneHall()->getCurrIndex(), 0);
    EXPECT_EQ(m_hangar->getShownIndex(), 0);
    // Hero ids go up by 100 per plane, so plane 0 is 1000 and plane 1 is 1100. The name picture's
    // tag is the index plus one.
    EXPECT_EQ(previewHero(), 1000);
    EXPECT_TRUE(m_hangar->getPreview()->getShowPlane()->isVisible());
    EXPECT_EQ(SaveKeys::kCurrPlaneId.read(store()), 1000);
    EXPECT_EQ(m_hangar->getNamePicture()->getTag(), 1);
    EXPECT_FLOAT_EQ(m_hangar->getPlaneHall()->getPositionX(), 30);
    EXPECT_TRUE(m_hangar->getPreview()->isClippingToBounds());
    step(60);
    EXPECT_GT(bullets(m_hangar->getPreview()), 0u);
}

TEST_F(SelectPlaneLayerTest, TurningTheRingChangesTheNextBattlesPlaneTheNameAndThePreview) {
    openHangar();
    dragRing(-100);  // left past 15°: plane 1
    EXPECT_EQ(m_hangar->getShownIndex(), 1);
    EXPECT_EQ(SaveKeys::kCurrPlaneId.read(store()), 1100);
    EXPECT_EQ(previewHero(), 1100);
    EXPECT_EQ(m_hangar->getNamePicture()->getTag(), 2);
    EXPECT_EQ(m_hangar->getNamePicture()->getTexture(), texture("selectPlane/plane2_1.png"));
    // The drag already ended with 20 frames, so these 45 make 65 since the finger lifted, just
    // over one second. Before that the name still shows its "_1" picture.
    step(45);  // past 1 s after the change
    EXPECT_EQ(m_hangar->getNamePicture()->getTexture(), texture("selectPlane/plane2.png"));
    step(60);
    EXPECT_GT(bullets(m_hangar->getPreview()), 0u);

    dragRing(40);  // under 15°: stays
    EXPECT_EQ(previewHero(), 1100);
    // Only start remembers the plane for the next visit.
    EXPECT_EQ(SaveKeys::kPlaneDefault.read(store()), 0);
}

TEST_F(SelectPlaneLayerTest, TheBarsButtonsWorkThroughTheTouchDispatcher) {
    // Taken before the hangar is pushed, since this is the scene that a single pop must uncover.
    engine::Scene* below = engine::Director::shared().getRunningScene();
    openHangar();
    EXPECT_EQ(m_hangar->getBottomLayer()->getMenu()->getTouchPriority(), -128);
    tap(kBack);
    step();
    EXPECT_EQ(engine::Director::shared().getRunningScene(), below);
}

TEST_F(SelectPlaneLayerTest, ADoubleBackLeavesOnlyTheHangar) {
    engine::Scene* below = engine::Director::shared().getRunningScene();
    // An extra scene between the bare one and the hangar makes a second pop visible: two pops
    // would end on the bare scene instead of this one.
    engine::Scene* menu = engine::Scene::create();
    engine::Director::shared().pushScene(menu);
    step();
    openHangar();
    // Both calls come without a frame between them, so the second arrives before the first has
    // been seen to take effect.
    m_hangar->keyBackClicked();
    m_hangar->keyBackClicked();
    step(2);
    EXPECT_EQ(engine::Director::shared().getRunningScene(), menu);
    EXPECT_NE(menu, below);
}

TEST_F(SelectPlaneLayerTest, AFirstMissionStartFliesTheTutorialBattleOnGateZero) {
    g_GlobalAppData.setFinishNovice(true);
    // Any gate but 0 would do here; it shows that the 0 checked below was written on the way into
    // the battle.
    g_GlobalAppData.setGateIndex(3);
    SaveKeys::kPlaneDefault.write(store(), 2);
    openHangar();
    tap(kStart);
    step();
    EXPECT_EQ(SaveKeys::kPlaneDefault.read(store()), 2);
    EXPECT_EQ(g_GlobalAppData.getGateIndex(), 0);
    EXPECT_NE(runningBattle(), nullptr);
    // The hangar left the running scene: ring and preview are gone.
    EXPECT_EQ(m_hangar->getPlaneHall(), nullptr);
    // The hangar object can still be asked because its scene stays on the director's stack under
    // the battle.
    EXPECT_EQ(m_hangar->getPreview(), nullptr);
}

TEST_F(SelectPlaneLayerTest, StartOpensTheLevelSelectOverAQuietPreviewAndItsBackResumesFire) {
    openHangar();
    dragRing(-100);
    tap(kStart);
    step(60);
    EXPECT_EQ(SaveKeys::kPlaneDefault.read(store()), 1);
    // The level select is a child of the hangar, not a scene of its own, which is why it is found
    // by tag and no battle is running yet.
    auto* gates = dynamic_cast<SelectGateLayerNew*>(m_hangar->getChildByTag(kSelectGateLayerTag));
    ASSERT_NE(gates, nullptr);
    EXPECT_EQ(runningBattle(), nullptr);
    // The same pointer is used again after the level select closes, so the test relies on the
    // preview keeping its plane object while it is covered.
    SpriteHero* plane = m_hangar->getPreview()->getShowPlane();
    EXPECT_FALSE(plane->getNeedPlayShutSound());
    EXPECT_EQ(bullets(m_hangar->getPreview()), 0u);
    // The level select is modal: the ring does not turn under it.
    dragRing(-100);
    EXPECT_EQ(m_hangar->getShownIndex(), 1);

    engine::KeypadDispatcher::shared().dispatchKey(engine::KeypadDispatcher::Key::Back);
    step(60);
    EXPECT_EQ(m_hangar->getChildByTag(kSelectGateLayerTag), nullptr);
    EXPECT_TRUE(plane->getNeedPlayShutSound());
    EXPECT_GT(bullets(m_hangar->getPreview()), 0u);
    EXPECT_EQ(engine::Director::shared().getRunningScene(), m_hangar->getParent());
}

TEST_F(SelectPlaneLayerTest, TheReturnFromABattleRebuildsRingAndPreviewAndOpensWhatItAskedFor) {
    openHangar();
    dragRing(-100);
    tap(kStart);  // remembers plane 1, opens the level select
    // The level select brings its own bottom bar, which takes taps only after 0.35 s. Without this
    // wait the next tap, at the same screen point, would start nothing.
    step(60);
    tap(kStart);  // the level select's start flies gate 1
    step();
    ASSERT_NE(runningBattle(), nullptr);
    ASSERT_EQ(m_hangar->getPlaneHall(), nullptr);
    // Plays the end of a battle: the request is stored first, because the hangar acts on it when
    // the pop brings it back. Plane 1 must return since start remembered it, and the request must
    // read false afterwards so that it is answered only once.
    const auto returnWith = [&](const SaveKeys::BoolKey& ask) {
        ask.write(store(), true);
        store().flush();
        engine::Director::shared().popScene();
        step(60);
        ASSERT_NE(m_hangar->getPlaneHall(), nullptr);
        ASSERT_NE(m_hangar->getPreview(), nullptr);
        EXPECT_EQ(m_hangar->getPlaneHall()->getCurrIndex(), 1);
        EXPECT_EQ(previewHero(), 1100);
        EXPECT_FALSE(ask.read(store())) << ask.name;
    };

    returnWith(SaveKeys::kNeedOpenShop);
    auto* shop = dynamic_cast<ShopLayer*>(m_hangar->getChildByTag(kShopLayerTag));
    ASSERT_NE(shop, nullptr);
    // The shop is modal over the hangar: the ring does not turn under it, and the back
    // key closes the shop, not the hangar.
    dragRing(-100);
    EXPECT_EQ(m_hangar->getShownIndex(), 1);
    engine::KeypadDispatcher::shared().dispatchKey(engine::KeypadDispatcher::Key::Back);
    step(60);
    EXPECT_EQ(m_hangar->getChildByTag(kShopLayerTag), nullptr);
    EXPECT_EQ(engine::Director::shared().getRunningScene(), m_hangar->getParent());

    // The hangar is on top again after the shop closes, so something has to lie over it for the
    // next pop to remove. An empty scene is enough, as the hangar goes by the stored request and
    // not by what was popped.
    engine::Director::shared().pushScene(engine::Scene::create());
    step();
    returnWith(SaveKeys::kContinuePlay);
    EXPECT_EQ(m_hangar->getChildByTag(kShopLayerTag), nullptr);
    EXPECT_NE(m_hangar->getChildByTag(kSelectGateLayerTag), nullptr);
    // Reopened this way, the level select silences the preview just as it does when the start
    // button opens it.
    EXPECT_FALSE(m_hangar->getPreview()->getShowPlane()->getNeedPlayShutSound());
}

}  // namespace
