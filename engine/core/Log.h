#pragma once

#include <functional>
#include <string>

namespace engine {

// The engine's own debug log. Lines go to stderr unless a sink is installed (tests
// install one to read what was logged).
void log(const char* fmt, ...) __attribute__((format(printf, 1, 2)));

using LogSink = std::function<void(const std::string& line)>;
// Replaces the destination of engine log lines; an empty sink restores stderr. Calls
// are serialised, so the sink is never run by two threads at once. A line the sink itself
// logs goes to stderr; a sink cannot replace itself while it runs (the call is ignored).
void setLogSink(LogSink sink);

}  // namespace engine
