/*
 * Formats debug lines, prints them to the engine log and optionally collects them for a file. A
 * line passes the level filter in log, then writeToFile buffers it until the batch is full and
 * appendBuffer empties the buffer. flushFile writes an unfinished batch early.
 */
#include "Classes/RookLog.h"

#include <cstdarg>
#include <cstdio>
#include <vector>

#include "engine/core/Log.h"

namespace {
RookLog* g_log = nullptr;

const char* tagFor(LogLevel level) {
    switch (level) {
        case 1:
            return "[error]";
        case 2:
            return "[warn]";
        case 3:
            return "[debug]";
        default:
            return "[info]";
    }
}
}  // namespace

RookLog* RookLog::shareLog() {
    if (!g_log) g_log = new RookLog();
    return g_log;
}

// Lines still buffered are dropped, so flushFile has to come first. A later shareLog creates a new
// log with default settings.
void RookLog::destroy() {
    delete g_log;
    g_log = nullptr;
}

void RookLog::log(LogLevel level, const char* format, ...) {
    // Higher numbers are more detailed: at the default level 1, ROOKLOG's level 3 lines stop here.
    if (level > m_level) return;
    std::vector<char> text(16385, '\0');
    va_list args;
    va_start(args, format);
    // The limit includes the terminator, so longer messages are cut to 16383 characters.
    std::vsnprintf(text.data(), 16384, format, args);
    va_end(args);
    std::string line = std::string(tagFor(level)) + " " + text.data() + "\n";
    engine::log("%s", line.c_str());
    writeToFile(line.c_str());
}

void RookLog::writeToFile(const char* line) {
    if (!m_writeToFile) return;
    m_buffer += line;
    ++m_count;
    // With the default cache of 5, the fifth line triggers the write; a cache of 1 or less writes
    // each line at once.
    if (m_count < m_cache) return;
    appendBuffer();
}

void RookLog::flushFile() {
    if (!m_writeToFile || m_buffer.empty()) return;
    appendBuffer();
}

void RookLog::appendBuffer() {
    // A file that cannot be opened loses this batch; logging never fails the game.
    if (FILE* f = std::fopen(m_writePath.c_str(), "a")) {
        std::fwrite(m_buffer.data(), 1, m_buffer.size(), f);
        std::fclose(f);
    }
    m_buffer.clear();
    m_count = 0;
}

std::string RookLog::subFile(const std::string& path) {
    std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}
