#include "Classes/morvantstat/Statistics.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <vector>

#include "engine/core/AllocationCounter.h"
#include "engine/platform/FileUtils.h"
#include "tests/support/EngineFixture.h"
#include "tests/support/LogCapture.h"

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

// A shield or a bomb spent in the middle of a fight records its line without allocating
// once the pending lines have their room; a tab or line break in a field still becomes a
// space, and the fields keep their places.
TEST(StatisticsTest, AnItemSpentInTheFightIsRecordedWithoutAllocating) {
    std::string path = engine::testing::makeTempDir("stats") + "events.txt";
    Statistics::setRecordPath(path);
    Statistics::flush();
    Statistics::onUseItem("护盾", 1, "", "第1关使用");
    const std::uint64_t before = engine::allocationsOnThisThread();
    Statistics::onUseItem("必\t杀", 12, "", "第12关使用\n");
    Statistics::onUseItem("护盾", -3, "type\r", "");
    EXPECT_EQ(engine::allocationsOnThisThread() - before, 0u);
    Statistics::flush();
    const auto rows = readRecords(path);
    ASSERT_EQ(rows.size(), 3u);
    const std::vector<std::string> expected[] = {{"use", "", "", "必 杀", "12", "第12关使用 "},
                                                 {"use", "type ", "", "护盾", "-3", ""}};
    for (int i = 0; i < 2; ++i) {
        ASSERT_EQ(rows[i + 1].size(), 7u);
        EXPECT_EQ(std::vector<std::string>(rows[i + 1].begin() + 1, rows[i + 1].end()),
                  expected[i]);
    }
    Statistics::setRecordPath("");
}

// A batch can fill up in the middle of a fight: its fifth line writes the five to the
// writable directory's file, as in the game, without allocating, and every line is in
// the file at once. A file that cannot be written is logged and the game goes on.
TEST(StatisticsTest, ABatchFilledInTheFightIsWrittenWithoutAllocating) {
    engine::FileUtils& files = engine::FileUtils::shared();
    const std::string oldWritable = files.getWritablePath();
    const std::string dir = engine::testing::makeTempDir("stats");
    files.setWritablePath(dir);
    Statistics::setRecordPath("");
    Statistics::flush();
    Statistics::onBegan(4);
    Statistics::flush();
    const std::uint64_t before = engine::allocationsOnThisThread();
    for (int i = 0; i < 5; ++i) Statistics::onUseItem("护盾", 1, "", "第4关使用");
    EXPECT_EQ(engine::allocationsOnThisThread() - before, 0u);
    const auto rows = readRecords(dir + "events.txt");
    ASSERT_EQ(rows.size(), 6u);
    EXPECT_EQ(rows[0][1], "begin");
    EXPECT_EQ(rows[5][4], "护盾");

    engine::testing::LogCapture log;
    Statistics::setRecordPath(dir + "no such folder/events.txt");
    Statistics::onEvent("lost");
    Statistics::flush();
    EXPECT_TRUE(log.mentions("1 events not written to " + dir + "no such folder/events.txt"));
    Statistics::setRecordPath("");
    files.setWritablePath(oldWritable);
}

}  // namespace
