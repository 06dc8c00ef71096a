/*
 * Exercises the task panel against three tasks written for the tests, following them from open
 * through completed to claimed. The fixture puts its own task.json ahead of the game's data, drops
 * the loaded catalogue and loads the player state, so a test starts from known tasks. Tests
 * complete tasks through DataModel, open the panel, press its claim buttons and compare the player
 * state, the rows and the stored progress.
 */
#include "Classes/MenuScene/ActiviteLayer.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "Classes/DataModel/DataModel.h"
#include "Classes/GlobalAppData.h"
#include "Classes/SaveKeys.h"
#include "engine/input/KeypadDispatcher.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/KeyValueStore.h"
#include "engine/scene/ScrollView.h"
#include "engine/scene/Sprite.h"
#include "engine/text/LabelTTF.h"
#include "engine/ui/MenuItem.h"
#include "tests/Classes/ShellFixture.h"
#include "tests/support/EngineFixture.h"

namespace {

engine::KeyValueStore& store() {
    return engine::KeyValueStore::shared();
}

// Three tasks of our own in front of the game's data: two upgrade tasks that one purchase
// completes, and a gate task that stays open.
constexpr const char* kLongText = "far away, farther than any row is wide, and then some more";
// A reward lists gold, shields and bombs in that order, and missing fields at the end pay nothing:
// "0,3" is three shields. Type 5 with need 1 is what one finishTask(TaskUpgradeBought, 1)
// completes.
constexpr const char* kTasks = R"({"task": [
  {"id": 7, "type": 5, "need": 1, "reward": "100,0,2", "title": "A", "desc": "one upgrade"},
  {"id": 8, "type": 5, "need": 1, "reward": "0,3", "title": "B", "desc": "shields"},
  {"id": 9, "type": 0, "need": 99, "reward": "5,1,1", "title": "C", "desc": "far away, farther than any row is wide, and then some more"}
]})";

class ActiviteLayerTest : public ShellFixture {
protected:
    void SetUp() override {
        ShellFixture::SetUp();
        useTasks(kTasks);
        g_GlobalAppData.loadAllSaveData();
    }
    void TearDown() override {
        m_panel = {};
        ShellFixture::TearDown();
    }

    // Puts a new task list in effect. The file goes into a temporary directory that is searched
    // first, with the empty path second for files it does not hold. Purging the DataModel makes
    // the next sharedInstance() load the new list.
    void useTasks(const std::string& json) {
        const std::string dir = engine::testing::makeTempDir("tasks");
        std::filesystem::create_directories(dir + "base");
        std::ofstream(dir + "base/task.json") << json;
        engine::FileUtils::shared().setSearchPaths({dir, ""});
        DataModel::purgeSharedInstance();
    }
    // The process starts again: the catalogue and the player state come from the file.
    void restart() {
        // Flushing must come first: resetShared() drops the store in memory, and what was not yet
        // written to the file would be lost.
        store().flush();
        engine::KeyValueStore::resetShared();
        DataModel::purgeSharedInstance();
        DataModel::sharedInstance();
        g_GlobalAppData.loadAllSaveData();
    }
    // A failed ASSERT here leaves open() but not the calling test. The 20 steps let the panel
    // reach its final place and size.
    void open() {
        m_panel = ActiviteLayer::create();
        ASSERT_NE(m_panel.get(), nullptr);
        scene()->addChild(m_panel.get());
        step(20);
    }
    static Task taskWithReward(const std::vector<int>& reward) {
        Task task;
        task.setReward(reward);
        return task;
    }

    // Holds a reference, so a panel that has closed and left the scene can still be asked for its
    // parent.
    engine::RefPtr<ActiviteLayer> m_panel;
};

TEST_F(ActiviteLayerTest, RowsShowEachTaskWithItsStateAndTheFirstOnTop) {
    DataModel::sharedInstance()->finishTask(TaskUpgradeBought, 1);
    // Leaves the three tasks in three states: 7 completed, 8 claimed, 9 open.
    DataModel::sharedInstance()->getTaskReward(8);
    open();
    EXPECT_EQ(m_panel->getPosition(), (engine::Point{0, 0}));
    EXPECT_FLOAT_EQ(m_panel->getScale(), 1.0f);
    engine::ScrollView* view = m_panel->getScrollView();
    ASSERT_EQ(m_panel->getTasks().size(), 3u);
    EXPECT_EQ(view->getContentSize().height, 3 * ActiviteLayer::kRowHeight);
    // With y pointing up, this offset puts the upper end of the content at the upper edge of the
    // view, so the list opens at its first row.
    EXPECT_EQ(view->getContentOffset().y,
              view->getViewSize().height - 3 * ActiviteLayer::kRowHeight);
    EXPECT_FALSE(view->isBackdropEnabled());

    EXPECT_NE(m_panel->getClaimButton(0), nullptr);  // completed
    EXPECT_EQ(m_panel->getClaimedMark(0), nullptr);
    EXPECT_EQ(m_panel->getClaimButton(1), nullptr);  // claimed
    EXPECT_NE(m_panel->getClaimedMark(1), nullptr);
    EXPECT_EQ(m_panel->getClaimButton(2), nullptr);  // open
    EXPECT_EQ(m_panel->getClaimedMark(2), nullptr);

    // Row 0 sits at the top of the view: its button is just inside the view's top edge.
    const float y = m_panel->getClaimButton(0)->getPosition().y + view->getContentOffset().y;
    EXPECT_GT(y, view->getViewSize().height - ActiviteLayer::kRowHeight);
    EXPECT_LT(y, view->getViewSize().height);
}

TEST_F(ActiviteLayerTest, RowTextsNumberTheTasksAndListOnlyTheRewardsTheyPay) {
    open();
    std::vector<std::string> texts;
    for (engine::Node* node : m_panel->getScrollView()->getContainer()->getChildren()) {
        for (engine::Node* child : node->getChildren()) {
            auto* label = dynamic_cast<engine::LabelTTF*>(child);
            if (!label) continue;
            texts.push_back(label->getString());
            // Every text ends inside its row, however long.
            EXPECT_LE(label->getPosition().x + label->getContentSize().width * label->getScale(),
                      node->getContentSize().width)
                << label->getString();
        }
    }
    // Rows are numbered by position from 0, not by task id, and a part worth 0 is left out:
    // "100,0,2" lists gems and bombs but no shields. The long text is expected in full, so it has
    // to fit by its size, not by being cut.
    const std::vector<std::string> expected = {
        "0、A", "one upgrade", "宝石X100  必杀X2  ",       "1、B", "shields", "护盾X3  ",
        "2、C", kLongText,     "宝石X5  护盾X1  必杀X1  ",
    };
    EXPECT_EQ(texts, expected);
}

TEST_F(ActiviteLayerTest, AClaimPaysOnceAndStaysClaimedAfterARestart) {
    DataModel::sharedInstance()->finishTask(TaskUpgradeBought, 1);
    const int gold = g_GlobalAppData.getGold();
    const int bombs = g_GlobalAppData.getBomb();
    const int shields = g_GlobalAppData.getSheild();
    open();
    engine::MenuItem* claim = m_panel->getClaimButton(0);
    ASSERT_NE(claim, nullptr);
    claim->activate();
    EXPECT_EQ(g_GlobalAppData.getGold(), gold + 100);
    EXPECT_EQ(g_GlobalAppData.getBomb(), bombs + 2);
    EXPECT_EQ(g_GlobalAppData.getSheild(), shields);
    EXPECT_FALSE(claim->isVisible());
    EXPECT_EQ(m_panel->getGoldLabel()->getString(), std::to_string(gold + 100));

    // The same button once more (a stale copy of the list): nothing more is paid.
    claim->activate();
    EXPECT_EQ(g_GlobalAppData.getGold(), gold + 100);

    // Closing with the back key shrinks the panel away.
    engine::KeypadDispatcher::shared().dispatchKey(engine::KeypadDispatcher::Key::Back);
    step(30);
    EXPECT_EQ(m_panel->getParent(), nullptr);

    restart();
    EXPECT_EQ(g_GlobalAppData.getGold(), gold + 100);
    EXPECT_EQ(g_GlobalAppData.getBomb(), bombs + 2);
    open();
    EXPECT_EQ(m_panel->getClaimButton(0), nullptr);
    EXPECT_NE(m_panel->getClaimedMark(0), nullptr);
    // The other completed task is still to claim.
    EXPECT_NE(m_panel->getClaimButton(1), nullptr);
}

TEST_F(ActiviteLayerTest, AClaimButtonScrolledOutOfTheViewDoesNothing) {
    DataModel::sharedInstance()->finishTask(TaskUpgradeBought, 1);
    const int gold = g_GlobalAppData.getGold();
    open();
    engine::ScrollView* view = m_panel->getScrollView();
    // Scrolled so far down that row 0 is above the view.
    view->setContentOffset({0, view->getViewSize().height}, false);
    // The list's lower end is now at the view's upper edge, so the button exists and can be
    // activated in code, but lies outside the visible part.
    engine::MenuItem* claim = m_panel->getClaimButton(0);
    claim->activate();
    EXPECT_EQ(g_GlobalAppData.getGold(), gold);
    EXPECT_TRUE(claim->isVisible());
    // Entries are task id, progress and state, separated by semicolons; state 1 is completed and 2
    // is claimed. Task 9 has made no progress and is absent.
    EXPECT_EQ(SaveKeys::kTaskProcess.read(store()), "7,1,1;8,1,1");

    view->setContentOffset({0, view->getViewSize().height - 3 * ActiviteLayer::kRowHeight}, false);
    claim->activate();
    EXPECT_EQ(g_GlobalAppData.getGold(), gold + 100);
    EXPECT_EQ(SaveKeys::kTaskProcess.read(store()), "7,1,2;8,1,1");
}

TEST_F(ActiviteLayerTest, TheRewardPopUpLaysOutThePartsItShows) {
    // The positions depend on how many parts there are, not on which: one part at 270, two at 162
    // and 378, three at 118.8, 270 and 405. An empty reward still gives a pop-up, with no parts.
    const struct {
        std::vector<int> reward;
        std::vector<float> xs;  // coin, shield, bomb parts that exist, in that order
    } cases[] = {
        {{100, 0, 2}, {162, 378}}, {{0, 3}, {270}}, {{5, 1, 1}, {118.8f, 270, 405}},
        {{0, 1, 1}, {162, 378}},   {{5}, {270}},    {{5, 1}, {162, 378}},
        {{0, 0, 4}, {270}},        {{}, {}},
    };
    open();
    // References keep the pop-ups alive once they have left the panel. No step runs inside the
    // loop, so they start together and share one timeline.
    std::vector<engine::RefPtr<engine::Node>> popups;
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.reward));
        engine::Node* popup = m_panel->toast(taskWithReward(c.reward));
        ASSERT_NE(popup, nullptr);
        popups.emplace_back(popup);
        std::vector<float> xs;
        for (engine::Node* part : popup->getChildren()) {
            xs.push_back(part->getPosition().x);
            EXPECT_EQ(part->getPosition().y, 480);
        }
        EXPECT_EQ(xs, c.xs);
    }
    // Each pop-up rises, waits two seconds and is gone.
    step(60 * 2);
    EXPECT_NE(popups.front()->getParent(), nullptr);
    EXPECT_EQ(popups.front()->getPosition(), (engine::Point{0, 20}));
    step(40);
    for (const auto& popup : popups) EXPECT_EQ(popup->getParent(), nullptr);
}

TEST_F(ActiviteLayerTest, WithoutTasksTheListIsEmpty) {
    // Replaces the fixture's three tasks before the panel is created.
    useTasks(R"({"task": []})");
    open();
    EXPECT_TRUE(m_panel->getTasks().empty());
    EXPECT_EQ(m_panel->getScrollView()->getContentSize().height, 0);
}

}  // namespace
