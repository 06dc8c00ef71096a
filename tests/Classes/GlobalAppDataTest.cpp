/*
 * Checks the player state object against the key-value store behind it: starting amounts, item and
 * battle totals, upgrade levels, plane, gates with their stars, and the login streak. Tests change
 * the state through GlobalAppData and read back its getters or the raw keys named in SaveKeys.
 * Where the store is restarted, a second object is asked, so the values must have travelled
 * through the store. The plane and gate tests first load the catalogue data set, and the login
 * tests run on a clock they set themselves.
 */
#include "Classes/GlobalAppData.h"

#include <gtest/gtest.h>

#include <ctime>

#include "Classes/Common.h"
#include "Classes/DataModel/DataModel.h"
#include "Classes/SaveKeys.h"
#include "engine/platform/KeyValueStore.h"
#include "tests/Classes/DataFixture.h"

using engine::KeyValueStore;

namespace {

KeyValueStore& kv() {
    return KeyValueStore::shared();
}

}  // namespace

class GlobalAppDataTest : public DataFixture {};

TEST_F(GlobalAppDataTest, FreshInstallDefaults) {
    GlobalAppData data;
    EXPECT_EQ(data.getMoveBaseSpeed(), 3);
    EXPECT_FLOAT_EQ(data.getMoveSpeedFactor(), 1.0f);
    EXPECT_EQ(data.getGold(), 0);
    EXPECT_EQ(data.getCurrGameMap(), nullptr);

    // Gold goes from 0 to 500 here: the starting amounts come from loading an empty store, not
    // from constructing the object.
    data.loadAllSaveData();
    EXPECT_EQ(data.getGold(), 500);
    EXPECT_EQ(data.getSheild(), 1);
    EXPECT_EQ(data.getBomb(), 1);
    EXPECT_EQ(data.getKillNum(), 0);
    EXPECT_EQ(data.getScore(), 0);
    for (int i = 0; i < kShuZhiTypeCount; ++i) {
        EXPECT_EQ(data.getLevelData(static_cast<ShuZhiType>(i)), 0);
    }
    EXPECT_EQ(data.getHighestGate(), 1);
    // True means the tutorial is still to come; the menu tests set this flag to false for a player
    // who has finished it.
    EXPECT_TRUE(data.getFinishNovice());
    EXPECT_TRUE(data.getShopNovice());
    EXPECT_FALSE(data.getTempNovice());
    for (int gate = 1; gate <= 7; ++gate) EXPECT_FALSE(data.getIsGateUnLocked(gate));

    // Loading writes nothing.
    for (const char* key : {SaveKeys::kTotalGold.name, SaveKeys::kShuZhi.name, SaveKeys::kGate.name,
                            SaveKeys::kNovice.name, SaveKeys::kTotalKill.name}) {
        EXPECT_FALSE(kv().hasKey(key)) << key;
    }
}

TEST_F(GlobalAppDataTest, ItemsAndTotalsRoundTrip) {
    {
        GlobalAppData data;
        data.loadAllSaveData();
        data.addGold(25);
        data.addSheildNum(2);
        data.addBombNum(-1);
        // From 500 gold, 1 shield and 1 bomb the changes lead to 525, 3 and 0, which the second
        // object below must get from the store.
        data.saveItem();
    }
    restartStore();
    GlobalAppData data;
    data.loadAllSaveData();
    EXPECT_EQ(data.getGold(), 525);
    EXPECT_EQ(data.getSheild(), 3);
    EXPECT_EQ(data.getBomb(), 0);

    // A negative count written straight into the store must load as 0 bombs, not as -4.
    kv().setIntegerForKey(SaveKeys::kTotalBomb.name, -4);
    data.loadLocalResult();
    EXPECT_EQ(data.getBomb(), 0);
}

TEST_F(GlobalAppDataTest, BattleTotalsAreFoldedInOnce) {
    GlobalAppData data;
    data.loadAllSaveData();
    data.onStartNewGame();
    data.addScore(300);
    data.addKillNum(4);
    data.saveGameItemData();  // at the win
    data.saveGameItemData();  // again on the result screen
    EXPECT_EQ(data.getScore(), 300);
    EXPECT_EQ(data.getKillNum(), 4);
    EXPECT_EQ(data.getCurrScore(), 300);  // still shown by the result screen
    data.addScore(50);                    // what arrives after a save still counts
    // Adds just the 50 gained since the last save: 300 + 50 = 350. Adding the whole current score
    // again would give 650.
    data.saveGameItemData();
    EXPECT_EQ(kv().getIntegerForKey(SaveKeys::kTotalScore.name), 350);
    EXPECT_EQ(kv().getIntegerForKey(SaveKeys::kTotalKill.name), 4);

    data.onStartNewGame();
    EXPECT_EQ(data.getCurrScore(), 0);
    EXPECT_EQ(data.getScore(), 350);
    data.addScore(10);
    data.saveGameItemData();
    EXPECT_EQ(data.getScore(), 360);

    // A battle that resets its counter by hand starts a fresh count.
    data.setCurrScore(0);
    // The new count of 5 is below the 10 saved earlier in this battle, so it must be taken as
    // wholly new: 360 + 5 = 365. Subtracting the old 10 would lower the total.
    data.addScore(5);
    data.saveGameItemData();
    EXPECT_EQ(data.getScore(), 365);
}

TEST_F(GlobalAppDataTest, UpgradeLevelsAndTheShuzhiString) {
    GlobalAppData data;
    data.loadAllSaveData();
    data.setLevelData(ShuZhiGongji, 3);
    // setLevelData() writes through at once. The string holds six levels in the order of
    // ShuZhiType, so ShuZhiGongji is the third field.
    EXPECT_EQ(kv().getStringForKey(SaveKeys::kShuZhi.name), "0,0,3,0,0,0");
    data.addLevelData(ShuZhiGongji, 1);
    EXPECT_EQ(data.getLevelData(ShuZhiGongji), 4);
    data.addLevelData(ShuZhiGongji, 4);  // kept within 0..5
    EXPECT_EQ(kv().getStringForKey(SaveKeys::kShuZhi.name), "0,0,5,0,0,0");

    // The cases depend on their order, because they load into the same object: "2,2" is followed
    // by 3, 4, 5, 0 since the case before left them there. In the last case 9 is cut to 5 and -2
    // raised to 0, while x and the empty field end at 0.
    struct Case {
        const char* stored;
        int levels[6];
    };
    const Case cases[] = {
        {"1,2,3,4,5,0", {1, 2, 3, 4, 5, 0}},
        {"2,2", {2, 2, 3, 4, 5, 0}},              // missing fields keep their levels
        {"0,1,0,1,0,1,5,5", {0, 1, 0, 1, 0, 1}},  // extra fields ignored
        {"9,-2,x,3,,1", {5, 0, 0, 3, 0, 1}},      // out of range and junk
    };
    for (const auto& c : cases) {
        kv().setStringForKey(SaveKeys::kShuZhi.name, c.stored);
        data.loadLocalResult();
        for (int i = 0; i < 6; ++i) {
            EXPECT_EQ(data.getLevelData(static_cast<ShuZhiType>(i)), c.levels[i])
                << "\"" << c.stored << "\" field " << i;
        }
    }

    // The sixth level stays 0 and the check still answers true, so that one does not count towards
    // being full.
    const int full[6] = {5, 5, 5, 5, 5, 0};
    for (int i = 0; i < 6; ++i) data.setLevelData(static_cast<ShuZhiType>(i), full[i]);
    EXPECT_TRUE(data.checkAllLevelIsFull());
    data.setLevelData(ShuZhiHudun, 4);
    EXPECT_FALSE(data.checkAllLevelIsFull());
}

TEST_F(GlobalAppDataTest, PlaneIdRoundTrip) {
    useDataSet("catalogue");
    // The setter takes a small index and the store keeps a hero id: index 2 becomes 1000 + 2 * 100
    // = 1200.
    g_GlobalAppData.setCurrUsedPlaneID(2);
    EXPECT_EQ(kv().getIntegerForKey(SaveKeys::kCurrPlaneId.name), 1200);
    EXPECT_EQ(g_GlobalAppData.getCurrUsedPlaneID(), 1200);
    g_GlobalAppData.setCurrUsedPlaneID(3);  // no hero 1300: the first hero
    EXPECT_EQ(g_GlobalAppData.getCurrUsedPlaneID(), 1000);
    kv().removeKey(SaveKeys::kCurrPlaneId.name);
    EXPECT_EQ(g_GlobalAppData.getCurrUsedPlaneID(), 1000);
}

TEST_F(GlobalAppDataTest, WinningAGateOpensTheNextAndReportsProgress) {
    useDataSet("catalogue");
    DataModel* catalogue = DataModel::sharedInstance();
    // Returns a copy of the task as it is at the time of the call, so it is called again for each
    // check.
    auto gateTask = [&] { return catalogue->getTaskList()[3]; };  // type 0, need 4
    GlobalAppData data;
    data.loadAllSaveData();
    data.setGameMode(0);

    // Gate 1 has no lock key: winning it reports nothing but opens gate 2.
    data.setGateIndex(1);
    data.saveGameResultToLocal();
    EXPECT_EQ(gateTask().getProgress(), 0);
    EXPECT_TRUE(data.getIsGateUnLocked(2));
    EXPECT_EQ(kv().getIntegerForKey(SaveKeys::kGate.name), 2);
    EXPECT_EQ(data.getHighestGate(), 2);

    // Gate 3, unlocked: type-0 progress advances by 4, gate 4 opens.
    data.setGateLocked(3, true);
    // Passing true to setGateLocked() opens the gate, and the stored highest gate follows from 2
    // to 3.
    EXPECT_EQ(kv().getIntegerForKey(SaveKeys::kGate.name), 3);
    data.setGateIndex(3);
    data.saveGameResultToLocal();
    EXPECT_EQ(gateTask().getProgress(), 4);
    EXPECT_EQ(gateTask().getState(), Task::kStateCompleted);
    EXPECT_TRUE(SaveKeys::kGateLock.read(kv(), 4));
    EXPECT_EQ(kv().getIntegerForKey(SaveKeys::kGate.name), 4);

    // Winning an earlier gate again never lowers the highest gate.
    data.setGateIndex(2);
    data.saveGameResultToLocal();
    EXPECT_EQ(kv().getIntegerForKey(SaveKeys::kGate.name), 4);
    data.setGateFinished(5, true);  // locked: nothing
    data.setGateFinished(4, false);
    EXPECT_EQ(kv().getStringForKey(SaveKeys::kTaskProcess.name), "4,4,1");

    restartStore();
    GlobalAppData again;
    again.loadAllSaveData();
    EXPECT_EQ(again.getHighestGate(), 4);
    EXPECT_TRUE(again.getIsGateUnLocked(4));
}

// A gate keeps the most stars any mission win earned; losses and boss mode leave it.
TEST_F(GlobalAppDataTest, AGateKeepsItsBestMissionStarsAcrossARestart) {
    GlobalAppData data;
    data.loadAllSaveData();
    struct Battle {
        int mode;
        bool won;
        int stars;
        int kept;
    };
    // The kept value is a running maximum over the rows: 3 stays through the 2, the loss and the
    // boss win of 6, then 5 raises it, and 40 is cut to 6.
    const Battle battles[] = {{0, true, 3, 3}, {0, true, 2, 3}, {0, false, 0, 3},
                              {1, true, 6, 3}, {0, true, 5, 5}, {0, true, 40, 6}};
    data.setGateIndex(2);
    for (const Battle& b : battles) {
        data.setGameMode(b.mode);
        EXPECT_TRUE(data.saveBattleResult(b.won, 0, b.stars));
        EXPECT_EQ(data.getGateStars(2), b.kept) << b.mode << " " << b.stars;
    }
    EXPECT_EQ(data.getGateStars(1), 0);
    restartStore();
    GlobalAppData again;
    EXPECT_EQ(again.getGateStars(2), 6);
}

class LoginStreakTest : public DataFixture {
protected:
    void TearDown() override {
        // The clock override is not tied to the fixture, so it has to be removed here, or later
        // tests would run on the last date set.
        Common::setClock(nullptr);
        DataFixture::TearDown();
    }
    // Noon local time, so stepping a day never lands on the wrong date.
    void setToday(int year, int month, int day) {
        std::tm when{};
        // std::tm counts years from 1900 and months from 0: December 2027 goes in as 127 and 11.
        when.tm_year = year - 1900;
        when.tm_mon = month - 1;
        when.tm_mday = day;
        when.tm_hour = 12;
        when.tm_isdst = -1;
        std::time_t t = std::mktime(&when);
        Common::setClock([t] { return t; });
    }
    GlobalAppData m_data;
};

TEST_F(LoginStreakTest, CountsConsecutiveDaysAcrossMonthsAndYears) {
    struct Step {
        int year, month, day;
        int streak;
    };
    // A repeated day keeps its count (1 January twice gives 3), the next day adds one, and a gap
    // or a step back starts again at 1. 2028 is a leap year, so 28 February, 29 February and 1
    // March give 1, 2, 3.
    const Step steps[] = {
        {2027, 12, 30, 1}, {2027, 12, 31, 2}, {2028, 1, 1, 3},  {2028, 1, 1, 3},
        {2028, 1, 2, 4},   {2028, 2, 28, 1},  {2028, 2, 29, 2}, {2028, 3, 1, 3},
        {2028, 3, 2, 4},   {2028, 3, 3, 5},   {2028, 3, 4, 6},  {2028, 3, 5, 7},
        {2028, 3, 6, 8},   {2028, 3, 8, 1},   {2028, 3, 5, 1},  {2028, 3, 6, 2},
    };
    for (const auto& s : steps) {
        setToday(s.year, s.month, s.day);
        m_data.checkContinueLogin();
        EXPECT_EQ(m_data.getLoginStreak(), s.streak) << s.year << "-" << s.month << "-" << s.day;
        EXPECT_EQ(kv().getIntegerForKey(SaveKeys::kContinueLoginCount.name), s.streak);
        // The stored date moves with each step, backwards too. That is why 6 March after the jump
        // back to 5 March counts as 2.
        EXPECT_EQ(kv().getIntegerForKey(SaveKeys::kLastLoginYear.name), s.year);
        EXPECT_EQ(kv().getIntegerForKey(SaveKeys::kLastLoginMonth.name), s.month);
        EXPECT_EQ(kv().getIntegerForKey(SaveKeys::kLastLoginDay.name), s.day);
    }
}

TEST_F(LoginStreakTest, RewardFlagResetsOnANewDayOnly) {
    setToday(2029, 6, 10);
    EXPECT_FALSE(m_data.checkContinueLogin());
    EXPECT_FALSE(kv().hasKey(SaveKeys::kTodayLoginReward.name));  // the first run leaves it alone

    kv().setBoolForKey(SaveKeys::kTodayLoginReward.name, true);
    kv().setBoolForKey(SaveKeys::kFirstLoginToday.name, true);
    EXPECT_FALSE(m_data.checkContinueLogin());  // the same day always answers false
    EXPECT_EQ(m_data.getLoginStreak(), 1);
    EXPECT_TRUE(kv().getBoolForKey(SaveKeys::kTodayLoginReward.name));
    EXPECT_FALSE(kv().getBoolForKey(SaveKeys::kFirstLoginToday.name, true));

    setToday(2029, 6, 11);
    kv().setBoolForKey(SaveKeys::kFirstLoginToday.name, true);
    EXPECT_TRUE(m_data.checkContinueLogin());  // hands back the stored flag once
    EXPECT_FALSE(kv().getBoolForKey(SaveKeys::kTodayLoginReward.name, true));
    EXPECT_EQ(m_data.getLoginStreak(), 2);

    kv().setBoolForKey(SaveKeys::kTodayLoginReward.name, true);
    setToday(2029, 6, 9);  // clock set back
    // An earlier date also counts as a different day: the reward flag is cleared, but the streak
    // starts over at 1.
    EXPECT_FALSE(m_data.checkContinueLogin());
    EXPECT_EQ(m_data.getLoginStreak(), 1);
    EXPECT_FALSE(kv().getBoolForKey(SaveKeys::kTodayLoginReward.name, true));
}

TEST_F(LoginStreakTest, StreakSurvivesARestart) {
    setToday(2030, 1, 1);
    m_data.checkContinueLogin();
    setToday(2030, 1, 2);
    m_data.checkContinueLogin();
    restartStore();
    // This object is not loaded first, so checkContinueLogin() has to take the streak of 2 and the
    // last date from the store itself.
    GlobalAppData later;
    setToday(2030, 1, 3);
    later.checkContinueLogin();
    EXPECT_EQ(later.getLoginStreak(), 3);
}
