#pragma once

#include <sys/types.h>

#include <chrono>
#include <functional>
#include <string>
#include <vector>

namespace engine::testing {

// A helper program started with its stdout on a pipe, for tests that kill a writer at
// random moments and then check what it left behind.
struct ChildProcess {
    pid_t pid = -1;
    int out = -1;
    std::string printed;

    // Starts `argv[0]` with the given arguments; `pid` stays -1 when it cannot start.
    static ChildProcess spawn(std::vector<std::string> argv);

    // Collects the child's output until `done` holds, the pipe closes or time runs out.
    void readUntil(const std::function<bool()>& done, std::chrono::milliseconds limit);
    // Waits for the first complete line (the child's first report).
    void waitForFirstLine(std::chrono::milliseconds limit);
    // SIGKILLs the child, reaps it and reads what it printed before dying. True when it
    // died from the signal (rather than having exited on its own before).
    bool killAndReap();

    // The number on the last complete line: the last step the child saw succeed.
    int lastReported() const;
};

}  // namespace engine::testing
