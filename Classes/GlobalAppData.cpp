/*
 * Keeps the player's progress in memory, moves it to and from the key-value store, and owns the
 * catalogue records and the current map. loadAllSaveData fills the fields first; the add functions
 * then change memory alone, and the save functions write it out. Battle results pass through gate
 * progress, stars and coins before the running counters are folded into the totals. The login
 * check and the per-gate flags work on the store directly. Maps are read on request, and the map
 * getters share one slot, so each new map replaces the last.
 */
#include "Classes/GlobalAppData.h"

#include <algorithm>
#include <ctime>

#include "Classes/Common.h"
#include "Classes/DataModel/DataModel.h"
#include "Classes/DataModel/GameMap.h"
#include "Classes/DataModel/Skill.h"
#include "Classes/RookLog.h"
#include "Classes/SaveKeys.h"
#include "Classes/SpriteUnit/Hero.h"
#include "Classes/SpriteUnit/Monster.h"
#include "Classes/SpriteUnit/UnitAction.h"
#include "engine/core/Format.h"
#include "engine/director/Director.h"
#include "engine/platform/KeyValueStore.h"

// Built during static initialisation, so the constructor sets plain fields only; saved values
// arrive when loadAllSaveData is called.
GlobalAppData g_GlobalAppData;

namespace {

engine::KeyValueStore& store() {
    return engine::KeyValueStore::shared();
}

// Brings a level into 0 to kShuZhiMaxLevel, both ends included: -3 becomes 0 and anything above
// the maximum becomes the maximum. `type` serves the log line only.
int clampLevel(int level, int type) {
    if (level >= 0 && level <= kShuZhiMaxLevel) return level;
    int kept = level < 0 ? 0 : kShuZhiMaxLevel;
    ROOKLOG("GlobalAppData: upgrade level %d of attribute %d is out of range; using %d", level,
            type, kept);
    return kept;
}

}  // namespace

GlobalAppData::GlobalAppData() {
    m_MoveBaseSpeed = 3;
    m_MoveSpeedFactor = 1.0f;
}

GlobalAppData::~GlobalAppData() {
    clearCatalogue();
}

void GlobalAppData::flush() {
    store().flush();
}

// Changes memory only; the new amount reaches the store with the next saveItem or
// saveGameItemData.
void GlobalAppData::addGold(int n) {
    m_Gold += n;
}

void GlobalAppData::addSheildNum(int n) {
    m_Sheild += n;
}

void GlobalAppData::addBombNum(int n) {
    m_Bomb += n;
}

// Counts for the current battle; saveGameItemData moves the count into the lifetime total.
void GlobalAppData::addKillNum(int n) {
    m_CurrKillNum += n;
}

void GlobalAppData::addScore(int n) {
    m_CurrScore += n;
}

void GlobalAppData::saveItem() {
    SaveKeys::kTotalGold.write(store(), m_Gold);
    SaveKeys::kTotalSheild.write(store(), m_Sheild);
    SaveKeys::kTotalBomb.write(store(), m_Bomb);
    flush();
}

// Joins all requests made before the frame's end into one write, which stores the amounts as they
// are at that moment rather than at the first request.
void GlobalAppData::saveItemAtFrameEnd() {
    if (m_itemSavePending) return;
    m_itemSavePending = true;
    engine::Director::shared().runAtFrameEnd([this] {
        // Cleared before saving, so a later request can schedule a new save.
        m_itemSavePending = false;
        saveItem();
    });
}

// May run several times in a battle without counting anything twice, because only the growth since
// the last call is added. With a total of 100, a save at 30 kills gives 130 and one at 50 kills
// adds 20, giving 150.
void GlobalAppData::saveGameItemData() {
    // A counter set back by hand (without onStartNewGame) starts a new battle's count.
    if (m_CurrKillNum < m_foldedKills) m_foldedKills = 0;
    if (m_CurrScore < m_foldedScore) m_foldedScore = 0;
    m_KillNum += m_CurrKillNum - m_foldedKills;
    m_Score += m_CurrScore - m_foldedScore;
    m_foldedKills = m_CurrKillNum;
    m_foldedScore = m_CurrScore;
    SaveKeys::kTotalGold.write(store(), m_Gold);
    SaveKeys::kTotalSheild.write(store(), m_Sheild);
    SaveKeys::kTotalBomb.write(store(), m_Bomb);
    SaveKeys::kTotalScore.write(store(), m_Score);
    SaveKeys::kTotalKill.write(store(), m_KillNum);
    flush();
}

// The current and folded counters go to zero together, so a new battle's first save adds its whole
// count. Totals are read again from the store, dropping anything not yet saved.
void GlobalAppData::loadGameItemData() {
    m_CurrScore = 0;
    m_CurrKillNum = 0;
    m_foldedScore = 0;
    m_foldedKills = 0;
    m_KillNum = SaveKeys::kTotalKill.read(store());
    m_Score = SaveKeys::kTotalScore.read(store());
}

void GlobalAppData::onStartNewGame() {
    loadGameItemData();
}

void GlobalAppData::loadAllSaveData() {
    loadLocalResult();
    loadGameItemData();
}

void GlobalAppData::loadLocalResult() {
    std::vector<std::string> fields;
    parse(SaveKeys::kShuZhi.read(store()), ",", fields);
    // A short list leaves the remaining levels as they were, and surplus fields are ignored.
    for (std::size_t i = 0; i < fields.size() && i < kShuZhiTypeCount; ++i) {
        m_levelData[i] = clampLevel(textToInt(fields[i]), static_cast<int>(i));
    }
    m_FinishNovice = SaveKeys::kNovice.read(store());
    m_ShopNovice = SaveKeys::kShopNovice.read(store());
    m_highestGate = SaveKeys::kGate.read(store());
    if (m_highestGate < 1) {
        ROOKLOG("GlobalAppData: stored highest gate %d is invalid; using 1", m_highestGate);
        m_highestGate = 1;
    }
    m_Gold = SaveKeys::kTotalGold.read(store());
    m_Sheild = SaveKeys::kTotalSheild.read(store());
    m_Bomb = SaveKeys::kTotalBomb.read(store());
    if (m_Bomb < 0) m_Bomb = 0;
}

bool GlobalAppData::getIsGateUnLocked(int gate) {
    return SaveKeys::kGateLock.read(store(), gate);
}

// Does nothing for a gate that is still locked. The task is given gate + 1, so finishing gate 2
// reports 3.
void GlobalAppData::setGateFinished(int gate, bool finished) {
    if (!finished || !getIsGateUnLocked(gate)) return;
    DataModel::sharedInstance()->finishTask(TaskGateFinished, gate + 1);
}

// Despite the name, true unlocks. The highest gate only ever rises here: with 5 reached, unlocking
// gate 3 again leaves it at 5.
void GlobalAppData::setGateLocked(int gate, bool unlocked) {
    if (m_highestGate < gate) {
        m_highestGate = gate;
        saveGate();
    }
    SaveKeys::kGateLock.write(store(), gate, unlocked);
    flush();
}

void GlobalAppData::saveGate() {
    SaveKeys::kGate.write(store(), m_highestGate);
    flush();
}

void GlobalAppData::saveGameResultToLocal() {
    // Opened before the first write so that the writes and flushes of the calls below fall within
    // the batch.
    engine::KeyValueStore::Batch batch(store());
    finishGate(m_GateIndex);
    saveGameItemData();
}

void GlobalAppData::finishGate(int gate) {
    setGateFinished(gate, true);
    setGateLocked(gate + 1, true);
}

// Gate progress and stars need a won mission, the first-pass flag is cleared by any win, and coins
// are added even after a defeat.
bool GlobalAppData::saveBattleResult(const BattleResult& result) {
    engine::KeyValueStore::Batch batch(store());
    if (result.won && result.mission) {
        finishGate(result.gate);
        const int stars = std::clamp(result.stars, 0, kMaxGateStars);
        // Only a better result is written: 2 stars after an earlier 3 change nothing.
        if (stars > getGateStars(result.gate))
            SaveKeys::kGateStar.write(store(), result.gate, stars);
    }
    if (result.won) SaveKeys::kFirstPass.write(store(), result.gate, false);
    // Must come before saveGameItemData, which writes the gold total.
    addGold(result.coins);
    saveGameItemData();
    return batch.commit();
}

// Fills in the gate and mode from the current selection; game mode 0 is what counts as a mission.
bool GlobalAppData::saveBattleResult(bool won, int coins, int stars) {
    BattleResult result;
    result.gate = m_GateIndex;
    result.won = won;
    result.mission = m_GameMode == 0;
    result.coins = coins;
    result.stars = stars;
    return saveBattleResult(result);
}

bool GlobalAppData::getIsFirstPass(int gate) {
    return SaveKeys::kFirstPass.read(store(), gate);
}

int GlobalAppData::getGateStars(int gate) {
    // A hand-edited or damaged save cannot light more stars than a gate has.
    return std::clamp(SaveKeys::kGateStar.read(store(), gate), 0, kMaxGateStars);
}

// Falls back to the first hero when the stored id matches no record; the stored id itself is not
// corrected.
int GlobalAppData::getCurrUsedPlaneID() {
    int id = SaveKeys::kCurrPlaneId.read(store());
    if (getHeroById(id)) return id;
    if (m_heroList.empty()) {
        ROOKLOG("GlobalAppData: no hero records; keeping plane id %d", id);
        return id;
    }
    return m_heroList.front()->getObjectID();
}

// Takes an index, while the getter returns an id: index 2 is stored as 1200.
void GlobalAppData::setCurrUsedPlaneID(int index) {
    SaveKeys::kCurrPlaneId.write(store(), index * 100 + 1000);
    flush();
}

int GlobalAppData::getLevelData(ShuZhiType type) const {
    if (type < 0 || type >= kShuZhiTypeCount) return 0;
    return m_levelData[type];
}

// Rewrites the whole list as comma-separated text in attribute order, the form loadLocalResult
// reads back.
void GlobalAppData::setLevelData(ShuZhiType type, int level) {
    if (type < 0 || type >= kShuZhiTypeCount) {
        ROOKLOG("GlobalAppData: no upgrade attribute %d", static_cast<int>(type));
        return;
    }
    m_levelData[type] = clampLevel(level, type);
    std::string text;
    for (int i = 0; i < kShuZhiTypeCount; ++i) {
        if (i > 0) text += ",";
        text += std::to_string(m_levelData[i]);
    }
    SaveKeys::kShuZhi.write(store(), text);
    flush();
}

// Clamped by setLevelData, so adding past the maximum stops there. An unknown attribute reads as 0
// and is then refused with a log line.
void GlobalAppData::addLevelData(ShuZhiType type, int n) {
    setLevelData(type, getLevelData(type) + n);
}

bool GlobalAppData::checkAllLevelIsFull() const {
    // Attributes from ShuZhiFengbao onwards do not count towards being full.
    for (int i = 0; i < ShuZhiFengbao; ++i) {
        if (m_levelData[i] < kShuZhiMaxLevel) return false;
    }
    return true;
}

bool GlobalAppData::checkContinueLogin() {
    const int year = Common::getYear();
    const int month = Common::getMonth();
    const int day = Common::getDay();
    // Read before the write below clears it, since this earlier value is what most paths return.
    bool first = SaveKeys::kFirstLoginToday.read(store());
    m_loginStreak = SaveKeys::kContinueLoginCount.read(store());
    SaveKeys::kFirstLoginToday.write(store(), false);

    auto storeToday = [&] {
        SaveKeys::kLastLoginYear.write(store(), year);
        SaveKeys::kLastLoginMonth.write(store(), month);
        SaveKeys::kLastLoginDay.write(store(), day);
    };

    // -1 marks a streak that was never started; it begins at 1.
    if (m_loginStreak == -1) {
        storeToday();
        SaveKeys::kContinueLoginCount.write(store(), 1);
        m_loginStreak = 1;
        flush();
        return first;
    }

    const int lastDay = SaveKeys::kLastLoginDay.read(store());
    const int lastMonth = SaveKeys::kLastLoginMonth.read(store());
    const int lastYear = SaveKeys::kLastLoginYear.read(store());
    const std::tm yesterday = Common::getYesterday();

    // std::tm counts months from 0 and years from 1900, hence the offsets. A streak of 4 becomes 5
    // here, and the day's reward flag is reset.
    if (lastDay == yesterday.tm_mday && lastMonth == yesterday.tm_mon + 1 &&
        lastYear == yesterday.tm_year + 1900) {
        storeToday();
        m_loginStreak += 1;
        SaveKeys::kContinueLoginCount.write(store(), m_loginStreak);
        SaveKeys::kTodayLoginReward.write(store(), false);
        flush();
        return first;
    }
    // A repeated check on the same day keeps the streak and the reward flag.
    if (lastDay == day && lastMonth == month && lastYear == year) {
        flush();
        return false;
    }
    // Any other date, whether older or later than today, restarts the streak at 1.
    storeToday();
    SaveKeys::kContinueLoginCount.write(store(), 1);
    SaveKeys::kTodayLoginReward.write(store(), false);
    m_loginStreak = 1;
    flush();
    return first;
}

Skill* GlobalAppData::getSkillById(const char* name) const {
    if (!name) return nullptr;
    for (Skill* skill : m_skillList) {
        if (skill->getSkillName() == name) return skill;
    }
    return nullptr;
}

Hero* GlobalAppData::getHeroById(int id) const {
    for (Hero* hero : m_heroList) {
        if (hero->getObjectID() == id) return hero;
    }
    return nullptr;
}

Monster* GlobalAppData::getMonsterById(int id) const {
    for (Monster* monster : m_monsterList) {
        if (monster->getObjectID() == id) return monster;
    }
    return nullptr;
}

// The caller owns the result, which may be null; the current map is untouched. Gate 3 reads
// "test/Map_monsters_03.json" with key "map_001"; boss gate 2 at difficulty 1 reads
// "test/Map_02_boss.json" with key "map_02_boss_01". The novice map ignores both numbers.
std::unique_ptr<GameMap> GlobalAppData::readMap(MapKind kind, int gate, int difficulty) const {
    std::string file = "test/Map_teach.json";
    std::string key = "map_001";
    if (kind == MapKind::Gate) {
        file = engine::format("test/Map_monsters_%02d.json", gate);
    } else if (kind == MapKind::Boss) {
        file = engine::format("test/Map_%02d_boss.json", gate);
        key = engine::format("map_%02d_boss_%02d", gate, difficulty);
    }
    DataModel* data = DataModel::sharedInstance();
    std::unique_ptr<GameMap> map(
        data->getGameMapFromJson(data->readTable(file.c_str(), key.c_str())));
    if (map && kind == MapKind::Novice) map->setMapName("novice");
    return map;
}

// The returned map stays owned here and dies with the next call, so pointers from earlier calls
// must no longer be used. A failed read leaves no current map.
GameMap* GlobalAppData::getMap(MapKind kind, int gate, int difficulty) {
    delete m_currGameMap;
    m_currGameMap = nullptr;
    m_currGameMap = readMap(kind, gate, difficulty).release();
    return m_currGameMap;
}

GameMap* GlobalAppData::getGameMapById(int gate) {
    return getMap(MapKind::Gate, gate);
}

GameMap* GlobalAppData::getBossGameMapById(int gate, int difficulty) {
    return getMap(MapKind::Boss, gate, difficulty);
}

GameMap* GlobalAppData::getNoviceMap() {
    return getMap(MapKind::Novice, 0);
}

// Leaves the lists empty and the map null, so the destructor can run it again without deleting
// anything twice.
void GlobalAppData::clearCatalogue() {
    delete m_currGameMap;
    m_currGameMap = nullptr;
    for (Skill* skill : m_skillList) delete skill;
    m_skillList.clear();
    // The actions below are shared with every unit copied from these records, so only
    // the catalogue deletes them.
    for (Hero* hero : m_heroList) {
        // The actions are reached through the hero, so they have to go before it does.
        delete hero->getTransformSuper();
        delete hero->getSuperAction();
        delete hero->getTransformNormal();
        delete hero;
    }
    m_heroList.clear();
    for (Monster* monster : m_monsterList) {
        delete monster->getNormalAction();
        delete monster->getTransformAction();
        delete monster;
    }
    m_monsterList.clear();
}
