#include "engine/platform/KeyValueStore.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <algorithm>
#include <climits>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/platform/FileUtils.h"
#include "tests/support/EngineFixture.h"
#include "tests/support/LogCapture.h"

namespace engine {
namespace {

namespace fs = std::filesystem;
using engine::testing::makeTempDir;

using engine::testing::LogCapture;

std::string readBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

void writeBytes(const std::string& path, const std::string& bytes, std::streamoff at = -1) {
    if (at < 0) {
        std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
        return;
    }
    std::fstream out(path, std::ios::binary | std::ios::in | std::ios::out);
    out.seekp(at);
    out << bytes;
}

// Runs SQL on a store file behind the store's back, the way another program could.
void runSql(const std::string& path, const std::string& sql) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
    char* error = nullptr;
    EXPECT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &error), SQLITE_OK)
        << (error ? error : "");
    sqlite3_free(error);
    sqlite3_close(db);
}

TEST(KeyValueStoreTest, ValuesSurviveReopen) {
    const std::string path = makeTempDir("kv") + "UserDefault.sqlite";
    const std::string withNul("a\0b", 3);
    {
        KeyValueStore store(path);
        store.setBoolForKey("sound", false);
        store.setBoolForKey("gate_2_lock", true);
        store.setIntegerForKey("total_gold_num", 1234);
        store.setIntegerForKey("KEY_CONTINUE_LOGIN_COUNT", -1);
        store.setIntegerForKey("min", INT_MIN);
        store.setIntegerForKey("max", INT_MAX);
        store.setStringForKey("shuzhi", "1,2,3,4,5,0");
        store.setStringForKey("empty", "");
        store.setStringForKey("text", "机体 'quoted' \"double\"");
        store.setStringForKey(withNul, withNul);
        store.setIntegerForKey("retyped", 5);
        store.setIntegerForKey("removed", 9);
        ASSERT_TRUE(store.flush());
        store.setStringForKey("retyped", "now a string");
        store.removeKey("removed");
        ASSERT_TRUE(store.flush());
        EXPECT_TRUE(store.flush());  // nothing pending
    }
    KeyValueStore store(path);
    EXPECT_FALSE(store.getBoolForKey("sound", true));
    EXPECT_TRUE(store.getBoolForKey("gate_2_lock", false));
    EXPECT_EQ(store.getIntegerForKey("total_gold_num", 500), 1234);
    EXPECT_EQ(store.getIntegerForKey("KEY_CONTINUE_LOGIN_COUNT", 0), -1);
    EXPECT_EQ(store.getIntegerForKey("min"), INT_MIN);
    EXPECT_EQ(store.getIntegerForKey("max"), INT_MAX);
    EXPECT_EQ(store.getStringForKey("shuzhi", "0,0,0,0,0,0"), "1,2,3,4,5,0");
    EXPECT_TRUE(store.hasKey("empty"));
    EXPECT_EQ(store.getStringForKey("empty", "fallback"), "");
    EXPECT_EQ(store.getStringForKey("text"), "机体 'quoted' \"double\"");
    EXPECT_EQ(store.getStringForKey(withNul), withNul);
    EXPECT_EQ(store.getStringForKey("retyped"), "now a string");
    EXPECT_FALSE(store.hasKey("removed"));
    EXPECT_EQ(store.getIntegerForKey("removed", 42), 42);
    EXPECT_EQ(store.getIntegerForKey("absent", 7), 7);
    EXPECT_TRUE(store.getBoolForKey("absent", true));
    EXPECT_EQ(store.getStringForKey("absent", "x"), "x");
}

TEST(KeyValueStoreTest, UnflushedWritesAreVisibleButLostOnReopen) {
    const std::string path = makeTempDir("kv") + "store.sqlite";
    {
        KeyValueStore store(path);
        store.setIntegerForKey("gate", 2);
        store.setIntegerForKey("kept", 1);
        ASSERT_TRUE(store.flush());
    }
    LogCapture log;
    {
        KeyValueStore store(path);
        store.setIntegerForKey("gate", 3);
        store.setBoolForKey("novice", false);
        store.removeKey("kept");
        EXPECT_EQ(store.getIntegerForKey("gate"), 3);
        EXPECT_FALSE(store.getBoolForKey("novice", true));
        EXPECT_FALSE(store.hasKey("kept"));
    }
    EXPECT_EQ(log.count("unflushed"), 1);
    KeyValueStore store(path);
    EXPECT_EQ(store.getIntegerForKey("gate"), 2);
    EXPECT_TRUE(store.getBoolForKey("novice", true));
    EXPECT_EQ(store.getIntegerForKey("kept"), 1);
}

TEST(KeyValueStoreTest, WrongTypeReadsTheDefaultAndIsLoggedOncePerKey) {
    const std::string path = makeTempDir("kv") + "store.sqlite";
    {
        KeyValueStore store(path);
        store.setStringForKey("total_gold_num", "12");
        store.setIntegerForKey("sound", 1);
        store.setBoolForKey("shuzhi", true);
        store.setIntegerForKey("taskProcess", 3);
        ASSERT_TRUE(store.flush());
    }
    // Rows another program could have left: a text under "int", an unknown type, and a
    // number too large for an int.
    runSql(path,
           "INSERT INTO kv VALUES ('gate', 'int', 'two');"
           "INSERT INTO kv VALUES ('scale', 'float', 1.5);"
           "INSERT INTO kv VALUES ('total_score_num', 'int', 1099511627776);");

    LogCapture log;
    KeyValueStore store(path);
    for (int pass = 0; pass < 2; ++pass) {
        EXPECT_EQ(store.getIntegerForKey("total_gold_num", 500), 500);
        EXPECT_TRUE(store.getBoolForKey("sound", true));
        EXPECT_EQ(store.getStringForKey("shuzhi", "0,0,0,0,0,0"), "0,0,0,0,0,0");
        EXPECT_EQ(store.getStringForKey("taskProcess", ""), "");
        EXPECT_EQ(store.getIntegerForKey("gate", 1), 1);
        EXPECT_EQ(store.getIntegerForKey("scale", 4), 4);
        EXPECT_EQ(store.getIntegerForKey("total_score_num", 0), 0);
    }
    for (const char* key :
         {"total_gold_num", "sound", "shuzhi", "taskProcess", "gate", "scale", "total_score_num"}) {
        EXPECT_EQ(log.count(std::string("\"") + key + "\""), 1) << key;
        EXPECT_TRUE(store.hasKey(key)) << key;
    }

    // Unrelated flushes leave rows the store cannot read where they are.
    store.setIntegerForKey("other", 1);
    ASSERT_TRUE(store.flush());
    KeyValueStore reopened(path);
    EXPECT_TRUE(reopened.hasKey("scale"));
    EXPECT_EQ(reopened.getStringForKey("total_gold_num"), "12");
}

void makeStoreWithKeys(const std::string& path, int keys) {
    KeyValueStore store(path);
    for (int i = 0; i < keys; ++i) store.setStringForKey("key" + std::to_string(i), "value");
    ASSERT_TRUE(store.flush());
}

TEST(KeyValueStoreTest, UnreadableFileIsKeptAsideAndAFreshStoreStarts) {
    struct Case {
        const char* what;
        std::function<void(const std::string& path)> make;
    };
    const std::vector<Case> cases = {
        {"not a database",
         [](const std::string& p) {
             writeBytes(p, "this is no database\n" + std::string(5000, '\x7f'));
         }},
        {"short file", [](const std::string& p) { writeBytes(p, "SQLite format"); }},
        {"damaged table page",
         [](const std::string& p) {
             makeStoreWithKeys(p, 40);
             writeBytes(p, std::string(4096, '\xff'), 4096);  // page 2 holds the table
         }},
        {"another program's table",
         [](const std::string& p) { runSql(p, "CREATE TABLE kv (id INTEGER, blob BLOB);"); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string dir = makeTempDir("corrupt");
        const std::string path = dir + "UserDefault.sqlite";
        c.make(path);
        const std::string original = readBytes(path);
        {
            LogCapture log;
            KeyValueStore store(path);
            EXPECT_EQ(log.count("kept it as " + path + ".corrupt-1"), 1);
            EXPECT_FALSE(store.hasKey("key0"));
            store.setIntegerForKey("gate", 4);
            EXPECT_TRUE(store.flush());
        }
        EXPECT_EQ(readBytes(path + ".corrupt-1"), original);
        LogCapture log;
        KeyValueStore store(path);
        EXPECT_EQ(store.getIntegerForKey("gate"), 4);
        EXPECT_EQ(log.count("corrupt"), 0);
        EXPECT_FALSE(fs::exists(path + ".corrupt-2"));
    }
}

TEST(KeyValueStoreTest, EveryCorruptCopyIsKept) {
    const std::string path = makeTempDir("corrupt") + "store.sqlite";
    writeBytes(path, "first broken file");
    { KeyValueStore store(path); }
    writeBytes(path, "second broken file");
    KeyValueStore store(path);
    EXPECT_EQ(readBytes(path + ".corrupt-1"), "first broken file");
    EXPECT_EQ(readBytes(path + ".corrupt-2"), "second broken file");
}

TEST(KeyValueStoreTest, FileBreakingWhileOpenLosesNothing) {
    const std::string path = makeTempDir("corrupt") + "store.sqlite";
    KeyValueStore store(path);
    store.setIntegerForKey("total_gold_num", 800);
    store.setStringForKey("shuzhi", "1,1,0,0,0,0");
    ASSERT_TRUE(store.flush());
    writeBytes(path, std::string(100, 'X'), 0);  // clobber the file header

    LogCapture log;
    store.setIntegerForKey("gate", 3);
    EXPECT_TRUE(store.flush());
    EXPECT_EQ(log.count(".corrupt-1"), 1);
    KeyValueStore reopened(path);
    EXPECT_EQ(reopened.getIntegerForKey("total_gold_num"), 800);
    EXPECT_EQ(reopened.getStringForKey("shuzhi"), "1,1,0,0,0,0");
    EXPECT_EQ(reopened.getIntegerForKey("gate"), 3);
}

TEST(KeyValueStoreTest, UnopenableFileKeepsChangesInMemoryUntilAFlushSucceeds) {
    const std::string dir = makeTempDir("kv");
    const std::string path = dir + "later/store.sqlite";
    LogCapture log;
    KeyValueStore store(path);
    EXPECT_GE(log.count(path), 1);
    store.setIntegerForKey("gate", 5);
    EXPECT_FALSE(store.flush());
    EXPECT_EQ(store.getIntegerForKey("gate"), 5);

    fs::create_directories(dir + "later");
    EXPECT_TRUE(store.flush());
    KeyValueStore reopened(path);
    EXPECT_EQ(reopened.getIntegerForKey("gate"), 5);

    // A folder where the file should be is not a corrupt file: it is left alone.
    fs::create_directories(dir + "folder.sqlite/inside");
    KeyValueStore blocked(dir + "folder.sqlite");
    blocked.setBoolForKey("sound", false);
    EXPECT_FALSE(blocked.flush());
    EXPECT_FALSE(blocked.getBoolForKey("sound", true));
    EXPECT_TRUE(fs::is_directory(dir + "folder.sqlite/inside"));
    EXPECT_FALSE(fs::exists(dir + "folder.sqlite.corrupt-1"));
}

TEST(KeyValueStoreTest, SharedStoreLivesInTheWritableDirectory) {
    FileUtils& files = FileUtils::shared();
    const std::string previous = files.getWritablePath();
    const std::string dir = makeTempDir("shared");
    files.setWritablePath(dir);
    KeyValueStore::resetShared();

    EXPECT_EQ(KeyValueStore::shared().filePath(), dir + "UserDefault.sqlite");
    KeyValueStore::shared().setIntegerForKey("total_gold_num", 777);
    EXPECT_TRUE(KeyValueStore::shared().flush());
    EXPECT_TRUE(fs::exists(dir + "UserDefault.sqlite"));
    KeyValueStore::shared().setIntegerForKey("gate", 3);
    KeyValueStore::resetShared();
    EXPECT_EQ(KeyValueStore::shared().getIntegerForKey("total_gold_num", 500), 777);
    EXPECT_EQ(KeyValueStore::shared().getIntegerForKey("gate", 1), 1);

    files.setWritablePath(previous);
    KeyValueStore::resetShared();
}

}  // namespace
}  // namespace engine
