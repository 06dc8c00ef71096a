#pragma once

#include <vector>

#include "Classes/GamePlay/BattleLayerInterface.h"
#include "Classes/GamePlay/GameTouchWorld.h"
#include "Classes/GlobalAppData.h"

namespace engine {
class Scene;
}
class GameBG;
class GameMapControler;
class NoviceLayer;
class UserOperationLayer;

// The battle: a single layer, alone in its scene, that is the battle's collision world
// and conducts one battle from loading to result. It shows the loading screen, builds
// the background and the HUD, flies the plane in, starts the level script of the mode,
// gate and difficulty, runs the end of the level, offers a revive when the plane is
// down, computes the stars and coins and opens the result screen.
//
// The battle core reaches it only as a BattleLayerInterface; the boss's notifications
// pause and resume the plane's fire and fail the mission. The overlays call back through
// pressPause, onResumeGame, openPassGate, onReviveAccepted, missionFailed, readyFinish,
// onEndGame, continuePlay and clearEnemy.
//
// One ending per battle: once the result is decided (won or lost) every later ending is
// ignored, and a mission failure cancels a level end that is only scheduled. The level's
// end waits while the battle is paused or the plane is down.
class MainGameLayer : public GameTouchWorld, public BattleLayerInterface {
public:
    // Prefer create(); construction alone leaves the object uninitialised.
    MainGameLayer() = default;
    // The battle layer alive now (borrowed), or null. Set when one is created; cleared
    // when that one is destroyed. Reached from the battle core only through
    // BattleLayerInterface::current().
    static MainGameLayer* g_CurrMainGameLayer;

    static constexpr float kFinishDelay = 5.0f;
    static constexpr float kDeathDelay = 1.5f;
    static constexpr float kReviveCountdown = 3.0f;
    // The folders of pictures a battle needs before it starts.
    static constexpr const char* kResourceFolders = "game,pause,result";

    // A new scene holding a new battle layer (both autoreleased), or null.
    static engine::Scene* scene();
    static MainGameLayer* create();
    ~MainGameLayer() override;
    bool init() override;
    // The back key pauses the battle (and does nothing while an overlay is up).
    void keyBackClicked() override;

    // The field is empty: nothing to do here; the wave controller ends the level.
    void onBattleFiledClear() override {}

    virtual void OnPlayerDied();
    virtual void OnPlayerReborn();
    ZX_SYNTHESIZE(bool, IsBattleBegin)
    // The HUD and the background (children), or null before the battle starts.
    ZX_SYNTHESIZE(UserOperationLayer*, UserOperationLayer)
    ZX_SYNTHESIZE(GameBG*, GameBg)

protected:
    GameMapControler* m_CurrGameMapControler = nullptr;

public:
    // The running level script (a child), or null.
    GameMapControler* getCurrGameMapControler() const override { return m_CurrGameMapControler; }
    virtual void setCurrGameMapControler(GameMapControler* level) {
        m_CurrGameMapControler = level;
    }
    ZX_SYNTHESIZE(bool, IsLoadEnemy)

public:
    bool getIsPlayerDead() const override { return m_IsPlayerDead; }
    bool getIsFinishScheduled() const { return m_IsFinishScheduled; }
    bool getIsNoviceMap() const { return m_IsNoviceMap; }
    int getDiedFireLevel() const { return m_DiedFireLevel; }
    int getReviveCount() const { return m_ReviveCount; }
    int getDroppedBombCount() const { return m_DroppedBombCount; }
    // The tutorial or dialogue layer last created (a child while it runs), or null.
    NoviceLayer* getCurrNoviceLayer() const { return m_CurrNoviceLayer; }

    // The outcome, once calcResult has run.
    bool isMissionOver() const { return m_missionOver; }
    bool isMissionWon() const { return m_missionWon; }
    int getResultStars() const { return m_resultStars; }
    int getResultCoins() const { return m_resultCoins; }

    // The completion target of the loading screen; (re)starts the battle: stocks
    // reloaded, score 0, a new background and HUD, then the plane flies in.
    void onLoadResComplete();
    // The plane flies in from below; 1.5 s later the level script starts.
    void gameStart();
    // Starts the level script; once per battle (a pause during the intro starts it early,
    // and the intro's own call then does nothing).
    void loadEnemy();
    // Mission mode: the level script, then the briefing dialogue.
    void loadNovice();
    // Which level script loadEnemy starts: the boss mode's, the briefing's or the gate's.
    GlobalAppData::MapKind levelKind() const;
    // Fills the caches with what the coming level's waves load on first use.
    void preloadLevel() const;

    void onPauseGame(bool pause);
    // The pause menu, over a paused battle; only with a living plane and a running battle.
    void pressPause();
    void onResumeGame();
    void openPassGate(bool open);
    // Shows and runs (true) or hides and freezes (false) the HUD.
    void skillButtonEnableAndShow(bool show);

    // Every enemy bullet on screen becomes a coin (the shield's effect).
    void turnMonsterFireToGold();
    // The same, as a scheduler callback.
    void turnMonsterFireToGold(float dt);
    void turnMonsterFireToGoldNextFrame() override;
    void onPowerUpPickedUp() override;
    bool isDialogueShowing() const override;

    // The plane died: its power is dropped, it leaves the world, and 1.5 s later the
    // battle pauses for the revive offer.
    void playDiedEffect() override;
    void makeLevelAndSheild();
    void OnPlayerDied(float dt);
    // The revive offer was accepted (scheduled by the offer for the next frame): the
    // dropped bombs leave the stock and a 3-second countdown brings in a new plane.
    void onReviveAccepted(float dt);
    // The revive countdown's completion callback.
    void OnPlayerReborn(engine::Node* pauseLayer);

    // The finishing wave has left: the end of the level is scheduled once.
    void onMonsterGroupFinish() override;
    // The level script is through: the controller is removed.
    void onMapControlerFinish() override;
    void readyToNovice(float dt);
    void readyFinish();
    void playFinishMoveSound();
    void missionComplete();
    void missionFailed();
    // The declined revive's delayed failure.
    void missionFailed(float dt);
    // The boss escaped ("boss_end_all_move").
    void missionFailed(engine::Ref* notification);
    void calcResult(bool win);

    void pauseFireAll(engine::Ref* notification);
    void resumeFireAll(engine::Ref* notification);

    // Leaves the battle for the menu that started it.
    void onEndGame();
    // Plays the same gate and mode again in a fresh battle scene.
    void continuePlay();
    // Every wave and every enemy but the boss leaves the world.
    void clearEnemy();

private:
    void addHero();
    void replaceBackgroundAndHud();
    void removeMapControler();
    void addNoviceLayer(bool closing);

    bool m_IsFinishScheduled = false;
    bool m_IsNoviceMap = false;
    int m_DiedFireLevel = 0;
    int m_ReviveCount = 0;
    int m_DroppedBombCount = 0;
    bool m_IsPlayerDead = false;
    NoviceLayer* m_CurrNoviceLayer = nullptr;  // not owned
    // readyFinish has run: the plane is flying off with the level won.
    bool m_finishing = false;
    bool m_missionOver = false;
    bool m_missionWon = false;
    int m_resultStars = -1;
    int m_resultCoins = 0;
    // The enemies whose bullets a spent shield turns into coins, kept for the next time.
    std::vector<engine::RefPtr<SpriteUnit>> m_goldTurners;
};
