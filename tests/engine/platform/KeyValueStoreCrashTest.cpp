#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <random>
#include <string>

#include "engine/platform/KeyValueStore.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/EngineFixture.h"

namespace engine {
namespace {

namespace fs = std::filesystem;
using engine::testing::ChildProcess;

constexpr int kKeysPerBatch = 200;

// A writer killed at a random moment, over and over, must leave every key of one batch
// with the same generation, and never older than what it reported as flushed.
TEST(KeyValueStoreCrashTest, KilledWriterNeverLeavesAMixedBatch) {
    const std::string dir = engine::testing::makeTempDir("crash");
    const std::string path = dir + "UserDefault.sqlite";
    const unsigned seed = std::random_device{}();
    SCOPED_TRACE("seed " + std::to_string(seed));
    std::mt19937 random(seed);
    std::uniform_int_distribution<int> delayMs(0, 30);

    int previous = 0;
    int killedMidFlush = 0;
    // Keep killing until enough kills have landed inside a commit (a journal is left
    // behind), so the check cannot pass by only ever killing between flushes.
    int round = 0;
    for (; round < 30 && killedMidFlush < 4; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        ChildProcess writer = ChildProcess::spawn(
            {ZX_TEST_PROGRAM_DIR "/kv_writer", path, std::to_string(kKeysPerBatch)});
        ASSERT_GT(writer.pid, 0) << "cannot start " << ZX_TEST_PROGRAM_DIR "/kv_writer";
        // Wait for the first flush so every kill lands inside the write loop.
        writer.waitForFirstLine(std::chrono::seconds(10));
        writer.readUntil([] { return false; }, std::chrono::milliseconds(delayMs(random)));
        ASSERT_TRUE(writer.killAndReap()) << "writer exited early:\n" << writer.printed;
        ASSERT_NE(writer.printed.find('\n'), std::string::npos) << "writer never flushed";
        if (fs::exists(path + "-journal")) ++killedMidFlush;

        KeyValueStore store(path);
        const int generation = store.getIntegerForKey("generation", -1);
        EXPECT_GE(generation, writer.lastReported());
        EXPECT_GE(generation, previous);
        int mixed = 0;
        for (int i = 0; i < kKeysPerBatch; ++i) {
            if (store.getIntegerForKey("key" + std::to_string(i), -1) != generation) ++mixed;
        }
        EXPECT_EQ(mixed, 0) << "keys not at generation " << generation;
        EXPECT_EQ(store.getStringForKey("label"), "generation " + std::to_string(generation));
        EXPECT_EQ(store.getBoolForKey("odd", generation % 2 == 0), generation % 2 == 1);
        previous = generation;
    }
    for (const auto& entry : fs::directory_iterator(dir)) {
        EXPECT_EQ(entry.path().filename().string().find(".corrupt"), std::string::npos);
    }
    EXPECT_GE(killedMidFlush, 1) << "no kill landed inside a flush in " << round << " rounds";
    RecordProperty("rounds", round);
    RecordProperty("killed_mid_flush", killedMidFlush);
}

}  // namespace
}  // namespace engine
