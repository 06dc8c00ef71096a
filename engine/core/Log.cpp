#include "engine/core/Log.h"

#include <cstdarg>
#include <cstdio>
#include <mutex>

#include "engine/core/Format.h"

namespace engine {

namespace {
struct SinkState {
    // Recursive: a sink may log (say, a failed write of the log file it keeps).
    std::recursive_mutex mutex;
    LogSink sink;
};

// Never destroyed: nodes and caches may still log while the program shuts down.
SinkState& state() {
    static SinkState* s = new SinkState();
    return *s;
}

thread_local bool t_inSink = false;

void toStderr(const std::string& line) {
    const bool ended = !line.empty() && line.back() == '\n';
    std::fprintf(stderr, ended ? "engine: %s" : "engine: %s\n", line.c_str());
}
}  // namespace

void setLogSink(LogSink sink) {
    SinkState& s = state();
    std::lock_guard<std::recursive_mutex> lock(s.mutex);
    if (t_inSink) return;  // replacing the sink while it runs would destroy it mid-call
    s.sink = std::move(sink);
}

void log(const char* fmt, ...) {
    va_list args;
    va_start(args, fmt);
    std::string line = formatv(fmt, args);
    va_end(args);
    SinkState& s = state();
    std::lock_guard<std::recursive_mutex> lock(s.mutex);
    // A line logged from inside the sink goes to stderr rather than round again.
    if (!s.sink || t_inSink) {
        toStderr(line);
        return;
    }
    t_inSink = true;
    s.sink(line);
    t_inSink = false;
}

}  // namespace engine
