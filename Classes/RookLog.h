#pragma once

#include <string>

#include "engine/core/Format.h"

typedef int LogLevel;

// The game's debug log: each line is tagged with its level, printed to the engine log
// and, when file output is on, batched into a file in the writable directory (one
// open-append-close per `cache` lines).
class RookLog {
public:
    static RookLog* shareLog();
    // Deletes the singleton (the application object does this at teardown).
    static void destroy();

    void setLogLevel(LogLevel level) { m_level = level; }
    void setWritePath(const char* path) { m_writePath = path ? path : ""; }
    void setWriteCache(int cache) { m_cache = cache; }
    void setWriteToFile(bool on) { m_writeToFile = on; }

    void log(LogLevel level, const char* format, ...) __attribute__((format(printf, 3, 4)));
    void writeToFile(const char* line);
    void flushFile();
    // The part of `path` after its last '/'; a path without '/' is returned whole.
    static std::string subFile(const std::string& path);
    void deleteFile() {}

    LogLevel getLogLevel() const { return m_level; }
    const std::string& getWritePath() const { return m_writePath; }
    int getWriteCache() const { return m_cache; }
    bool isWriteToFile() const { return m_writeToFile; }
    int getCount() const { return m_count; }

private:
    RookLog() = default;
    void appendBuffer();

    LogLevel m_level = 1;
    std::string m_writePath;
    std::string m_buffer;
    int m_cache = 5;
    bool m_writeToFile = false;
    int m_count = 0;
};

// The compile time of the calling source file as hh:mm:ss.
#define ZX_COMPILE_TIME __TIME__

// Every debug line of the game goes through this macro, at level 3. The line is only made
// when that level is logged: some come on every few frames of a battle.
#define ROOKLOG(...)                                                             \
    do {                                                                         \
        RookLog* rookLog = RookLog::shareLog();                                  \
        if (rookLog->getLogLevel() >= 3) {                                       \
            rookLog->log(3, "[%s %s:%s:%d] %s", ZX_COMPILE_TIME,                 \
                         RookLog::subFile(__FILE__).c_str(), __func__, __LINE__, \
                         engine::format(__VA_ARGS__).c_str());                   \
        }                                                                        \
    } while (0)
