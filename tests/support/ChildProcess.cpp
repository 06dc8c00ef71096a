/*
 * Runs a helper program with its stdout on a pipe, gathers that output in `printed`, and kills the
 * program on request. spawn must come first and killAndReap last, because `out` is open only
 * between the two. lastReported looks only at text already gathered.
 */
#include "tests/support/ChildProcess.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace engine::testing {

using Clock = std::chrono::steady_clock;

ChildProcess ChildProcess::spawn(std::vector<std::string> argv) {
    ChildProcess child;
    int fds[2];
    // Both ends close on exec; only the copy made onto stdout stays open in the child.
    if (pipe2(fds, O_CLOEXEC) != 0) return child;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, fds[1], STDOUT_FILENO);
    std::vector<char*> args;
    args.reserve(argv.size() + 1);
    for (std::string& arg : argv) args.push_back(arg.data());
    args.push_back(nullptr);
    if (posix_spawn(&child.pid, args[0], &actions, nullptr, args.data(), environ) != 0) {
        child.pid = -1;
    }
    posix_spawn_file_actions_destroy(&actions);
    // With the parent's write end still open, read would never see end of file after the child's
    // death.
    close(fds[1]);
    child.out = fds[0];
    return child;
}

void ChildProcess::readUntil(const std::function<bool()>& done, std::chrono::milliseconds limit) {
    const auto deadline = Clock::now() + limit;
    while (!done()) {
        auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
        if (left.count() <= 0) return;
        pollfd p{out, POLLIN, 0};
        // A timeout or an interrupted poll goes round again, where the deadline is tested.
        if (poll(&p, 1, static_cast<int>(left.count())) <= 0) continue;
        char buffer[4096];
        ssize_t n = read(out, buffer, sizeof buffer);
        if (n <= 0) return;
        printed.append(buffer, static_cast<size_t>(n));
    }
}

void ChildProcess::waitForFirstLine(std::chrono::milliseconds limit) {
    readUntil([&] { return printed.find('\n') != std::string::npos; }, limit);
}

bool ChildProcess::killAndReap() {
    kill(pid, SIGKILL);
    int status = 0;
    waitpid(pid, &status, 0);
    // Output still buffered in the pipe outlives the child, so it is drained before closing.
    readUntil([] { return false; }, std::chrono::seconds(5));
    close(out);
    out = -1;
    return WIFSIGNALED(status);
}

int ChildProcess::lastReported() const {
    // An unfinished tail is ignored: "7\n8\n9" gives 8.
    size_t end = printed.rfind('\n');
    if (end == std::string::npos) return 0;
    size_t start = end == 0 ? std::string::npos : printed.rfind('\n', end - 1);
    start = start == std::string::npos ? 0 : start + 1;
    return std::stoi(printed.substr(start, end - start));
}

}  // namespace engine::testing
