#include "Classes/SaveKeys.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <variant>

#include "engine/platform/KeyValueStore.h"
#include "tests/support/EngineFixture.h"

namespace {

using Value = std::variant<bool, int, std::string>;

// The stored spelling and the default of every key, as the players' save files have them.
// This is the one place besides SaveKeys.h that spells them: a key that changes here loses
// what players have stored under it.
const std::map<std::string, Value> kStored = {
    {"total_gold_num", 500},
    {"total_sheild_num", 1},
    {"total_bomb_num", 1},
    {"total_kill", 0},
    {"total_score_num", 0},
    {"shuzhi", std::string("0,0,0,0,0,0")},
    {"gate", 1},
    {"gate_%d_lock", false},
    {"curr_plane_id", 0},
    {"novice", true},
    {"shopnovice", true},
    {"sound", true},
    {"taskProcess", std::string("")},
    {"KEY_FIRST_LOGIN_TODAY", false},
    {"KEY_CONTINUE_LOGIN_COUNT", -1},
    {"KEY_LAST_LOGIN_YEAR", -1},
    {"KEY_LAST_LOGIN_MONTH", -1},
    {"KEY_LAST_LOGIN_DAY", -1},
    {"KEY_TODAY_LOGIN_REWARD", false},
    {"KEY_PLANE_DEFAULT", 0},
    {"needOpenShop", false},
    {"continuePlay", false},
    {"firstPass_%d", true},
    {"gate_%d_star", 0},
    {"service_contact", std::string("")},
};

class SaveKeysTest : public ::testing::Test {
protected:
    std::string m_dir = engine::testing::makeTempDir("savekeys");
    engine::KeyValueStore m_store{m_dir + "UserDefault.sqlite"};
    std::map<std::string, Value> m_seen;

    void expectFresh(const char* name, const Value& read, const Value& fallback) {
        SCOPED_TRACE(name);
        EXPECT_TRUE(m_seen.emplace(name, read).second) << "listed twice";
        EXPECT_EQ(read, fallback) << "a fresh store does not read the key's own default";
        auto stored = kStored.find(name);
        ASSERT_NE(stored, kStored.end()) << "not a key of the save files";
        EXPECT_EQ(read, stored->second) << "default differs from the save files'";
    }
};

}  // namespace

// Every key of the table, read from a store that has never been written, gives its
// default; and the table holds each stored key once, spelt and defaulted as saved.
TEST_F(SaveKeysTest, AFreshStoreReadsEveryDefault) {
    for (const auto& key : SaveKeys::kAllBoolKeys) {
        expectFresh(key.name, key.read(m_store), key.fallback);
    }
    for (const auto& key : SaveKeys::kAllIntKeys) {
        expectFresh(key.name, key.read(m_store), key.fallback);
    }
    for (const auto& key : SaveKeys::kAllTextKeys) {
        expectFresh(key.name, key.read(m_store), std::string(key.fallback));
    }
    for (const auto& key : SaveKeys::kAllGateFlagKeys) {
        for (int gate = 1; gate <= 6; ++gate) EXPECT_EQ(key.read(m_store, gate), key.fallback);
        expectFresh(key.pattern, key.read(m_store, 1), key.fallback);
    }
    for (const auto& key : SaveKeys::kAllGateNumberKeys) {
        for (int gate = 1; gate <= 6; ++gate) EXPECT_EQ(key.read(m_store, gate), key.fallback);
        expectFresh(key.pattern, key.read(m_store, 1), key.fallback);
    }
    EXPECT_EQ(m_seen.size(), kStored.size()) << "a stored key is missing from the table";
}

// A gate's flag lives under its own name: writing one gate leaves the others alone.
TEST_F(SaveKeysTest, GateFlagsAreKeptPerGate) {
    EXPECT_EQ(SaveKeys::kGateLock.nameFor(3), "gate_3_lock");
    EXPECT_EQ(SaveKeys::kFirstPass.nameFor(12), "firstPass_12");
    SaveKeys::kGateLock.write(m_store, 3, true);
    SaveKeys::kFirstPass.write(m_store, 3, false);
    EXPECT_TRUE(SaveKeys::kGateLock.read(m_store, 3));
    EXPECT_FALSE(SaveKeys::kGateLock.read(m_store, 2));
    EXPECT_FALSE(SaveKeys::kFirstPass.read(m_store, 3));
    EXPECT_TRUE(SaveKeys::kFirstPass.read(m_store, 4));
}
