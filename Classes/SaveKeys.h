#pragma once

#include <string>

#include "engine/core/Format.h"
#include "engine/platform/KeyValueStore.h"

// Every key the game keeps in the engine's key-value store, with its type and the value a
// fresh store reads. Nothing else in the game spells a key (scripts/lint holds that): read
// and write through these, so each default is written once and a misspelt key does not
// compile.
//
//     SaveKeys::kTotalGold.read(store)          // the stored coins; 500 when absent
//     SaveKeys::kGateLock.write(store, 3, true) // "gate_3_lock" := true
//
// A key renamed or removed loses what the players have stored under it: keys are only
// ever added. A new key goes into this table and into its kAll list at the end.
namespace SaveKeys {

struct BoolKey {
    const char* name;
    bool fallback;
    bool read(engine::KeyValueStore& store) const { return store.getBoolForKey(name, fallback); }
    void write(engine::KeyValueStore& store, bool value) const { store.setBoolForKey(name, value); }
};

struct IntKey {
    const char* name;
    int fallback;
    int read(engine::KeyValueStore& store) const { return store.getIntegerForKey(name, fallback); }
    void write(engine::KeyValueStore& store, int value) const {
        store.setIntegerForKey(name, value);
    }
};

struct TextKey {
    const char* name;
    const char* fallback;
    std::string read(engine::KeyValueStore& store) const {
        return store.getStringForKey(name, fallback);
    }
    void write(engine::KeyValueStore& store, const std::string& value) const {
        store.setStringForKey(name, value);
    }
};

// A flag kept per gate, under a name made from `pattern` and the gate number.
struct GateFlagKey {
    const char* pattern;
    bool fallback;
    std::string nameFor(int gate) const { return engine::format(pattern, gate); }
    bool read(engine::KeyValueStore& store, int gate) const {
        return store.getBoolForKey(nameFor(gate), fallback);
    }
    void write(engine::KeyValueStore& store, int gate, bool value) const {
        store.setBoolForKey(nameFor(gate), value);
    }
};

// A number kept per gate, under a name made from `pattern` and the gate number.
struct GateNumberKey {
    const char* pattern;
    int fallback;
    std::string nameFor(int gate) const { return engine::format(pattern, gate); }
    int read(engine::KeyValueStore& store, int gate) const {
        return store.getIntegerForKey(nameFor(gate), fallback);
    }
    void write(engine::KeyValueStore& store, int gate, int value) const {
        store.setIntegerForKey(nameFor(gate), value);
    }
};

// --- Items and lifetime totals (GlobalAppData) ---
inline constexpr IntKey kTotalGold{"total_gold_num", 500};    // coins owned
inline constexpr IntKey kTotalSheild{"total_sheild_num", 1};  // shields owned
inline constexpr IntKey kTotalBomb{"total_bomb_num", 1};      // bombs owned; below 0 loads as 0
inline constexpr IntKey kTotalKill{"total_kill", 0};          // lifetime kills
inline constexpr IntKey kTotalScore{"total_score_num", 0};    // lifetime score

// --- Upgrades, gates and the chosen plane (GlobalAppData) ---
// The six upgrade levels in ShuZhiType order, comma-separated decimal, each 0 to 5.
inline constexpr TextKey kShuZhi{"shuzhi", "0,0,0,0,0,0"};
inline constexpr IntKey kGate{"gate", 1};                       // highest unlocked gate, 1 to 6
inline constexpr GateFlagKey kGateLock{"gate_%d_lock", false};  // true: the gate is unlocked
inline constexpr IntKey kCurrPlaneId{"curr_plane_id", 0};       // hero id 1000 + 100 × plane index

// --- Tutorials and switches ---
inline constexpr BoolKey kNovice{"novice", true};          // battle tutorial still to be played
inline constexpr BoolKey kShopNovice{"shopnovice", true};  // shop tutorial still to be shown
inline constexpr BoolKey kSound{"sound", true};            // sound and music on

// --- Task progress (DataModel): "type,param,count" records joined by ";" ---
inline constexpr TextKey kTaskProcess{"taskProcess", ""};

// --- Login streak (GlobalAppData::checkContinueLogin) ---
// Returned, then cleared, by the next streak check.
inline constexpr BoolKey kFirstLoginToday{"KEY_FIRST_LOGIN_TODAY", false};
// Consecutive-day logins; -1 until the first check.
inline constexpr IntKey kContinueLoginCount{"KEY_CONTINUE_LOGIN_COUNT", -1};
// Local date of the last counted login (month 1 to 12); -1 until the first check.
inline constexpr IntKey kLastLoginYear{"KEY_LAST_LOGIN_YEAR", -1};
inline constexpr IntKey kLastLoginMonth{"KEY_LAST_LOGIN_MONTH", -1};
inline constexpr IntKey kLastLoginDay{"KEY_LAST_LOGIN_DAY", -1};
// Today's login award has been claimed; cleared whenever a new day is counted.
inline constexpr BoolKey kTodayLoginReward{"KEY_TODAY_LOGIN_REWARD", false};

// --- Hangar and result screen ---
inline constexpr IntKey kPlaneDefault{"KEY_PLANE_DEFAULT", 0};  // plane index last chosen
inline constexpr BoolKey kNeedOpenShop{"needOpenShop", false};  // hangar opens the shop next
inline constexpr BoolKey kContinuePlay{"continuePlay", false};  // hangar opens level select
inline constexpr GateFlagKey kFirstPass{"firstPass_%d", true};  // first-clear reward still due
// Most stars a mission win of the gate earned (0 to 6); the level select shows them.
inline constexpr GateNumberKey kGateStar{"gate_%d_star", 0};

// --- Settings ---
// The support contact the help screen shows under "客服电话："; nothing shown when empty.
inline constexpr TextKey kServiceContact{"service_contact", ""};

// The whole table, for tests and tools that walk every key.
inline constexpr BoolKey kAllBoolKeys[] = {kNovice,          kShopNovice,       kSound,
                                           kFirstLoginToday, kTodayLoginReward, kNeedOpenShop,
                                           kContinuePlay};
inline constexpr IntKey kAllIntKeys[] = {kTotalGold,      kTotalSheild,        kTotalBomb,
                                         kTotalKill,      kTotalScore,         kGate,
                                         kCurrPlaneId,    kContinueLoginCount, kLastLoginYear,
                                         kLastLoginMonth, kLastLoginDay,       kPlaneDefault};
inline constexpr TextKey kAllTextKeys[] = {kShuZhi, kTaskProcess, kServiceContact};
inline constexpr GateFlagKey kAllGateFlagKeys[] = {kGateLock, kFirstPass};
inline constexpr GateNumberKey kAllGateNumberKeys[] = {kGateStar};

}  // namespace SaveKeys
