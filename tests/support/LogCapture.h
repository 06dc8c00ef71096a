#pragma once

#include <string>
#include <vector>

#include "engine/core/Log.h"

namespace engine::testing {

// Collects the engine log lines written while it is alive (and keeps them off stderr).
class LogCapture {
public:
    LogCapture() {
        setLogSink([this](const std::string& line) { lines.push_back(line); });
    }
    ~LogCapture() { setLogSink({}); }
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    // How many lines contain `text`.
    int count(const std::string& text) const {
        int n = 0;
        for (const auto& line : lines) n += line.find(text) != std::string::npos;
        return n;
    }
    bool mentions(const std::string& text) const { return count(text) > 0; }

    std::vector<std::string> lines;
};

}  // namespace engine::testing
