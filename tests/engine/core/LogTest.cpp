#include "engine/core/Log.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

namespace engine {
namespace {

TEST(Log, SinkThatLogsItselfDoesNotHangAndSeesEachLineOnce) {
    // Like a file logger whose own write fails and reports it through the engine log.
    std::vector<std::string> lines;
    setLogSink([&](const std::string& line) {
        lines.push_back(line);
        log("writing the log failed");
        setLogSink({});  // ignored while running
    });
    log("first %d", 1);
    log("second");
    setLogSink({});
    EXPECT_EQ(lines, (std::vector<std::string>{"first 1", "second"}));
}

TEST(Log, LinesFromSeveralThreadsReachTheSinkOneAtATime) {
    std::vector<std::string> lines;  // not thread-safe on purpose
    setLogSink([&](const std::string& line) { lines.push_back(line); });
    std::vector<std::thread> threads;
    threads.reserve(4);
    for (int t = 0; t < 4; ++t) {
        threads.emplace_back([t] {
            for (int i = 0; i < 200; ++i) log("thread %d line %d", t, i);
        });
    }
    for (auto& th : threads) th.join();
    setLogSink({});
    EXPECT_EQ(lines.size(), 800u);
}

}  // namespace
}  // namespace engine
