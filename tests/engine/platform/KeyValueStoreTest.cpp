/*
 * Exercises KeyValueStore on real SQLite files in temp directories: typed values and conversions,
 * flushing, recovery from damage, and files it must not write. The usual path is that one store
 * writes and flushes, the file is altered behind it with raw bytes or SQL, and a store opened on
 * the same path shows what survived. Flushed data also lives in a companion file ending in
 * .last-good, which recovery draws on, while damaged files are kept under numbered .corrupt-
 * names. Captured log lines are counted as part of the expected behaviour.
 */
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

#include "engine/core/AllocationCounter.h"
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

// A negative offset replaces the whole file; any other overwrites bytes in place from there and
// leaves the rest as it was.
void writeBytes(const std::string& path, const std::string& bytes, std::streamoff at = -1) {
    if (at < 0) {
        std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
        return;
    }
    // Opening for both reading and writing keeps the existing contents, where output alone would
    // truncate them. The file must already exist.
    std::fstream out(path, std::ios::binary | std::ios::in | std::ios::out);
    out.seekp(at);
    out << bytes;
}

// Runs SQL on a store file behind the store's back, the way another program could.
void runSql(const std::string& path, const std::string& sql) {
    sqlite3* db = nullptr;
    // ASSERT needs a function returning void, and a failure here leaves just this helper; the
    // calling test goes on.
    ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
    // Stays null unless sqlite3_exec fails, in which case SQLite allocates the message.
    // sqlite3_free accepts null, so both outcomes share one cleanup.
    char* error = nullptr;
    EXPECT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &error), SQLITE_OK)
        << (error ? error : "");
    sqlite3_free(error);
    sqlite3_close(db);
}

TEST(KeyValueStoreTest, ValuesSurviveReopen) {
    const std::string path = makeTempDir("kv") + "UserDefault.sqlite";
    // The explicit length keeps the NUL inside the string; built from the literal alone it would
    // end after "a".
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
        // Puts "retyped" and "removed" on disk first, so the second flush has to change the type
        // of an existing row and delete another, not merely drop pending changes.
        ASSERT_TRUE(store.flush());
        store.setStringForKey("retyped", "now a string");
        store.removeKey("removed");
        ASSERT_TRUE(store.flush());
        EXPECT_TRUE(store.flush());  // nothing pending
    }
    KeyValueStore store(path);
    // Where a default is passed for a stored key, it differs from the stored value, so a lost row
    // cannot pass for a kept one.
    EXPECT_FALSE(store.getBoolForKey("sound", true));
    EXPECT_TRUE(store.getBoolForKey("gate_2_lock", false));
    EXPECT_EQ(store.getIntegerForKey("total_gold_num", 500), 1234);
    EXPECT_EQ(store.getIntegerForKey("KEY_CONTINUE_LOGIN_COUNT", 0), -1);
    EXPECT_EQ(store.getIntegerForKey("min"), INT_MIN);
    EXPECT_EQ(store.getIntegerForKey("max"), INT_MAX);
    EXPECT_EQ(store.getStringForKey("shuzhi", "0,0,0,0,0,0"), "1,2,3,4,5,0");
    // An empty string is a stored value, distinct from an absent key, so the fallback must not be
    // used.
    EXPECT_TRUE(store.hasKey("empty"));
    EXPECT_EQ(store.getStringForKey("empty", "fallback"), "");
    EXPECT_EQ(store.getStringForKey("text"), "机体 'quoted' \"double\"");
    EXPECT_EQ(store.getStringForKey(withNul), withNul);
    EXPECT_EQ(store.getStringForKey("retyped"), "now a string");
    EXPECT_FALSE(store.hasKey("removed"));
    // A removed key behaves like one that was never set: the caller's default comes back.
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
        // The three pending changes are of different kinds: an overwrite, a new key and a removal.
        // Reads on this store must already reflect them, though the file does not.
        store.setIntegerForKey("gate", 3);
        store.setBoolForKey("novice", false);
        store.removeKey("kept");
        EXPECT_EQ(store.getIntegerForKey("gate"), 3);
        EXPECT_FALSE(store.getBoolForKey("novice", true));
        EXPECT_FALSE(store.hasKey("kept"));
    }
    // Closing the store drops the pending changes with a single warning, not one for each key.
    EXPECT_EQ(log.count("unflushed"), 1);
    KeyValueStore store(path);
    // The file still holds the state of the first flush: gate is 2, not 3, "novice" was never
    // stored, and the removal of "kept" did not happen.
    EXPECT_EQ(store.getIntegerForKey("gate"), 2);
    EXPECT_TRUE(store.getBoolForKey("novice", true));
    EXPECT_EQ(store.getIntegerForKey("kept"), 1);
}

// Rows as another build or a hand edit could leave them: each read converts when nothing
// is lost, and otherwise gives the default, logs once and leaves the row alone.
// A battle saves the plane's items when one is spent: the same few keys again and again.
// Once they have been saved, saving them again (the commit and the last good copy) makes
// nothing on the heap, and each save still reaches both files.
TEST(KeyValueStoreTest, SavingTheSameKeysAgainAllocatesNothingAndReachesBothFiles) {
    const std::string path = makeTempDir("kv") + "UserDefault.sqlite";
    const std::string copy = path + ".last-good";
    // Named by literals, the way the game's save keys are.
    const char* keys[] = {"total_gold_num_in_the_store", "total_sheild_num_in_the_store",
                          "total_bomb_num_in_the_store"};
    {
        KeyValueStore store(path);
        for (const char* key : keys) store.setIntegerForKey(key, 1);
        // The first save may allocate, as the rows are new; counting starts after it.
        ASSERT_TRUE(store.flush());
        for (int round = 2; round <= 4; ++round) {
            // The counter covers this thread, so the difference takes in both the setters and the
            // flush of one round.
            const std::uint64_t before = allocationsOnThisThread();
            for (const char* key : keys) store.setIntegerForKey(key, round);
            ASSERT_TRUE(store.flush());
            EXPECT_EQ(allocationsOnThisThread() - before, 0u) << "round " << round;
        }
        // A key never saved before still saves.
        store.setIntegerForKey("a_new_key", 9);
        ASSERT_TRUE(store.flush());
    }
    // The last good copy is itself a complete store file and can be opened as one. Both must hold
    // 4, the value of the last round, so a copy lagging one save behind would fail with 3.
    for (const std::string& file : {path, copy}) {
        SCOPED_TRACE(file);
        KeyValueStore store(file);
        for (const char* key : keys) EXPECT_EQ(store.getIntegerForKey(key), 4);
        EXPECT_EQ(store.getIntegerForKey("a_new_key"), 9);
    }
}

TEST(KeyValueStoreTest, ReadsConvertWhatLosesNothing) {
    struct Case {
        const char* type;
        const char* sqlValue;
        // What getIntegerForKey(-7), getBoolForKey(default shown), getStringForKey("?") give.
        int asInt;
        // A stored number counts as a flag only when its type says bool, so an int 2 gives the
        // default while the text 'true' gives 1.
        int asFlag;  // 0, 1, or -1 for "the default"
        const char* asText;
    };
    // The integer read falls back to -7, which no row holds. Text converts when it is a whole
    // number in int range: '12.0' gives 12, but '12.5', ' 3' with its leading space and
    // '99999999999' give the default.
    const std::vector<Case> cases = {
        {"int", "1234", 1234, -1, "1234"},
        {"int", "-5", -5, -1, "-5"},
        {"int", "1099511627776", -7, -1, "1099511627776"},  // int64 out of int range
        {"int64", "2147483647", 2147483647, -1, "2147483647"},
        {"int", "'4'", 4, -1, "4"},  // a gate stored as text
        {"string", "'-12'", -12, -1, "-12"},
        {"string", "'12.0'", 12, -1, "12.0"},
        {"string", "'12.5'", -7, -1, "12.5"},
        {"string", "'two'", -7, -1, "two"},
        {"string", "' 3'", -7, -1, " 3"},
        {"string", "'99999999999'", -7, -1, "99999999999"},
        {"float", "3.0", 3, -1, "3"},
        {"float", "1.5", -7, -1, "1.5"},
        {"double", "1e308", -7, -1, "1e+308"},
        {"bool", "1", 1, 1, "1"},
        {"bool", "0", 0, 0, "0"},
        {"int", "2", 2, -1, "2"},  // a count, not a flag
        {"string", "'true'", -7, 1, "true"},
        {"string", "'false'", -7, 0, "false"},
        {"blob", "x'00ff'", -7, -1, nullptr},
        {"int", "NULL", -7, -1, nullptr},
    };
    const std::string path = makeTempDir("kv") + "store.sqlite";
    {
        // Opening and flushing once creates the kv table that the INSERT statements below need.
        KeyValueStore store(path);
        store.setIntegerForKey("other", 1);
        ASSERT_TRUE(store.flush());
    }
    std::string sql;
    for (size_t i = 0; i < cases.size(); ++i) {
        // The value is spliced in as SQL, not quoted, so each case decides its own storage class:
        // '4' is text, 1234 an integer, x'00ff' a blob.
        sql += "INSERT INTO kv VALUES ('k" + std::to_string(i) + "', '" + cases[i].type + "', " +
               cases[i].sqlValue + ");";
    }
    runSql(path, sql);

    LogCapture log;
    KeyValueStore store(path);
    for (size_t i = 0; i < cases.size(); ++i) {
        const Case& c = cases[i];
        const std::string key = "k" + std::to_string(i);
        SCOPED_TRACE(std::string(c.type) + " " + c.sqlValue);
        // The second pass shows that a read neither alters later answers nor logs the same key
        // again.
        for (int pass = 0; pass < 2; ++pass) {
            EXPECT_EQ(store.getIntegerForKey(key, -7), c.asInt);
            if (c.asFlag < 0) {
                // Asking with both defaults proves the stored value is ignored: a read that
                // returned any fixed answer would fail one of the two.
                EXPECT_TRUE(store.getBoolForKey(key, true));
                EXPECT_FALSE(store.getBoolForKey(key, false));
            } else {
                // The default is the opposite of the expected flag, so falling back to it fails.
                // For a flag of 1 the default passed is false.
                EXPECT_EQ(store.getBoolForKey(key, c.asFlag == 0), c.asFlag == 1);
            }
            EXPECT_EQ(store.getStringForKey(key, "?"), c.asText ? c.asText : "?");
        }
        // One line per key however often and as whatever it is read.
        const bool unreadable = c.asInt == -7 || c.asFlag < 0 || !c.asText;
        // One failed conversion among the three reads is enough for a line: 1234 reads as a number
        // and as text but not as a flag, so it is logged once. The quotes around the key keep k1
        // from matching k10.
        EXPECT_EQ(log.count("\"" + key + "\""), unreadable ? 1 : 0);
    }

    // Unrelated flushes leave what the store cannot read where it is; the game's own
    // write replaces it, and the old value is logged.
    store.setIntegerForKey("other", 2);
    ASSERT_TRUE(store.flush());
    {
        KeyValueStore reopened(path);
        // k2 is the integer beyond int range and k8 the text 'two'. Both were read with defaults
        // above, yet the flush of "other" must not have written those defaults back.
        EXPECT_EQ(reopened.getStringForKey("k2"), "1099511627776");
        EXPECT_EQ(reopened.getStringForKey("k8"), "two");
    }
    store.setIntegerForKey("k8", 3);
    EXPECT_EQ(log.count("\"k8\" is written over; it held type \"string\" value \"two\""), 1);
    ASSERT_TRUE(store.flush());
    KeyValueStore reopened(path);
    EXPECT_EQ(reopened.getIntegerForKey("k8"), 3);
}

// Progress a player has made: two flushes, the second one last.
void saveProgress(const std::string& path) {
    KeyValueStore store(path);
    store.setIntegerForKey("total_gold_num", 900);
    store.setStringForKey("shuzhi", "1,0,0,0,0,0");
    // Leaves an older state behind, with 900 gold. Restoring that one instead of the second flush
    // is caught by expectProgress, which wants 1234.
    ASSERT_TRUE(store.flush());
    store.setIntegerForKey("total_gold_num", 1234);
    store.setIntegerForKey("gate", 4);
    store.setBoolForKey("gate_4_lock", true);
    store.setStringForKey("shuzhi", "2,1,3,0,0,0");
    for (int i = 0; i < 60; ++i) store.setStringForKey("task" + std::to_string(i), "3,4,1");
    ASSERT_TRUE(store.flush());
}

// Checks the state of the second flush in saveProgress, down to the last row written. The two must
// be changed together.
void expectProgress(KeyValueStore& store) {
    EXPECT_EQ(store.getIntegerForKey("total_gold_num", 500), 1234);
    EXPECT_EQ(store.getIntegerForKey("gate", 1), 4);
    EXPECT_TRUE(store.getBoolForKey("gate_4_lock"));
    EXPECT_EQ(store.getStringForKey("shuzhi"), "2,1,3,0,0,0");
    EXPECT_EQ(store.getStringForKey("task59"), "3,4,1");
}

void truncateTo(const std::string& path, std::uintmax_t size) {
    // Capped at the current size because resize_file would otherwise extend a shorter file with
    // zeros.
    fs::resize_file(path, std::min(size, fs::file_size(path)));
}

// One way to spoil a store file. It is applied while no store has the file open, and may leave the
// path without a file.
struct Damage {
    const char* what;
    std::function<void(const std::string& path)> apply;
};

const std::vector<Damage>& damages() {
    // The page cases take 4096 bytes as one page. "damaged table page" overwrites bytes 4096 to
    // 8191, so the file header in the first page stays intact and looking at the header alone does
    // not reveal the damage.
    static const std::vector<Damage> list = {
        {"zero bytes", [](const std::string& p) { truncateTo(p, 0); }},
        {"truncated to 10 bytes", [](const std::string& p) { truncateTo(p, 10); }},
        {"truncated to 100 bytes", [](const std::string& p) { truncateTo(p, 100); }},
        {"truncated to one page", [](const std::string& p) { truncateTo(p, 4096); }},
        {"truncated to half", [](const std::string& p) { truncateTo(p, fs::file_size(p) / 2); }},
        {"truncated by one page",
         [](const std::string& p) { truncateTo(p, fs::file_size(p) - 4096); }},
        {"random bytes",
         [](const std::string& p) {
             std::string bytes(9000, '\0');
             // A fixed start value makes the bytes the same on every run. Unsigned arithmetic
             // wraps, and the shift takes higher bits, which vary better than the low bits of such
             // a generator.
             unsigned state = 12345;
             for (char& c : bytes)
                 c = static_cast<char>((state = state * 1103515245 + 12345) >> 16);
             writeBytes(p, bytes);
         }},
        {"damaged table page",
         [](const std::string& p) { writeBytes(p, std::string(4096, '\xff'), 4096); }},
        {"another program's database",
         [](const std::string& p) {
             // Without removing the file first, the SQL would add a table to the existing store
             // instead of making a foreign database.
             fs::remove(p);
             runSql(p,
                    "CREATE TABLE accounts (id INTEGER, name TEXT); "
                    "INSERT INTO accounts VALUES (1, 'x');");
         }},
        {"another program's table named kv",
         [](const std::string& p) {
             // The store's own kv table has to go first, or CREATE TABLE would fail on the name.
             fs::remove(p);
             runSql(p, "CREATE TABLE kv (id INTEGER, blob BLOB);");
         }},
        {"another program's marker",
         [](const std::string& p) { runSql(p, "PRAGMA application_id=1234;"); }},
        {"our marker but no table", [](const std::string& p) { runSql(p, "DROP TABLE kv;"); }},
        {"deleted", [](const std::string& p) { fs::remove(p); }},
    };
    return list;
}

TEST(KeyValueStoreTest, DamagedStoreIsKeptAsideAndTheLastGoodCopyComesBack) {
    for (const Damage& damage : damages()) {
        SCOPED_TRACE(damage.what);
        const std::string path = makeTempDir("damage") + "UserDefault.sqlite";
        saveProgress(path);
        damage.apply(path);
        const bool deleted = !fs::exists(path);
        // Taken before the store opens, to compare with the file set aside. The deleted case has
        // no bytes and expects no such file.
        const std::string damaged = deleted ? "" : readBytes(path);
        const std::time_t before = std::time(nullptr);
        {
            LogCapture log;
            KeyValueStore store(path);
            EXPECT_EQ(store.openStatus(), KeyValueStore::OpenStatus::Restored);
            // The copy was made by saveProgress moments ago, so its time should lie within five
            // seconds of now.
            EXPECT_NEAR(static_cast<double>(store.restoredCopyTime()), static_cast<double>(before),
                        5);
            EXPECT_EQ(log.count("restored the last good copy"), 1);
            expectProgress(store);
            // A restored store must be writable too, and this value tells the later reopen apart
            // from a second restore, which would not be sure to show 1300.
            store.setIntegerForKey("total_gold_num", 1300);
            EXPECT_TRUE(store.flush());
        }
        // The damaged file is kept as it was: nothing was written into it.
        if (!deleted) {
            // Compared as a boolean so that a failure does not print two binary files.
            EXPECT_TRUE(readBytes(path + ".corrupt-1") == damaged) << "the damaged file changed";
        }
        KeyValueStore store(path);
        // Recovery happens once: the flushed store is sound again and opens without falling back
        // to the copy.
        EXPECT_EQ(store.openStatus(), KeyValueStore::OpenStatus::Opened);
        EXPECT_EQ(store.getIntegerForKey("total_gold_num"), 1300);
    }
}

TEST(KeyValueStoreTest, DamagedStoreWithoutAUsableCopyStartsFreshAndSaysSo) {
    for (const bool copyDamaged : {false, true}) {
        SCOPED_TRACE(copyDamaged ? "damaged copy" : "no copy");
        const std::string path = makeTempDir("damage") + "UserDefault.sqlite";
        saveProgress(path);
        if (copyDamaged) {
            // Both variants leave nothing to restore: here the copy is cut to 100 bytes, in the
            // other it is gone.
            truncateTo(path + ".last-good", 100);
        } else {
            fs::remove(path + ".last-good");
        }
        writeBytes(path, "this is no database");
        LogCapture log;
        KeyValueStore store(path);
        EXPECT_EQ(store.openStatus(), KeyValueStore::OpenStatus::StartedFresh);
        EXPECT_EQ(log.count("kept it as " + path + ".corrupt-1"), 1);
        EXPECT_EQ(log.count("started an empty store"), 1);
        EXPECT_FALSE(store.hasKey("total_gold_num"));
        // Starting fresh must still give a working store, which the reopen below confirms from
        // disk.
        store.setIntegerForKey("gate", 2);
        EXPECT_TRUE(store.flush());
        KeyValueStore reopened(path);
        EXPECT_EQ(reopened.openStatus(), KeyValueStore::OpenStatus::Opened);
        EXPECT_EQ(reopened.getIntegerForKey("gate"), 2);
    }
}

TEST(KeyValueStoreTest, StoreFromANewerVersionIsReadButNeverWritten) {
    const std::string path = makeTempDir("newer") + "UserDefault.sqlite";
    saveProgress(path);
    // Version 1 is what this build writes, as the adoption test below shows, so 2 stands for a
    // later format.
    runSql(path, "PRAGMA user_version=2;");
    const std::string original = readBytes(path);
    {
        LogCapture log;
        KeyValueStore store(path);
        EXPECT_EQ(store.openStatus(), KeyValueStore::OpenStatus::ReadOnly);
        EXPECT_EQ(log.count("newer version"), 1);
        expectProgress(store);
        // The change lives in memory for this session: flush refuses it, but reads on the same
        // store still return 1.
        store.setIntegerForKey("total_gold_num", 1);
        EXPECT_FALSE(store.flush());
        EXPECT_EQ(store.getIntegerForKey("total_gold_num"), 1);
    }
    // Compared once the store is closed, so a write made on closing would show as well.
    EXPECT_EQ(readBytes(path), original);
    EXPECT_FALSE(fs::exists(path + ".corrupt-1"));
}

TEST(KeyValueStoreTest, StoreWithoutAFormatMarkerIsAdopted) {
    const std::string path = makeTempDir("legacy") + "UserDefault.sqlite";
    // No user_version is set, so it has SQLite's default of 0, while the table already has the
    // store's layout.
    runSql(path,
           "CREATE TABLE kv (key TEXT PRIMARY KEY NOT NULL, type TEXT NOT NULL, value);"
           "INSERT INTO kv VALUES ('total_gold_num', 'int', 777);");
    {
        KeyValueStore store(path);
        EXPECT_EQ(store.openStatus(), KeyValueStore::OpenStatus::Opened);
        EXPECT_EQ(store.getIntegerForKey("total_gold_num"), 777);
    }
    // Looks at the file directly, after the store has closed. Opening alone must have stamped
    // version 1, as nothing was set or flushed.
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
    sqlite3_stmt* stmt = nullptr;
    sqlite3_prepare_v2(db, "PRAGMA user_version", -1, &stmt, nullptr);
    ASSERT_EQ(sqlite3_step(stmt), SQLITE_ROW);
    EXPECT_EQ(sqlite3_column_int(stmt, 0), 1);
    sqlite3_finalize(stmt);
    sqlite3_close(db);
}

TEST(KeyValueStoreTest, OnlyTheNewestThreeDamagedFilesAreKept) {
    const std::string path = makeTempDir("corrupt") + "store.sqlite";
    for (int i = 1; i <= 5; ++i) {
        // Replaces whatever the previous round left, so each of the five opens meets a new damaged
        // file.
        writeBytes(path, "broken file " + std::to_string(i));
        KeyValueStore store(path);
    }
    EXPECT_FALSE(fs::exists(path + ".corrupt-1"));
    EXPECT_FALSE(fs::exists(path + ".corrupt-2"));
    // Numbers go on rising and are not reused: the fourth file becomes .corrupt-4 while .corrupt-1
    // is dropped.
    for (int i = 3; i <= 5; ++i) {
        EXPECT_EQ(readBytes(path + ".corrupt-" + std::to_string(i)),
                  "broken file " + std::to_string(i));
    }
}

TEST(KeyValueStoreTest, FileBreakingWhileOpenLosesNothing) {
    const std::string path = makeTempDir("corrupt") + "store.sqlite";
    KeyValueStore store(path);
    store.setIntegerForKey("total_gold_num", 800);
    store.setStringForKey("shuzhi", "1,1,0,0,0,0");
    ASSERT_TRUE(store.flush());
    // The store is still open here, so the damage first meets it at the next flush. Writing at
    // offset 0 keeps the file's length and spoils just its first 100 bytes.
    writeBytes(path, std::string(100, 'X'), 0);  // clobber the file header

    LogCapture log;
    store.setIntegerForKey("gate", 3);
    // Must succeed by setting the broken file aside and writing a new one with the earlier values
    // too, not only the pending "gate".
    EXPECT_TRUE(store.flush());
    EXPECT_EQ(log.count(".corrupt-1"), 1);
    KeyValueStore reopened(path);
    EXPECT_EQ(reopened.getIntegerForKey("total_gold_num"), 800);
    EXPECT_EQ(reopened.getStringForKey("shuzhi"), "1,1,0,0,0,0");
    EXPECT_EQ(reopened.getIntegerForKey("gate"), 3);
}

TEST(KeyValueStoreTest, UnopenableFileKeepsChangesInMemoryUntilAFlushSucceeds) {
    const std::string dir = makeTempDir("kv");
    // The parent folder does not exist yet, so the file cannot be opened when the store is
    // constructed.
    const std::string path = dir + "later/store.sqlite";
    LogCapture log;
    KeyValueStore store(path);
    EXPECT_GE(log.count(path), 1);
    store.setIntegerForKey("gate", 5);
    EXPECT_FALSE(store.flush());
    EXPECT_EQ(store.getIntegerForKey("gate"), 5);

    fs::create_directories(dir + "later");
    // The same store object tries the file again on flush, so the change refused above is saved
    // now without being set a second time.
    EXPECT_TRUE(store.flush());
    KeyValueStore reopened(path);
    EXPECT_EQ(reopened.getIntegerForKey("gate"), 5);

    // A folder where the file should be is not a corrupt file: it is left alone.
    fs::create_directories(dir + "folder.sqlite/inside");
    KeyValueStore blocked(dir + "folder.sqlite");
    // As with the missing folder, the value stays readable in memory although it cannot be saved.
    blocked.setBoolForKey("sound", false);
    EXPECT_FALSE(blocked.flush());
    EXPECT_FALSE(blocked.getBoolForKey("sound", true));
    EXPECT_TRUE(fs::is_directory(dir + "folder.sqlite/inside"));
    EXPECT_FALSE(fs::exists(dir + "folder.sqlite.corrupt-1"));
}

TEST(KeyValueStoreTest, SharedStoreLivesInTheWritableDirectory) {
    FileUtils& files = FileUtils::shared();
    // The shared FileUtils outlives this test, so its path is remembered and put back at the end.
    const std::string previous = files.getWritablePath();
    const std::string dir = makeTempDir("shared");
    files.setWritablePath(dir);
    // Drops any shared store already built, so the next shared() call takes its path from the new
    // writable directory.
    KeyValueStore::resetShared();

    EXPECT_EQ(KeyValueStore::shared().filePath(), dir + "UserDefault.sqlite");
    KeyValueStore::shared().setIntegerForKey("total_gold_num", 777);
    EXPECT_TRUE(KeyValueStore::shared().flush());
    EXPECT_TRUE(fs::exists(dir + "UserDefault.sqlite"));
    // Left unflushed on purpose: the reset discards it, and the read below gets its default of 1,
    // while the flushed 777 comes back from disk.
    KeyValueStore::shared().setIntegerForKey("gate", 3);
    KeyValueStore::resetShared();
    EXPECT_EQ(KeyValueStore::shared().getIntegerForKey("total_gold_num", 500), 777);
    EXPECT_EQ(KeyValueStore::shared().getIntegerForKey("gate", 1), 1);

    files.setWritablePath(previous);
    // Comes after the path is put back, so later users of the shared store do not get one tied to
    // this test's directory.
    KeyValueStore::resetShared();
}

}  // namespace
}  // namespace engine
