#pragma once

#include <cstdint>
#include <string>
#include <vector>

class MainGameLayer;

namespace host {

// What a battle is at one moment, as replays compare it: the player's counters, the
// positions of the gameplay random streams, and every unit of the battle. Outside a battle
// only the counters and streams are filled.
struct BattleState {
    struct Unit {
        int group = 0;  // UnitGroup: 0 the plane, 1 enemies, 2 pickups
        int id = 0;     // the unit's ObjectID in its table
        float x = 0, y = 0;
        float life = 0;
    };
    int score = 0;
    int coins = 0;
    int bombs = 0;
    int shields = 0;
    int kills = 0;
    int revives = 0;
    // Numbers drawn from the engine's gameplay stream since it was seeded, and the 48 bits
    // of lrand48's state.
    std::uint64_t randomDraws = 0;
    std::uint64_t lrand48State = 0;
    std::vector<Unit> units;  // in the battle's order: the plane, enemies, pickups

    // The counters and streams, with the units of `battle` (the current one,
    // MainGameLayer::g_CurrMainGameLayer, by default; none when null).
    static BattleState capture(const MainGameLayer* battle);
    static BattleState capture();
    // FNV-1a over the counters and the units (not the random streams): the `state` of the
    // RESULT line.
    std::uint64_t hash() const;
};

// The first fields in which `now` differs from `recorded`, as a sentence such as
// "score 1200 (recorded 1150); enemy 2003 (unit 4) at (120.50, 400.25) life 30
// (recorded (120.50, 401.00) life 30)". Positions compare to the hundredth a replay file
// keeps. Empty when nothing differs at that precision.
std::string describeDifference(const BattleState& recorded, const BattleState& now);

// The lrand48 state as a number, read without drawing from or changing the stream.
std::uint64_t readLrand48State();

}  // namespace host
