/*
 * Pins down how two battle states are compared: the sentence that describes a difference, what the
 * hash covers, and a reading of the lrand48 state that does not advance it. The first two tests
 * start from the fixed state of recorded() and alter a copy, so an expected text can be checked
 * against the values there. The last one works on the process-wide lrand48 stream and seeds it
 * itself.
 */
#include "host/BattleState.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

host::BattleState recorded() {
    host::BattleState s;
    s.score = 1150;
    s.coins = 40;
    s.kills = 12;
    s.randomDraws = 5008;
    s.lrand48State = 0x1234abcd330eULL;
    // Fields are group, id, x, y and life. Group 1 is described as an enemy and group 2 as a
    // pickup, so the second entry reads "enemy 2003 (unit 1) at (120.50, 401.00) life 30.00".
    s.units = {{0, 1000, 270, 150, 100}, {1, 2003, 120.5f, 401, 30}, {2, 0, 50, 60, 0}};
    return s;
}

struct DifferenceCase {
    const char* name;
    void (*change)(host::BattleState&);
    const char* expected;  // the whole sentence
};

TEST(BattleStateTest, ADifferenceNamesTheFieldTheValueAndTheRecordedValue) {
    const DifferenceCase cases[] = {
        {"the same", [](host::BattleState&) {}, ""},
        {"below the hundredth a replay keeps", [](host::BattleState& s) { s.units[1].x += 0.001f; },
         ""},
        {"the score", [](host::BattleState& s) { s.score = 1200; }, "score 1200 (recorded 1150)"},
        {"the gameplay stream", [](host::BattleState& s) { s.randomDraws = 5012; },
         "gameplay random stream at draw 5012 (recorded 5008)"},
        {"lrand48", [](host::BattleState& s) { s.lrand48State = 0xabc; },
         "lrand48 state 000000000abc (recorded 1234abcd330e)"},
        {"an enemy's position", [](host::BattleState& s) { s.units[1].y = 400.25f; },
         "enemy 2003 (unit 1) at (120.50, 400.25) life 30.00 "
         "(recorded at (120.50, 401.00) life 30.00)"},
        {"another unit in a place",
         [](host::BattleState& s) {
             // The id changes from 0 to 7, so the recorded side has to name its unit as well; for
             // the enemy above, still the same unit, it gives only position and life.
             s.units[2] = {2, 7, 1, 2, 3};
         },
         "pickup 7 (unit 2) at (1.00, 2.00) life 3.00 (recorded pickup 0 at (50.00, 60.00) life "
         "0.00)"},
        {"a unit more, and the coins",
         [](host::BattleState& s) {
             // The extra unit shows up as a count, 4 against 3, and is not described. The coins
             // come first in the sentence although they are changed second.
             s.units.push_back({2, 0, 5, 5, 0});
             s.coins = 45;
         },
         "coins 45 (recorded 40); 4 units (recorded 3)"},
    };
    for (const DifferenceCase& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh copy for each case, so that one change does not show up in the next sentence.
        host::BattleState now = recorded();
        c.change(now);
        EXPECT_EQ(host::describeDifference(recorded(), now), c.expected);
    }
}

TEST(BattleStateTest, TheHashCoversCountersAndUnitsButNotTheStreams) {
    const host::BattleState base = recorded();
    host::BattleState other = base;
    other.randomDraws += 1;
    EXPECT_EQ(other.hash(), base.hash()) << "streams are compared apart from the hash";
    // A thousandth is enough to change the hash, although describeDifference() passes over a shift
    // of that size.
    other.units[0].x += 0.001f;
    EXPECT_NE(other.hash(), base.hash());
    other = base;
    other.revives = 1;
    EXPECT_NE(other.hash(), base.hash());
}

TEST(BattleStateTest, ReadingTheLrand48StateLeavesTheStreamWhereItWas) {
    srand48(99);
    lrand48();
    const std::uint64_t before = host::readLrand48State();
    EXPECT_EQ(host::readLrand48State(), before);
    // Seeding again and repeating the first draw gives the value that follows without any reading
    // in between; it must equal the one drawn after two readings.
    const long next = lrand48();
    srand48(99);
    lrand48();
    EXPECT_EQ(lrand48(), next);
    EXPECT_NE(host::readLrand48State(), before);
}

}  // namespace
