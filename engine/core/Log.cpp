#include "engine/core/Log.h"

#include <cstdarg>
#include <cstdio>
#include <mutex>

#include "engine/core/Format.h"

namespace engine {

namespace {
std::mutex g_sinkMutex;
LogSink g_sink;
}  // namespace

void setLogSink(LogSink sink) {
    std::lock_guard<std::mutex> lock(g_sinkMutex);
    g_sink = std::move(sink);
}

void log(const char* fmt, ...) {
    va_list args;
    va_start(args, fmt);
    std::string line = formatv(fmt, args);
    va_end(args);
    std::lock_guard<std::mutex> lock(g_sinkMutex);
    if (g_sink) {
        g_sink(line);
    } else {
        const bool ended = !line.empty() && line.back() == '\n';
        std::fprintf(stderr, ended ? "engine: %s" : "engine: %s\n", line.c_str());
    }
}

}  // namespace engine
