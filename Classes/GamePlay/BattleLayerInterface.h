#pragma once

class GameMapControler;

// Counts of one battle that its result does not show, kept for unattended runs and
// balancing: enemies that entered, hits the plane took (a shield's too), coins collected
// in flight.
struct BattleTally {
    int enemiesAppeared = 0;
    int hitsTaken = 0;
    int coinsPickedUp = 0;
};

// What the battle core asks of the battle it fights in: the few events a sprite, a wave
// or the level script reports upwards, and the two facts they read. The battle layer
// implements it; the core includes only this header, so it never depends on the
// battle's screens.
//
// Reach it through current(): there is at most one battle at a time. Outside a battle
// (the hangar's demonstration plane, a bare collision world in a test) there is none,
// and the core then carries on without reporting.
class BattleLayerInterface {
public:
    // The battle alive now (borrowed; don't keep the pointer past the frame), or null.
    static BattleLayerInterface* current();

    // The plane's life ran out (called once per death, from its damage handler).
    virtual void playDiedEffect() = 0;
    // A wave flagged as the level's finishing one has left the screen.
    virtual void onMonsterGroupFinish() = 0;
    // The level script has launched all its waves.
    virtual void onMapControlerFinish() = 0;
    // A shield absorbed a hit: on the next frame every enemy bullet on screen becomes a
    // coin (not at once: the hit is reported from inside the bullets' own update).
    virtual void turnMonsterFireToGoldNextFrame() = 0;
    // A power-up ("item_up") was picked up: the plane's main weapon goes up a level.
    virtual void onPowerUpPickedUp() = 0;

    // From the plane's death until a revive is accepted: bosses take no damage and
    // drops stop homing.
    virtual bool getIsPlayerDead() const = 0;
    // A tutorial or dialogue is on screen: the plane takes no damage and bombs are free.
    virtual bool isDialogueShowing() const = 0;
    // The running level script, or null (the boss asks it where its next stage enters).
    virtual GameMapControler* getCurrGameMapControler() const = 0;

    BattleTally& tally() { return m_tally; }
    const BattleTally& tally() const { return m_tally; }

protected:
    BattleLayerInterface() = default;
    ~BattleLayerInterface() = default;
    BattleLayerInterface(const BattleLayerInterface&) = default;
    BattleLayerInterface& operator=(const BattleLayerInterface&) = default;

private:
    BattleTally m_tally;
};
