#pragma once

#include <memory>
#include <string>
#include <vector>

#include "Classes/DataModel/ShuZhi.h"
#include "Classes/Synthesize.h"

class GameMap;
class Hero;
class Monster;
class Skill;

// What one finished battle changes in the player's progress besides the battle counters
// (`CurrScore`, `CurrKillNum`, which it folds in); see GlobalAppData::saveBattleResult.
struct BattleResult {
    // The gate the battle was fought on.
    int gate = 0;
    bool won = false;
    // Mission mode: a win finishes the gate (task progress) and opens the next one.
    bool mission = false;
    // Coins the result screen pays, first-win bonus included.
    int coins = 0;
    // Score stars of the battle; a mission win keeps the gate's best.
    int stars = 0;
};

// The player's state, shared by every screen and the battle: currencies and items,
// upgrade levels, unlocked gates, chosen plane, tutorial flags, login streak, and the
// selections and counters of the running battle. Persistent values go through the
// engine's key-value store; in-memory changes reach it only through the save operations.
//
// Also holds the catalogue's skill, hero and monster records (filled by DataModel, owned
// here) and the current level map (owned; replaced by each map look-up).
class GlobalAppData {
public:
    // Stars a battle can earn: one per score threshold of a gate.
    static constexpr int kMaxGateStars = 6;

    GlobalAppData();
    virtual ~GlobalAppData();
    GlobalAppData(const GlobalAppData&) = delete;
    GlobalAppData& operator=(const GlobalAppData&) = delete;

    // 0 mission mode, 1 boss mode.
    ZX_SYNTHESIZE(int, GameMode)
    // Gate of the next or running battle, 1 to 6 (0 while the tutorial replay runs).
    ZX_SYNTHESIZE(int, GateIndex)
    ZX_SYNTHESIZE(int, CurrScore)
    ZX_SYNTHESIZE(int, CurrKillNum)
    ZX_SYNTHESIZE(int, BossDifficulty)
    ZX_SYNTHESIZE(int, Gold)
    ZX_SYNTHESIZE(int, Sheild)
    ZX_SYNTHESIZE(int, Bomb)
    // Lifetime kills and score.
    ZX_SYNTHESIZE(int, KillNum)
    ZX_SYNTHESIZE(int, Score)
    // True while the battle tutorial has not been played.
    ZX_SYNTHESIZE(bool, FinishNovice)
    // True while the shop tutorial has not been shown.
    ZX_SYNTHESIZE(bool, ShopNovice)
    // True to replay the battle tutorial once.
    ZX_SYNTHESIZE(bool, TempNovice)
    ZX_SYNTHESIZE(int, MoveBaseSpeed)
    ZX_SYNTHESIZE(float, MoveSpeedFactor)
    // Distance flown in the running battle.
    ZX_SYNTHESIZE(int, Meter)

public:
    // Highest unlocked gate (stored under "gate").
    int getHighestGate() const { return m_highestGate; }
    // Consecutive-day login count as last computed by checkContinueLogin.
    int getLoginStreak() const { return m_loginStreak; }

    void addGold(int n);
    void addSheildNum(int n);
    void addBombNum(int n);
    void addKillNum(int n);
    void addScore(int n);

    // Stores gold, shields and bombs.
    void saveItem();
    // The same at the end of the running frame: for gameplay, whose callers sit in the
    // middle of a frame (a shield spent inside a bullet test). Asking again before then
    // saves once.
    void saveItemAtFrameEnd();
    // Folds the battle's score and kills into the lifetime totals and stores them with the
    // items. Only what was not folded in yet is added, so calling it twice for one battle
    // (at the win and again on the result screen) counts the battle once.
    void saveGameItemData();
    // Clears the battle counters and reloads the lifetime totals.
    void loadGameItemData();
    void onStartNewGame();

    void loadAllSaveData();
    // Upgrade levels, tutorial flags, highest gate and items from the store.
    void loadLocalResult();

    bool getIsGateUnLocked(int gate);
    // Reports task progress for winning gate `gate` when it is unlocked.
    void setGateFinished(int gate, bool finished);
    // Raises the highest gate to `gate` if lower, then stores the gate's lock flag
    // (true means unlocked).
    void setGateLocked(int gate, bool unlocked);
    void saveGate();
    // After a won mission battle: the gate counts as finished, the next gate opens and the
    // battle's totals are saved.
    void saveGameResultToLocal();
    // Commits everything one battle earned in one transaction: a won mission battle
    // finishes its gate, opens the next (saveGameResultToLocal) and keeps the gate's best
    // stars ("gate_%d_star"), a win uses up the
    // gate's first-win bonus ("firstPass_%d" := false), the coins are added, and the
    // items, lifetime score and kills are stored. A process killed at any moment leaves
    // the store as it was before the call or after it. Returns false when the store could
    // not be written (the changes stay pending for the next flush).
    bool saveBattleResult(const BattleResult& result);
    // The same for the running battle: its gate (`GateIndex`) and mode (`GameMode`).
    bool saveBattleResult(bool won, int coins, int stars = 0);
    // True while the first-win bonus of `gate` has not been paid.
    bool getIsFirstPass(int gate);
    // Most stars a mission win of `gate` earned ("gate_%d_star"), 0 to 6.
    int getGateStars(int gate);

    // Hero id of the chosen plane; falls back to the first hero when the stored id names
    // none.
    int getCurrUsedPlaneID();
    // Takes a plane index 0 to 3 and stores its hero id 1000 + 100 × index.
    void setCurrUsedPlaneID(int index);

    int getLevelData(ShuZhiType type) const;
    // Sets the level (kept within 0 to 5) and stores all six as "shuzhi".
    void setLevelData(ShuZhiType type, int level);
    void addLevelData(ShuZhiType type, int n);
    // True when every attribute but "fengbao" is at level 5.
    bool checkAllLevelIsFull() const;

    // Updates the login streak on the local date (Common's clock) and returns the stored
    // first-login flag.
    bool checkContinueLogin();

    // Catalogue look-ups: the first record in file order; null when there is none.
    // Borrowed; valid until the catalogue is cleared.
    Skill* getSkillById(const char* name) const;
    Hero* getHeroById(int id) const;
    Monster* getMonsterById(int id) const;

    // Level maps. Each call discards the current map first; the result (null when the
    // file or member is missing) becomes the current map. Borrowed; valid until the next
    // map look-up.
    GameMap* getGameMapById(int gate);
    GameMap* getBossGameMapById(int gate, int difficulty);
    GameMap* getNoviceMap();
    GameMap* getCurrGameMap() const { return m_currGameMap; }
    // The same three by kind (`gate` and `difficulty` as far as the kind has them).
    enum class MapKind { Gate, Boss, Novice };
    GameMap* getMap(MapKind kind, int gate, int difficulty = 0);
    // A look ahead: the map getMap would give, read afresh and owned by the caller; the
    // current map stays as it is.
    std::unique_ptr<GameMap> readMap(MapKind kind, int gate, int difficulty = 0) const;

    // The catalogue's record lists, filled by DataModel.
    std::vector<Skill*>& getSkillList() { return m_skillList; }
    std::vector<Monster*>& getMonsterList() { return m_monsterList; }
    std::vector<Hero*>& getHeroList() { return m_heroList; }
    // Deletes the catalogue records (and the actions they share with their copies) and
    // the current map.
    void clearCatalogue();

private:
    // The gate counts as finished (task progress) and the next one opens.
    void finishGate(int gate);
    void flush();
    bool m_itemSavePending = false;

    GameMap* m_currGameMap = nullptr;
    std::vector<Skill*> m_skillList;
    std::vector<Monster*> m_monsterList;
    std::vector<Hero*> m_heroList;
    int m_levelData[kShuZhiTypeCount] = {};
    int m_highestGate = 0;
    int m_loginStreak = 0;
    // Part of CurrScore / CurrKillNum already added to the lifetime totals.
    int m_foldedScore = 0;
    int m_foldedKills = 0;
};

// The one player-state object of the process.
extern GlobalAppData g_GlobalAppData;
