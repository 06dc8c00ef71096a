/*
 * Runs the shop layer inside a live scene and checks what buying, selecting, touching and going
 * back do to the saved data, the picture on screen and the tutorial. A test first puts levels,
 * gold and the tutorial flag into the shared g_GlobalAppData, then calls open(), and acts through
 * select(), buy(), tap() or back(). Results are read from that global data, from the layer's own
 * nodes and from the key-value store, which restart() makes reload from disk. Since the global
 * data and the store are shared by the whole process, each test starts from a fresh load, and
 * loops that open several shops reset what they changed.
 */
#include "Classes/ShopScene/ShopLayer.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "Classes/CustomUI/Application.h"
#include "Classes/CustomUI/TempNoviceLayer.h"
#include "Classes/DataModel/DataModel.h"
#include "Classes/GlobalAppData.h"
#include "Classes/SaveKeys.h"
#include "engine/core/Format.h"
#include "engine/input/KeypadDispatcher.h"
#include "engine/input/TouchDispatcher.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/KeyValueStore.h"
#include "engine/platform/TextureCache.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/text/LabelBMFont.h"
#include "engine/text/LabelTTF.h"
#include "engine/ui/MenuItem.h"
#include "tests/Classes/ShellFixture.h"
#include "tests/support/EngineFixture.h"

namespace {

// Asks for the shared instance on each call, because restart() resets it and a reference kept from
// before would not follow.
engine::KeyValueStore& store() {
    return engine::KeyValueStore::shared();
}

// The shop in a plain running scene (not the main menu), on a fresh store and the
// game's own level table; the shop tutorial is over unless a test says otherwise.
class ShopLayerTest : public ShellFixture {
protected:
    void SetUp() override {
        ShellFixture::SetUp();
        // Has to follow the base SetUp, which provides the empty store: loading from it replaces
        // the levels and gold an earlier test left in memory.
        g_GlobalAppData.loadAllSaveData();
        g_GlobalAppData.setShopNovice(false);
    }
    void TearDown() override {
        // Lets go of the layer while the director and application shell are still up; the base
        // TearDown takes them apart.
        m_shop = {};
        ShellFixture::TearDown();
    }

    // Kept alive by the test after the shop has closed, so its state can be looked at.
    void open() {
        m_shop = ShopLayer::create();
        // A fatal assertion returns from the function it stands in without a value, so this helper
        // has to stay void.
        ASSERT_NE(m_shop.get(), nullptr);
        scene()->addChild(m_shop.get());
        // One frame is enough for tests that activate buttons directly. The panel is still scaling
        // in at this point, so tests that measure buttons or tap them step 30 more frames first.
        step();
    }
    // activate() goes straight to the menu item and past touch dispatch, so select() and buy()
    // work even under the tutorial's mask. Use tap() where the mask itself is being tested.
    void select(int attribute) { m_shop->getAttributeButton(attribute)->activate(); }
    void buy() { m_shop->getUpgradeButton()->activate(); }
    void tap(const engine::Point& p) {
        engine::TouchDispatcher::shared().touchBegan(0, p);
        engine::TouchDispatcher::shared().touchEnded(0, p);
        step();
    }
    void back() {
        engine::KeypadDispatcher::shared().dispatchKey(engine::KeypadDispatcher::Key::Back);
        step();
    }
    bool shows(const engine::Sprite* sprite, const std::string& file) const {
        // The texture cache hands out one texture per file, so equal pointers mean the same
        // picture. A null sprite counts as not showing it.
        return sprite && sprite->getTexture() == engine::TextureCache::shared().addImage(file);
    }
    static engine::Rect worldRect(const engine::Node* node) {
        // Moves only the lower left corner to world space and adds the unscaled content size, so
        // the result is right only for a node drawn at scale 1 and not rotated.
        const engine::Point lo = node->convertToWorldSpace({0, 0});
        const engine::Size size = node->getContentSize();
        return {lo.x, lo.y, size.width, size.height};
    }
    // What a restart reads back from the file.
    static void restart() {
        // Flushing first puts pending values in the file before the store in memory is dropped.
        // g_GlobalAppData is not touched and keeps its values until a load is called.
        store().flush();
        engine::KeyValueStore::resetShared();
    }
    // A level table of our own in front of the game's data.
    void useLevelTable(const std::string& json) {
        const std::string dir = engine::testing::makeTempDir("shop-data");
        std::filesystem::create_directories(dir + "base");
        // The stream is a temporary, closed at the end of this statement, so the file is complete
        // before anything reads it.
        std::ofstream(dir + "base/level.json") << json;
        engine::FileUtils::shared().setSearchPaths({dir, ""});
        // A table already loaded would keep the old prices; after the purge the next
        // sharedInstance() reads the new file. Call this before open().
        DataModel::purgeSharedInstance();
    }

    engine::RefPtr<ShopLayer> m_shop;
};

TEST_F(ShopLayerTest, TheExactPriceBuysTheLevelAndOneCoinShortBuysNothing) {
    // spare is the gold held beyond the price. {3, 2, 0} holds exactly the price, so attribute 3
    // goes from level 2 to 3 and the gold to 0. {5, 3, -1} is one coin short, so the level stays 3
    // and the gold price - 1. {1, 4, 0} takes the last step, to level 5.
    const struct {
        int attribute, level, spare;
    } cases[] = {{0, 0, 0}, {2, 0, -1}, {3, 2, 0}, {5, 3, -1}, {1, 4, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(
            engine::format("attribute %d level %d spare %d", c.attribute, c.level, c.spare));
        const auto type = static_cast<ShuZhiType>(c.attribute);
        g_GlobalAppData.setLevelData(type, c.level);
        // The row of the current level holds the price of the next one: row 4 prices the step to
        // level 5.
        const int price = DataModel::sharedInstance()->getShuZhi(type).at(c.level).Price;
        g_GlobalAppData.setGold(price + c.spare);
        // Stores the gold up front, so that a case that buys nothing still finds price - 1 in the
        // file after the restart.
        g_GlobalAppData.saveItem();
        open();
        select(c.attribute);
        ASSERT_EQ(m_shop->getPriceLabel()->getString(), std::to_string(price));
        const std::string before = SaveKeys::kShuZhi.read(store());

        buy();
        const bool bought = c.spare >= 0;
        const int level = bought ? c.level + 1 : c.level;
        const int gold = bought ? c.spare : price + c.spare;
        EXPECT_EQ(g_GlobalAppData.getLevelData(type), level);
        EXPECT_EQ(g_GlobalAppData.getGold(), gold);
        EXPECT_EQ(m_shop->getGoldDisplay()->getString(), std::to_string(gold));
        EXPECT_TRUE(
            shows(m_shop->getLevelPicture(c.attribute), engine::format("shop/level%d.png", level)));
        // What the screen shows is already in the file.
        restart();
        EXPECT_EQ(SaveKeys::kTotalGold.read(store()), gold);
        if (!bought) {
            EXPECT_EQ(SaveKeys::kShuZhi.read(store()), before);
        }
        // Fills the global data from the reloaded store, so the level checked next has been
        // through the file and is not just left in memory.
        g_GlobalAppData.loadLocalResult();
        EXPECT_EQ(g_GlobalAppData.getLevelData(type), level);

        // The scene holds its own reference, so giving m_shop a new layer would not take the old
        // one off the screen. The levels go back to 0 to keep one case from showing in the next.
        m_shop->removeFromParentAndCleanup(true);
        for (int i = 0; i < kShuZhiTypeCount; ++i)
            g_GlobalAppData.setLevelData(static_cast<ShuZhiType>(i), 0);
    }
}

TEST_F(ShopLayerTest, APurchaseCountsForTheUpgradeTasksInTheSameSave) {
    g_GlobalAppData.setGold(100000);
    open();
    select(ShuZhiShenyi);
    buy();
    // No save is asked for between buy() and here, so the task progress found below was stored by
    // the purchase itself.
    restart();
    // The first upgrade task (id 6, one purchase) is complete on the next start.
    EXPECT_NE(SaveKeys::kTaskProcess.read(store()).find("6,1,1"), std::string::npos);
}

TEST_F(ShopLayerTest, GoingFromFourToFiveShowsTheFullTextAndBadgeAndSellsNoMore) {
    for (int i = 0; i < ShopLayer::kAttributes; ++i) {
        SCOPED_TRACE("attribute " + std::to_string(i));
        g_GlobalAppData.setLevelData(static_cast<ShuZhiType>(i), 4);
    }
    g_GlobalAppData.setGold(1000000);
    open();
    for (int i = 0; i < ShopLayer::kAttributes; ++i) {
        SCOPED_TRACE("attribute " + std::to_string(i));
        select(i);
        EXPECT_TRUE(m_shop->getUpgradeButton()->isVisible());
        EXPECT_FALSE(m_shop->getFullBadge()->isVisible());
        buy();
        // Run twice, right after the purchase and again after leaving the attribute and coming
        // back, as both paths have to end in the same display.
        const auto check = [&] {
            EXPECT_EQ(m_shop->getDescription()->getString(), ShopLayer::Full[i]);
            EXPECT_TRUE(m_shop->getFullBadge()->isVisible());
            EXPECT_FALSE(m_shop->getUpgradeButton()->isVisible());
            EXPECT_FALSE(m_shop->getPriceLabel()->isVisible());
            EXPECT_FALSE(m_shop->getCoinIcon()->isVisible());
        };
        check();
        EXPECT_TRUE(shows(m_shop->getLevelPicture(i), "shop/level5.png"));
        // The neighbour is still at level 4 and on sale, so coming back has to hide the button and
        // price again. The last attribute wraps round to 0, which is already at 5.
        select((i + 1) % ShopLayer::kAttributes);
        select(i);
        check();
        // The upgrade at the top level changes nothing.
        const int gold = g_GlobalAppData.getGold();
        buy();
        EXPECT_EQ(g_GlobalAppData.getGold(), gold);
        EXPECT_EQ(g_GlobalAppData.getLevelData(static_cast<ShuZhiType>(i)), 5);
    }
}

TEST_F(ShopLayerTest, DescriptionsShowTheValueOfTheCurrentLevel) {
    g_GlobalAppData.setLevelData(ShuZhiDiamond, 2);
    open();
    const int value = DataModel::sharedInstance()->getShuZhi(ShuZhiDiamond).at(2).Value;
    // The shop opens on attribute 0, which is ShuZhiDiamond, so its text can be checked without a
    // select().
    EXPECT_EQ(m_shop->getSelected(), 0);
    EXPECT_EQ(m_shop->getDescription()->getString(),
              "获得宝石数量额外增加至 " + std::to_string(value) + "%");
    select(ShuZhiHudun);
    EXPECT_EQ(m_shop->getDescription()->getString(),
              engine::format(ShopLayer::Desc[4],
                             DataModel::sharedInstance()->getShuZhi(ShuZhiHudun).at(0).Value));
}

TEST_F(ShopLayerTest, TheHeroPictureChangesOnlyBetweenEvenAndOddAttributes) {
    open();
    // The tag follows the parity of the attribute: 0, 2 and 4 show the plane with tag 0, 3 and 5
    // the role with tag 1. Equal pointers show that the sprite is kept within a parity. Once
    // replaced, plane is only compared and must not be dereferenced.
    engine::Sprite* plane = m_shop->getHeroPicture();
    EXPECT_TRUE(shows(plane, "shop/plane1.png"));
    select(2);
    EXPECT_EQ(m_shop->getHeroPicture(), plane);
    select(3);
    engine::Sprite* role = m_shop->getHeroPicture();
    EXPECT_NE(role, plane);
    EXPECT_TRUE(shows(role, "shop/role.png"));
    EXPECT_EQ(role->getTag(), 1);
    select(5);
    EXPECT_EQ(m_shop->getHeroPicture(), role);
    select(4);
    EXPECT_EQ(m_shop->getHeroPicture()->getTag(), 0);
    // The marker sits on the chosen button.
    EXPECT_EQ(m_shop->getMarker()->getPosition(), m_shop->getAttributeButton(4)->getPosition());
}

TEST_F(ShopLayerTest, LevelsTheTableDoesNotPriceCannotBeBought) {
    // "gongji" has a row for level 0 only; "diamond" is marked as not for sale.
    useLevelTable(R"({"gongji": [[1, 10]], "diamond": [[0, 100001], [5, 1]]})");
    // More than the 100001 in diamond's first row, so the refusal is not for lack of gold. The
    // price is the second number of a row: gongji's [1, 10] costs 10 and leaves 199990.
    g_GlobalAppData.setGold(200000);
    open();
    buy();
    EXPECT_EQ(g_GlobalAppData.getLevelData(ShuZhiDiamond), 0);
    EXPECT_EQ(g_GlobalAppData.getGold(), 200000);

    select(ShuZhiGongji);
    buy();
    EXPECT_EQ(g_GlobalAppData.getLevelData(ShuZhiGongji), 1);
    EXPECT_EQ(g_GlobalAppData.getGold(), 200000 - 10);
    // At level 1 the table has no row left for gongji, so priceOf() gives kNotForSale and the
    // level and gold stay as they are.
    buy();
    EXPECT_EQ(g_GlobalAppData.getLevelData(ShuZhiGongji), 1);
    EXPECT_EQ(m_shop->priceOf(ShuZhiGongji, 1), ShopLayer::kNotForSale);
    // An attribute the table lacks shows a value of 0 and is not for sale.
    select(ShuZhiHudun);
    EXPECT_EQ(m_shop->getDescription()->getString(), engine::format(ShopLayer::Desc[4], 0));
    buy();
    EXPECT_EQ(g_GlobalAppData.getLevelData(ShuZhiHudun), 0);
}

TEST_F(ShopLayerTest, TheTutorialPointsAtTheUpgradeThenAtBackAndEndsWithTheFirstPurchase) {
    g_GlobalAppData.setShopNovice(true);
    g_GlobalAppData.setGold(100000);
    open();
    TempNoviceLayer* tutorial = m_shop->getTutorial();
    ASSERT_NE(tutorial, nullptr);
    EXPECT_EQ(m_shop->getSelected(), ShuZhiGongji);
    // Once the panel has scaled in, the hole is exactly the upgrade button.
    step(30);
    EXPECT_EQ(tutorial->getHole(), worldRect(m_shop->getUpgradeButton()));

    // Everything but the hole is covered: the attribute buttons do not answer.
    tap(m_shop->getAttributeButton(0)->getPosition());
    EXPECT_EQ(m_shop->getSelected(), ShuZhiGongji);
    // A copy, since the purchase moves the tutorial's hole to the back button; the hole is read
    // afresh for the second tap.
    const engine::Rect hole = tutorial->getHole();
    tap({hole.getMidX(), hole.getMidY()});
    EXPECT_EQ(g_GlobalAppData.getLevelData(ShuZhiGongji), 1);

    // Step 2: the back button, and the tutorial is over for good.
    EXPECT_EQ(m_shop->getTutorial(), tutorial);
    EXPECT_EQ(tutorial->getHole(), worldRect(m_shop->getBackButton()));
    EXPECT_FALSE(g_GlobalAppData.getShopNovice());
    restart();
    EXPECT_FALSE(SaveKeys::kShopNovice.read(store()));
    const engine::Rect backHole = tutorial->getHole();
    tap({backHole.getMidX(), backHole.getMidY()});
    EXPECT_EQ(m_shop->getParent(), nullptr);
}

TEST_F(ShopLayerTest, TheTutorialStaysAtTheUpgradeWhileTheGoldIsShort) {
    g_GlobalAppData.setShopNovice(true);
    // Too little for the first level, so the tap goes through the hole to the upgrade button and
    // buys nothing.
    g_GlobalAppData.setGold(1);
    open();
    step(30);
    const engine::Rect hole = m_shop->getTutorial()->getHole();
    tap({hole.getMidX(), hole.getMidY()});
    EXPECT_EQ(g_GlobalAppData.getLevelData(ShuZhiGongji), 0);
    EXPECT_EQ(m_shop->getTutorial()->getHole(), hole);
    EXPECT_TRUE(g_GlobalAppData.getShopNovice());
}

TEST_F(ShopLayerTest, NoTutorialOnceAnAttributeIsUpgraded) {
    g_GlobalAppData.setShopNovice(true);
    // One upgraded attribute is enough to keep the tutorial away although its flag is set, even
    // one the tutorial does not point at. The selection then starts at 0 and not at ShuZhiGongji.
    g_GlobalAppData.setLevelData(ShuZhiHudun, 1);
    open();
    EXPECT_EQ(m_shop->getTutorial(), nullptr);
    EXPECT_EQ(m_shop->getSelected(), 0);
}

TEST_F(ShopLayerTest, TheBackKeyClosesTheShopInEitherTutorialStep) {
    for (const bool afterPurchase : {false, true}) {
        SCOPED_TRACE(afterPurchase ? "step 2" : "step 1");
        // Set up anew in each round, because the tutorial opens only with the flag set and no
        // attribute upgraded.
        g_GlobalAppData.setShopNovice(true);
        g_GlobalAppData.setLevelData(ShuZhiGongji, 0);
        g_GlobalAppData.setGold(100000);
        open();
        ASSERT_NE(m_shop->getTutorial(), nullptr);
        // The tutorial has already selected ShuZhiGongji, so this buys its first level and moves
        // on to step 2.
        if (afterPurchase) buy();
        // The mask is on top of the back-key queue, and still the key reaches the shop.
        EXPECT_EQ(Application::GetTopOfQueue(), m_shop->getTutorial());
        back();
        EXPECT_EQ(m_shop->getParent(), nullptr);
        // Left before the first purchase, the tutorial waits for the next visit.
        EXPECT_EQ(g_GlobalAppData.getShopNovice(), !afterPurchase);
        EXPECT_EQ(SaveKeys::kShopNovice.read(store()), !afterPurchase);
    }
}

TEST_F(ShopLayerTest, TheBackButtonAndKeyCloseTheShop) {
    open();
    step(30);
    const engine::Rect button = worldRect(m_shop->getBackButton());
    // The button is centred on (78, 75), and a rectangle starts at its lower left corner: a button
    // of 100 by 60 would start at (28, 45).
    EXPECT_EQ(button.origin,
              (engine::Point{78 - button.size.width / 2, 75 - button.size.height / 2}));
    tap({button.getMidX(), button.getMidY()});
    EXPECT_EQ(m_shop->getParent(), nullptr);
    // Makes a second layer for the key, as the first has left the scene; assigning it drops the
    // test's hold on the closed one.
    open();
    back();
    EXPECT_EQ(m_shop->getParent(), nullptr);
}

}  // namespace
