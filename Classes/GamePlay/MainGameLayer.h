#pragma once

#include "Classes/GamePlay/BattleLayerInterface.h"
#include "Classes/GamePlay/GameTouchWorld.h"

namespace engine {
class Scene;
}
class GameMapControler;

// The battle: a single layer, alone in its scene, that is the battle's collision world
// and conducts one battle from loading to result.
//
// The battle core reaches it through g_CurrMainGameLayer and calls playDiedEffect (the
// plane died), turnMonsterFireToGold (a shield absorbed a hit), onMonsterGroupFinish
// (the finishing wave left) and onMapControlerFinish (the level script is through); the
// boss's notifications pause and resume the plane's fire and fail the mission.
//
// The result and the revive offer are the overlays' business: calcResult computes the
// stars and coins of the battle and keeps them for the result screen.
class MainGameLayer : public GameTouchWorld, public BattleLayerInterface {
public:
    // Prefer create(); construction alone leaves the object uninitialised.
    MainGameLayer() = default;
    // The battle layer alive now (borrowed), or null. Set when one is created; cleared
    // when that one is destroyed.
    static MainGameLayer* g_CurrMainGameLayer;

    static constexpr float kFinishDelay = 5.0f;
    static constexpr float kDeathDelay = 1.5f;

    // A new scene holding a new battle layer (both autoreleased), or null.
    static engine::Scene* scene();
    static MainGameLayer* create();
    ~MainGameLayer() override;
    bool init() override;

    // The field is empty: nothing to do here; the wave controller ends the level.
    void onBattleFiledClear() override {}

    virtual void OnPlayerDied();
    virtual void OnPlayerReborn();
    ZX_SYNTHESIZE(bool, IsBattleBegin)
    // The running level script (a child), or null.
    ZX_SYNTHESIZE(GameMapControler*, CurrGameMapControler)
    ZX_SYNTHESIZE(bool, IsLoadEnemy)

public:
    bool getIsPlayerDead() const override { return m_IsPlayerDead; }
    bool isDialogueShowing() const override;
    void turnMonsterFireToGoldNextFrame() override;
    void onPowerUpPickedUp() override;
    bool getIsFinishScheduled() const { return m_IsFinishScheduled; }
    bool getIsNoviceMap() const { return m_IsNoviceMap; }
    int getDiedFireLevel() const { return m_DiedFireLevel; }
    int getDroppedBombCount() const { return m_DroppedBombCount; }
    // The stars and coins of the last calcResult (-1 before any).
    int getResultStars() const { return m_resultStars; }
    int getResultCoins() const { return m_resultCoins; }
    bool isMissionOver() const { return m_missionOver; }

    // (Re)starts the battle: stocks reloaded, score 0, then the plane flies in.
    void onLoadResComplete();
    // The plane flies in from below; 1.5 s later the level script starts.
    void gameStart();
    void loadEnemy();
    void loadNovice();
    void onPauseGame(bool pause);
    void onResumeGame();

    // Every enemy bullet on screen becomes a coin (the shield's effect).
    void turnMonsterFireToGold();
    // The same, as a scheduler callback.
    void turnMonsterFireToGold(float dt);

    // The plane died: its power is dropped, it leaves the world, and 1.5 s later the
    // battle pauses for the revive offer.
    void playDiedEffect() override;
    void makeLevelAndSheild();
    void OnPlayerDied(float dt);

    // The finishing wave has left: the end of the level is scheduled once.
    void onMonsterGroupFinish() override;
    // The level script is through: the controller is removed.
    void onMapControlerFinish() override;
    void readyToNovice(float dt);
    void readyFinish();
    void playFinishMoveSound();
    void missionComplete();
    void missionFailed();
    void missionFailed(engine::Ref* notification);
    void calcResult(bool win);

    void pauseFireAll(engine::Ref* notification);
    void resumeFireAll(engine::Ref* notification);
    void clearEnemy();

private:
    void addHero();
    void removeMapControler();

    bool m_IsFinishScheduled = false;
    bool m_IsNoviceMap = false;
    int m_DiedFireLevel = 0;
    int m_ReviveCount = 0;
    int m_DroppedBombCount = 0;
    bool m_IsPlayerDead = false;
    int m_resultStars = -1;
    int m_resultCoins = 0;
    bool m_missionOver = false;
};
