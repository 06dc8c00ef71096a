/*
 * Installs itself as the engine's log sink and hands over the gathered lines by swapping its
 * buffer for an empty one.
 */
#include "tools/check-content/LoaderLog.h"

#include "engine/core/Log.h"

LoaderLog::LoaderLog(std::string root) : m_root(std::move(root)) {
    engine::setLogSink([this](const std::string& line) {
        std::string text = line;
        // The empty-root test prevents an endless loop, since an empty string is found at 0 every
        // time.
        for (std::size_t at; !m_root.empty() && (at = text.find(m_root)) != std::string::npos;) {
            text.erase(at, m_root.size());
        }
        while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.pop_back();
        m_lines.push_back(text);
    });
}

LoaderLog::~LoaderLog() {
    engine::setLogSink({});
}

std::vector<std::string> LoaderLog::take() {
    std::vector<std::string> lines;
    lines.swap(m_lines);
    return lines;
}
