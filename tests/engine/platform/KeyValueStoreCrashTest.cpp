#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <random>
#include <string>

#include "engine/platform/KeyValueStore.h"
#include "tests/support/EngineFixture.h"

extern char** environ;

namespace engine {
namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr int kKeysPerBatch = 200;

struct Writer {
    pid_t pid = -1;
    int out = -1;
    std::string printed;

    // Collects the child's output until `done` holds, the pipe closes or time runs out.
    void readUntil(const std::function<bool()>& done, std::chrono::milliseconds limit) {
        const auto deadline = Clock::now() + limit;
        while (!done()) {
            auto left =
                std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
            if (left.count() <= 0) return;
            pollfd p{out, POLLIN, 0};
            if (poll(&p, 1, static_cast<int>(left.count())) <= 0) continue;
            char buffer[4096];
            ssize_t n = read(out, buffer, sizeof buffer);
            if (n <= 0) return;
            printed.append(buffer, static_cast<size_t>(n));
        }
    }

    // The generation of the last complete line: the last flush the child saw succeed.
    int lastReported() const {
        size_t end = printed.rfind('\n');
        if (end == std::string::npos) return 0;
        size_t start = printed.rfind('\n', end - 1);
        start = start == std::string::npos ? 0 : start + 1;
        return std::stoi(printed.substr(start, end - start));
    }
};

Writer spawnWriter(const std::string& storePath) {
    Writer writer;
    int fds[2];
    if (pipe2(fds, O_CLOEXEC) != 0) return writer;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, fds[1], STDOUT_FILENO);
    std::string program = ZX_TEST_PROGRAM_DIR "/kv_writer";
    std::string path = storePath;
    std::string keys = std::to_string(kKeysPerBatch);
    char* argv[] = {program.data(), path.data(), keys.data(), nullptr};
    if (posix_spawn(&writer.pid, program.c_str(), &actions, nullptr, argv, environ) != 0) {
        writer.pid = -1;
    }
    posix_spawn_file_actions_destroy(&actions);
    close(fds[1]);
    writer.out = fds[0];
    return writer;
}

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
        Writer writer = spawnWriter(path);
        ASSERT_GT(writer.pid, 0) << "cannot start " << ZX_TEST_PROGRAM_DIR "/kv_writer";
        // Wait for the first flush so every kill lands inside the write loop.
        writer.readUntil([&] { return writer.printed.find('\n') != std::string::npos; },
                         std::chrono::seconds(10));
        writer.readUntil([] { return false; }, std::chrono::milliseconds(delayMs(random)));
        kill(writer.pid, SIGKILL);
        int status = 0;
        waitpid(writer.pid, &status, 0);
        writer.readUntil([] { return false; }, std::chrono::seconds(5));
        close(writer.out);
        ASSERT_TRUE(WIFSIGNALED(status)) << "writer exited early:\n" << writer.printed;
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
