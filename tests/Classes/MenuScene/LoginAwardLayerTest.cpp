/*
 * Runs the login award panel through a table of streak days, using a live scene and a save store
 * on disk. For each row a streak is seeded, a new panel is put on the scene, and the award is
 * claimed with the button or the Back key. The balances in g_GlobalAppData are then compared with
 * those before the claim, and again with what a reopened store reads. The clock stays frozen for
 * the whole test, and each row deletes the database so that no claim carries over.
 */
#include "Classes/MenuScene/LoginAwardLayer.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <ctime>
#include <string>

#include "Classes/Common.h"
#include "Classes/GlobalAppData.h"
#include "Classes/SaveKeys.h"
#include "engine/input/KeypadDispatcher.h"
#include "engine/platform/KeyValueStore.h"
#include "engine/platform/TextureCache.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/Menu.h"
#include "engine/ui/MenuItem.h"
#include "tests/Classes/ShellFixture.h"

namespace {

class LoginAwardLayerTest : public ShellFixture {
protected:
    void SetUp() override {
        ShellFixture::SetUp();
        // The instant is captured once, so a run that crosses midnight cannot shift the dates
        // taken from this clock between seeding and claiming.
        const std::time_t now = std::time(nullptr);
        Common::setClock([now] { return now; });
    }
    void TearDown() override {
        Common::setClock(nullptr);
        ShellFixture::TearDown();
    }

    // A store in which today is login day `day` in a row (yesterday was day − 1).
    void loggedInDays(int day) {
        engine::KeyValueStore& store = engine::KeyValueStore::shared();
        // Day 1 writes nothing, so the store holds no last login. For day 4 the stored count is 3
        // with yesterday as the last login, and today has to make it 4.
        if (day > 1) {
            const std::tm yesterday = Common::getYesterday();
            SaveKeys::kContinueLoginCount.write(store, day - 1);
            // std::tm counts years from 1900 and months from 0, while the keys hold calendar
            // values: tm_year 124 with tm_mon 0 is saved as 2024 and 1.
            SaveKeys::kLastLoginYear.write(store, yesterday.tm_year + 1900);
            SaveKeys::kLastLoginMonth.write(store, yesterday.tm_mon + 1);
            SaveKeys::kLastLoginDay.write(store, yesterday.tm_mday);
        }
        store.flush();
        g_GlobalAppData.loadAllSaveData();
    }

    // The claim button of a panel (the only item of its menu).
    static engine::MenuItem* claimButton(engine::Node* node) {
        // Depth-first search. A null result from one child, even from a menu whose first item
        // fails the cast, only moves the search on to the next sibling.
        for (engine::Node* child : node->getChildren()) {
            if (dynamic_cast<engine::Menu*>(child) && !child->getChildren().empty()) {
                return dynamic_cast<engine::MenuItem*>(child->getChildren().front());
            }
            if (engine::MenuItem* found = claimButton(child)) return found;
        }
        return nullptr;
    }
};

TEST_F(LoginAwardLayerTest, EachStreakDayPaysItsAwardOnceAndMarksItsDay) {
    const struct {
        int day;
        // Expected change of each balance, not its total. Days 7 and 9 expect no change and share
        // one marker image and position.
        int coins, shields, bombs;
        const char* marker;
        engine::Point markerAt;
        bool byBackKey;
    } cases[] = {
        {1, 10000, 0, 0, "loginAward/select.png", {105, 500}, false},
        {2, 0, 1, 0, "loginAward/select.png", {245, 500}, true},
        {3, 20000, 0, 0, "loginAward/select.png", {390, 500}, false},
        {4, 0, 1, 1, "loginAward/select.png", {105, 350}, false},
        {5, 40000, 0, 0, "loginAward/select.png", {245, 350}, true},
        {6, 0, 1, 1, "loginAward/select.png", {390, 350}, false},
        {7, 0, 0, 0, "loginAward/select7.png", {245, 190}, false},
        {9, 0, 0, 0, "loginAward/select7.png", {245, 190}, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("day " + std::to_string(c.day));
        // A panel that failed to close in an earlier row would still be here and could answer this
        // row's Back key.
        scene()->removeAllChildrenWithCleanup(true);
        engine::KeyValueStore& store = engine::KeyValueStore::shared();
        loggedInDays(c.day);
        const int gold = g_GlobalAppData.getGold();
        const int shields = g_GlobalAppData.getSheild();
        const int bombs = g_GlobalAppData.getBomb();

        // This reference keeps the panel alive after the claim takes it off the scene, so its
        // parent can still be checked.
        engine::RefPtr<LoginAwardLayer> award(LoginAwardLayer::create());
        ASSERT_NE(award.get(), nullptr);
        scene()->addChild(award.get());
        step();
        EXPECT_EQ(g_GlobalAppData.getLoginStreak(), c.day);
        ASSERT_NE(award->getMarker(), nullptr);
        EXPECT_EQ(award->getMarker()->getTexture(),
                  engine::TextureCache::shared().addImage(c.marker));
        EXPECT_EQ(award->getMarker()->getPosition(), c.markerAt);

        if (c.byBackKey) {
            engine::KeypadDispatcher::shared().dispatchKey(engine::KeypadDispatcher::Key::Back);
        } else {
            engine::MenuItem* button = claimButton(award.get());
            ASSERT_NE(button, nullptr);
            button->activate();
        }
        EXPECT_EQ(award->getParent(), nullptr);
        EXPECT_EQ(g_GlobalAppData.getGold(), gold + c.coins);
        EXPECT_EQ(g_GlobalAppData.getSheild(), shields + c.shields);
        EXPECT_EQ(g_GlobalAppData.getBomb(), bombs + c.bombs);
        // Paid into the store too, and today is claimed.
        store.flush();
        // With the shared instance dropped, the reads below have to open the file again and cannot
        // be answered from memory. The flush comes first so that pending writes are in that file.
        engine::KeyValueStore::resetShared();
        EXPECT_EQ(SaveKeys::kTotalGold.read(engine::KeyValueStore::shared()), gold + c.coins);
        EXPECT_EQ(SaveKeys::kTotalSheild.read(engine::KeyValueStore::shared()),
                  shields + c.shields);
        EXPECT_TRUE(SaveKeys::kTodayLoginReward.read(engine::KeyValueStore::shared()));
        // Each case starts from a fresh store.
        engine::KeyValueStore::shared().flush();
        engine::KeyValueStore::resetShared();
        std::remove((m_writableDir + "UserDefault.sqlite").c_str());
    }
}

}  // namespace
