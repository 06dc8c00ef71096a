/*
 * Copies the player's counters, the random streams and a battle's units into a snapshot, then
 * reduces it to a hash or compares it with a recorded one. capture reads the global player data
 * and the battle's unit arrays; hash and describeDifference work on the copied values alone. The
 * two look at different things: hash takes the unrounded floats and leaves out the random streams
 * and unit ids, while describeDifference rounds units to the hundredth and includes both.
 */
#include "host/BattleState.h"

#include <cmath>
#include <cstdlib>

#include "Classes/GamePlay/MainGameLayer.h"
#include "Classes/GlobalAppData.h"
#include "Classes/SpriteUnit/SpriteUnit.h"
#include "engine/core/Array.h"
#include "engine/core/Format.h"
#include "engine/core/Random.h"
#include "host/Fnv1a.h"

namespace host {

namespace {

// Anything that is neither the plane nor an enemy is named a pickup.
const char* groupName(int group) {
    switch (group) {
        case GroupHero:
            return "plane";
        case GroupMonster:
            return "enemy";
        default:
            return "pickup";
    }
}

// Positions as a replay file keeps them.
long hundredths(float v) {
    // Two values are equal when they round to the same hundredth: 120.001 and 120.004 both give
    // 12000, 120.006 gives 12001. Widening to double first keeps the multiplication from adding
    // float error.
    return std::lround(static_cast<double>(v) * 100);
}

// Life is rounded like the position; group and id must match exactly.
bool sameUnit(const BattleState::Unit& a, const BattleState::Unit& b) {
    return a.group == b.group && a.id == b.id && hundredths(a.x) == hundredths(b.x) &&
           hundredths(a.y) == hundredths(b.y) && hundredths(a.life) == hundredths(b.life);
}

std::string describeUnit(const BattleState::Unit& u) {
    return engine::format("at (%.2f, %.2f) life %.2f", static_cast<double>(u.x),
                          static_cast<double>(u.y), static_cast<double>(u.life));
}

}  // namespace

std::uint64_t readLrand48State() {
    // seed48 installs a new state and hands back the old one; putting the old one back at
    // once leaves the stream where it was (seed48 also restores the default multiplier,
    // which is all that srand48 and seed48 ever use).
    unsigned short probe[3] = {0, 0, 0};
    // seed48 returns a pointer to its own static buffer, which the next seed48 call overwrites, so
    // the three words are copied out before the state is put back.
    const unsigned short* previous = seed48(probe);
    unsigned short state[3] = {previous[0], previous[1], previous[2]};
    seed48(state);
    // The first word is the lowest: {0x330E, 1, 0} gives 0x1330E.
    return static_cast<std::uint64_t>(state[0]) | static_cast<std::uint64_t>(state[1]) << 16 |
           static_cast<std::uint64_t>(state[2]) << 32;
}

BattleState BattleState::capture() {
    return capture(MainGameLayer::g_CurrMainGameLayer);
}

BattleState BattleState::capture(const MainGameLayer* battle) {
    BattleState s;
    s.score = g_GlobalAppData.getCurrScore();
    s.coins = g_GlobalAppData.getGold();
    s.bombs = g_GlobalAppData.getBomb();
    s.shields = g_GlobalAppData.getSheild();
    s.kills = g_GlobalAppData.getCurrKillNum();
    s.randomDraws = engine::Random::shared().draws();
    s.lrand48State = readLrand48State();
    // Without a battle, revives stays 0 and units stays empty.
    if (!battle) return s;
    s.revives = battle->getReviveCount();
    // This order decides each unit's index, which describeDifference pairs units by, and the order
    // in which hash takes them.
    for (int group : {GroupHero, GroupMonster, GroupItem}) {
        engine::Array* units = battle->getGroupUnits(group);
        if (!units) continue;
        for (engine::Ref* ref : *units) {
            auto* unit = dynamic_cast<SpriteUnit*>(ref);
            if (!unit) break;
            s.units.push_back({group, unit->getObjectID(), unit->getPositionX(),
                               unit->getPositionY(), unit->getCurrLife()});
        }
    }
    return s;
}

// The order of the calls is part of the result: moving or adding a field changes the hash of an
// otherwise equal battle.
std::uint64_t BattleState::hash() const {
    Fnv1a h;
    h.add(score);
    h.add(coins);
    h.add(bombs);
    h.add(shields);
    h.add(kills);
    h.add(revives);
    for (const Unit& u : units) {
        h.add(u.group);
        h.add(u.x);
        h.add(u.y);
        h.add(u.life);
    }
    return h.value();
}

std::string describeDifference(const BattleState& recorded, const BattleState& now) {
    std::vector<std::string> found;
    // The current value is printed first and the recorded one in brackets, the reverse of the
    // parameter order.
    auto counter = [&](const char* name, long a, long b) {
        if (a != b) found.push_back(engine::format("%s %ld (recorded %ld)", name, b, a));
    };
    counter("score", recorded.score, now.score);
    counter("coins", recorded.coins, now.coins);
    counter("bombs", recorded.bombs, now.bombs);
    counter("shields", recorded.shields, now.shields);
    counter("kills", recorded.kills, now.kills);
    counter("revives", recorded.revives, now.revives);
    if (recorded.randomDraws != now.randomDraws) {
        found.push_back(engine::format("gameplay random stream at draw %llu (recorded %llu)",
                                       static_cast<unsigned long long>(now.randomDraws),
                                       static_cast<unsigned long long>(recorded.randomDraws)));
    }
    if (recorded.lrand48State != now.lrand48State) {
        found.push_back(engine::format("lrand48 state %012llx (recorded %012llx)",
                                       static_cast<unsigned long long>(now.lrand48State),
                                       static_cast<unsigned long long>(recorded.lrand48State)));
    }
    // Units are paired by index, so only the part both lists have can be compared here; a
    // difference in length is reported further down.
    const std::size_t common = std::min(recorded.units.size(), now.units.size());
    for (std::size_t i = 0; i < common; ++i) {
        const BattleState::Unit& a = recorded.units[i];
        const BattleState::Unit& b = now.units[i];
        if (sameUnit(a, b)) continue;
        std::string text = engine::format("%s %d (unit %zu) %s", groupName(b.group), b.id, i,
                                          describeUnit(b).c_str());
        // When another unit holds this index, the recorded one is named as well, not just its
        // position and life.
        text += a.group == b.group && a.id == b.id
                    ? engine::format(" (recorded %s)", describeUnit(a).c_str())
                    : engine::format(" (recorded %s %d %s)", groupName(a.group), a.id,
                                     describeUnit(a).c_str());
        found.push_back(text);
        // One missing unit shifts those after it, so only the first mismatch is told. Recorded
        // plane, A, B against plane, B reports index 1 and then the counts, 2 against 3.
        break;
    }
    if (recorded.units.size() != now.units.size()) {
        found.push_back(
            engine::format("%zu units (recorded %zu)", now.units.size(), recorded.units.size()));
    }
    std::string sentence;
    for (const std::string& f : found) {
        if (!sentence.empty()) sentence += "; ";
        sentence += f;
    }
    return sentence;
}

}  // namespace host
