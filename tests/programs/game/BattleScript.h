#pragma once

#include "Classes/GlobalAppData.h"

// Battle number `battle` (from 1) of a fixed series: every battle kills one enemy, so the
// lifetime kill count is the number of battles played. Gates, wins, modes, score and
// coins vary from battle to battle so that every part of a result gets written. Returns
// what saveBattleResult returned.
inline bool playBattle(GlobalAppData& data, int battle) {
    BattleResult result;
    result.gate = (battle - 1) % 6 + 1;
    result.won = battle % 4 != 0;
    result.mission = battle % 3 != 0;
    result.coins = result.won ? 10 + battle % 50 : 0;
    data.onStartNewGame();
    data.setGateIndex(result.gate);
    data.addScore(100 + battle);
    data.addKillNum(1);
    return data.saveBattleResult(result);
}
