/*
 * Exercises the shared logger from level filter and tag to the finished line, and then its batched
 * file output. Lines are caught by a log sink that appends them to m_lines, while file contents
 * are read back from a temporary path. Logger and sink are both shared by the whole process, so
 * the fixture destroys the one and replaces the other around each of its tests.
 */
#include "Classes/RookLog.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <sstream>
#include <vector>

#include "engine/core/AllocationCounter.h"
#include "engine/core/Log.h"
#include "tests/support/EngineFixture.h"

namespace {

class RookLogTest : public ::testing::Test {
protected:
    void SetUp() override {
        RookLog::destroy();
        engine::setLogSink([this](const std::string& line) { m_lines.push_back(line); });
        m_path = engine::testing::makeTempDir("rooklog") + "zephyrix.txt";
    }
    // The sink captures this fixture, so it has to be replaced before the fixture object goes
    // away.
    void TearDown() override {
        engine::setLogSink({});
        RookLog::destroy();
    }
    // A file that does not exist yet reads as empty text, so a check for "" holds whether the file
    // is missing or merely has nothing in it.
    std::string fileText() const {
        std::ifstream in(m_path);
        std::stringstream ss;
        ss << in.rdbuf();
        return ss.str();
    }
    std::vector<std::string> m_lines;
    std::string m_path;
};

TEST_F(RookLogTest, FreshLogHasDocumentedDefaults) {
    RookLog* log = RookLog::shareLog();
    EXPECT_EQ(log->getLogLevel(), 1);
    EXPECT_EQ(log->getWriteCache(), 5);
    EXPECT_FALSE(log->isWriteToFile());
    EXPECT_EQ(log->getWritePath(), "");
    EXPECT_EQ(RookLog::shareLog(), log);
}

// A higher number means less important: with the level at 3, a line of level 4 is dropped, while 0
// and negative levels pass and are tagged as info. The logger adds the newline itself.
TEST_F(RookLogTest, LevelFilterAndTags) {
    RookLog* log = RookLog::shareLog();
    log->setLogLevel(3);
    struct Case {
        LogLevel level;
        const char* expected;  // null: filtered out
    } cases[] = {{1, "[error] m\n"}, {2, "[warn] m\n"}, {3, "[debug] m\n"},
                 {4, nullptr},       {0, "[info] m\n"}, {-7, "[info] m\n"}};
    for (const Case& c : cases) {
        m_lines.clear();
        log->log(c.level, "%s", "m");
        if (c.expected) {
            ASSERT_EQ(m_lines.size(), 1u) << "level " << c.level;
            EXPECT_EQ(m_lines[0], c.expected);
        } else {
            EXPECT_TRUE(m_lines.empty()) << "level " << c.level;
        }
    }
}

TEST_F(RookLogTest, MacroLineFormat) {
    RookLog::shareLog()->setLogLevel(3);
    ROOKLOG("value %d", 42);
    ASSERT_EQ(m_lines.size(), 1u);
    const std::string& line = m_lines[0];
    // "[debug] [hh:mm:ss RookLogTest.cpp:TestBody:NN] value 42\n"
    EXPECT_EQ(line.rfind("[debug] [", 0), 0u) << line;
    EXPECT_NE(line.find(" RookLogTest.cpp:TestBody:"), std::string::npos) << line;
    EXPECT_EQ(line.substr(line.size() - 11), "] value 42\n") << line;
    // The opening "[debug] [" takes 9 characters, so the hours sit at 9 and 10, the first colon at
    // 11, the minutes at 12 and 13, and the second colon at 14.
    EXPECT_EQ(line[11], ':');
    EXPECT_EQ(line[14], ':');
}

// Below its level a line is not even made: battle code logs on paths taken every few
// frames, which must not allocate.
TEST_F(RookLogTest, AMacroLineBelowTheLevelCostsNothing) {
    RookLog::shareLog()->setLogLevel(2);
    const std::string name(64, 'x');  // too long to fit a string's own buffer
    // Counting starts after the long name is built, so that its own allocation is not charged to
    // the macro.
    const std::uint64_t before = engine::allocationsOnThisThread();
    ROOKLOG("skill %s ended", name.c_str());
    EXPECT_EQ(engine::allocationsOnThisThread() - before, 0u);
    EXPECT_TRUE(m_lines.empty());
}

TEST_F(RookLogTest, LongMessagesAreCutTo16383Characters) {
    RookLog::shareLog()->setLogLevel(3);
    std::string big(20000, 'x');
    RookLog::shareLog()->log(3, "%s", big.c_str());
    ASSERT_EQ(m_lines.size(), 1u);
    // The cut applies to the message alone; tag and newline come on top, giving 8 + 16383 + 1 =
    // 16392 characters.
    EXPECT_EQ(m_lines[0].size(), std::string("[debug] ").size() + 16383 + 1);
}

TEST_F(RookLogTest, FileOutputIsBatchedAndFlushed) {
    RookLog* log = RookLog::shareLog();
    log->setLogLevel(3);
    log->setWritePath(m_path.c_str());
    log->setWriteToFile(true);
    log->setWriteCache(5);
    for (int i = 1; i <= 4; ++i) log->log(3, "line %d", i);
    EXPECT_EQ(fileText(), "") << "nothing reaches the file before the fifth line";
    log->log(3, "line 5");
    EXPECT_EQ(fileText(),
              "[debug] line 1\n[debug] line 2\n[debug] line 3\n[debug] line 4\n[debug] line 5\n");
    // The fifth line emptied the batch, so this one starts a new batch with a count of 1, and only
    // the explicit flush brings it to the file early.
    log->log(3, "line 6");
    EXPECT_EQ(log->getCount(), 1);
    log->flushFile();
    EXPECT_EQ(log->getCount(), 0);
    EXPECT_NE(fileText().find("[debug] line 6\n"), std::string::npos);
}

TEST_F(RookLogTest, UnopenableFileLosesTheBatchQuietly) {
    RookLog* log = RookLog::shareLog();
    log->setLogLevel(3);
    log->setWritePath("/nonexistent-dir/zephyrix.txt");
    log->setWriteToFile(true);
    // With a batch size of one, a single line triggers the write at once. The count returns to 0
    // although the file cannot be opened, so failed lines do not pile up for another try.
    log->setWriteCache(1);
    log->log(3, "lost");
    EXPECT_EQ(log->getCount(), 0);
}

// Keeps what follows the last slash: the whole text when there is none, and nothing when the path
// ends in one.
TEST(RookLogSubFile, LastComponent) {
    EXPECT_EQ(RookLog::subFile("/a/b/c.cpp"), "c.cpp");
    EXPECT_EQ(RookLog::subFile("c.cpp"), "c.cpp");
    EXPECT_EQ(RookLog::subFile("/a/b/"), "");
    EXPECT_EQ(RookLog::subFile(""), "");
}

}  // namespace
