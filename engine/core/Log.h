#pragma once

#include <functional>
#include <string>

namespace engine {

// The engine's own debug log. Lines go to stderr unless a sink is installed (tests
// install one to read what was logged).
void log(const char* fmt, ...) __attribute__((format(printf, 1, 2)));

using LogSink = std::function<void(const std::string& line)>;
// Replaces the destination of engine log lines; an empty sink restores stderr.
void setLogSink(LogSink sink);

}  // namespace engine
