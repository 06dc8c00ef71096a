/*
 * Sends game events through the static Statistics calls and reads back the tab-separated file they
 * end up in. Events are held in memory and written five at a time, and beforeEnd writes whatever
 * is left.
 */
#include "Classes/morvantstat/Statistics.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <vector>

#include "tests/support/EngineFixture.h"

namespace {

std::vector<std::vector<std::string>> readRecords(const std::string& path) {
    std::ifstream in(path);
    std::vector<std::vector<std::string>> rows;
    std::string line;
    while (std::getline(in, line)) {
        std::vector<std::string> fields;
        std::stringstream ss(line);
        std::string f;
        while (std::getline(ss, f, '\t')) fields.push_back(f);
        // getline yields no field after a final tab: a row of a, b and a closing tab would give
        // two fields. The empty third is added here, so column indexes hold when the last column
        // is blank.
        if (!line.empty() && line.back() == '\t') fields.emplace_back();
        rows.push_back(fields);
    }
    return rows;
}

TEST(StatisticsTest, EventsAreRecordedInBatchesOfFiveAndFlushedAtTheEnd) {
    std::string path = engine::testing::makeTempDir("stats") + "events.txt";
    Statistics::setRecordPath(path);
    Statistics::onBegan(3);
    Statistics::onUseItem("护盾", 1, "", "第3关使用");
    Statistics::onFaild(3, "killed");
    Statistics::onReward("宝石", 20, "", "登陆奖励");
    // Four events are waiting at this point. The fifth one triggers the write.
    EXPECT_TRUE(readRecords(path).empty());
    Statistics::onEvent("进入选关界面");
    auto rows = readRecords(path);
    ASSERT_EQ(rows.size(), 5u);
    // time, kind, name, level, item, count, reason
    EXPECT_EQ(rows[0][1], "begin");
    EXPECT_EQ(rows[0][3], "关卡3");
    EXPECT_EQ(rows[1][4], "护盾");
    EXPECT_EQ(rows[1][5], "1");
    EXPECT_EQ(rows[1][6], "第3关使用");
    EXPECT_EQ(rows[2][1], "fail");
    EXPECT_EQ(rows[2][6], "") << "the failure reason is never sent";
    EXPECT_EQ(rows[4][2], "进入选关界面");
    Statistics::onComplete(3);
    Statistics::beforeEnd();
    // The sixth event alone would not fill a batch, so it reaches the file only through beforeEnd.
    EXPECT_EQ(readRecords(path).size(), 6u);
    // The path is static and outlives this test, so it is changed to keep later events out of this
    // file.
    Statistics::setRecordPath("");
}

}  // namespace
