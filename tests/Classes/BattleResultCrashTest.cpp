/*
 * Starts a separate program that saves battles, kills it after a random delay, and compares the
 * store it leaves with a state replayed in this process. Snapshots turn a store into a map, so two
 * stores compare with one operator and print in a readable form. The kill total found in the store
 * tells how many battles were saved, and so which replayed state to expect. All rounds share one
 * save folder, so each new process carries on from what the last one left.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "Classes/GlobalAppData.h"
#include "Classes/SaveKeys.h"
#include "engine/platform/KeyValueStore.h"
#include "tests/Classes/DataFixture.h"
#include "tests/programs/game/BattleScript.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/EngineFixture.h"

using engine::KeyValueStore;
using engine::testing::ChildProcess;

namespace {

// Every key a battle's result writes, with its value as text ("-" when absent).
using Snapshot = std::map<std::string, std::string>;

Snapshot snapshot(KeyValueStore& store) {
    Snapshot out;
    // An absent key is recorded as "-" whatever its typed read returned, so a missing key and a
    // key stored with its default value count as different.
    auto put = [&](const std::string& key, const std::string& value) {
        out[key] = store.hasKey(key) ? value : "-";
    };
    for (const SaveKeys::IntKey& key :
         {SaveKeys::kTotalGold, SaveKeys::kTotalSheild, SaveKeys::kTotalBomb, SaveKeys::kTotalKill,
          SaveKeys::kTotalScore, SaveKeys::kGate}) {
        put(key.name, std::to_string(key.read(store)));
    }
    for (int gate = 1; gate <= 8; ++gate) {
        for (const SaveKeys::GateFlagKey& key : {SaveKeys::kGateLock, SaveKeys::kFirstPass})
            put(key.nameFor(gate), key.read(store, gate) ? "true" : "false");
    }
    put(SaveKeys::kTaskProcess.name, SaveKeys::kTaskProcess.read(store));
    return out;
}

std::string describe(const Snapshot& state) {
    std::string text;
    // The map iterates in key order, so the found and expected texts list their keys in the same
    // order and can be compared by eye.
    for (const auto& [key, value] : state) {
        text += key;
        text += '=';
        text += value;
        text += ' ';
    }
    return text;
}

}  // namespace

class BattleResultCrashTest : public DataFixture {};

// A game killed at a random moment while it saves battle after battle must leave the
// store exactly as it was after some whole number of battles (never a mix of a battle's
// coins, score, gates and tasks with those of the one before), and never behind what it
// had reported as saved.
TEST_F(BattleResultCrashTest, KilledGameKeepsWholeBattles) {
    const std::string dataDir = engine::testing::sourcePath("tests/fixtures/data/catalogue/");
    useDataSet("catalogue");
    // The expected state after n battles, replayed here on the fixture's own store.
    std::vector<Snapshot> expected{snapshot(KeyValueStore::shared())};
    GlobalAppData replay;
    replay.loadAllSaveData();
    // Replays only as far as needed. The list's size is the number of the next battle: with one
    // entry and 3 asked for, it plays battles 1, 2 and 3 and returns entry 3. The reference holds
    // only until a later call grows the vector.
    auto expectedAfter = [&](int battles) -> const Snapshot& {
        while (static_cast<int>(expected.size()) <= battles) {
            EXPECT_TRUE(playBattle(replay, static_cast<int>(expected.size())));
            expected.push_back(snapshot(KeyValueStore::shared()));
        }
        return expected[static_cast<std::size_t>(battles)];
    };

    const std::string saveDir = engine::testing::makeTempDir("battle-crash");
    const std::string storePath = saveDir + "UserDefault.sqlite";
    // The seed repeats the delays but not the exact point at which a kill hits the other process.
    const unsigned seed = std::random_device{}();
    SCOPED_TRACE("seed " + std::to_string(seed));
    std::mt19937 random(seed);
    std::uniform_int_distribution<int> delayMs(0, 25);

    constexpr int kKills = 200;
    int mixed = 0;
    int killedMidCommit = 0;
    int previous = 0;
    for (int round = 0; round < kKills; ++round) {
        ChildProcess game =
            ChildProcess::spawn({ZX_TEST_PROGRAM_DIR "/battle_writer", dataDir, saveDir});
        ASSERT_GT(game.pid, 0) << "cannot start " << ZX_TEST_PROGRAM_DIR "/battle_writer";
        game.waitForFirstLine(std::chrono::seconds(10));
        // The predicate never holds, so the random delay of 0 to 25 ms decides how long the game
        // goes on saving before the kill.
        game.readUntil([] { return false; }, std::chrono::milliseconds(delayMs(random)));
        ASSERT_TRUE(game.killAndReap()) << "round " << round << ": game exited early:\n"
                                        << game.printed;
        ASSERT_NE(game.printed.find('\n'), std::string::npos) << "game never saved a battle";
        // SQLite keeps this rollback journal while a transaction is being committed. It has to be
        // looked for before the store is opened below, since recovery removes it.
        if (std::filesystem::exists(storePath + "-journal")) ++killedMidCommit;

        KeyValueStore store(storePath);
        const Snapshot found = snapshot(store);
        // The kill total doubles as the battle count, which works only while each played battle
        // adds exactly one to it.
        const int battles = SaveKeys::kTotalKill.read(store);
        // The store may be ahead of the last report, when the kill lands between a commit and its
        // printed line, but it may not be behind.
        ASSERT_GE(battles, game.lastReported()) << "round " << round;
        ASSERT_GE(battles, previous) << "round " << round;
        if (found != expectedAfter(battles)) {
            ++mixed;
            // Indexing is valid here because expectedAfter() has just extended the list this far.
            ADD_FAILURE() << "round " << round << ", " << battles << " battles:\n  found    "
                          << describe(found) << "\n  expected " << describe(expected[battles]);
        }
        previous = battles;
    }
    EXPECT_EQ(mixed, 0) << mixed << " of " << kKills << " kills left a mixed state";
    // Without a kill inside a commit the run would say little about atomic saving, so that counts
    // as a failure too.
    EXPECT_GE(killedMidCommit, 1) << "no kill landed inside a commit";
    RecordProperty("kills", kKills);
    RecordProperty("mixed", mixed);
    RecordProperty("killed_mid_commit", killedMidCommit);
}
