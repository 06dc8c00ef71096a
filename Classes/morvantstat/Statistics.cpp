#include "Classes/morvantstat/Statistics.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <string_view>

#include "engine/core/Format.h"
#include "engine/core/Log.h"
#include "engine/platform/FileUtils.h"

std::string Statistics::s_appId;
std::string Statistics::s_channel;
std::string Statistics::s_version;

namespace {
constexpr int kBatchLines = 5;
constexpr const char* kRecordFile = "events.txt";
std::string g_recordPath;
std::string g_pending;
int g_pendingLines = 0;
// The file a flush writes to, worked out into storage kept between flushes.
std::string g_flushPath;

// Gate 3 becomes "关卡3".
std::string levelName(int gate) {
    return engine::format("关卡%d", gate);
}

// Room the pending lines keep between flushes (a batch of ordinary lines fits), and room
// for the file's path.
constexpr std::size_t kPendingRoom = 2048;
constexpr std::size_t kPathRoom = 1024;

void recordPathInto(std::string& path) {
    if (!g_recordPath.empty()) {
        path.assign(g_recordPath);
        return;
    }
    engine::FileUtils::shared().getWritablePath(path);
    path.append(kRecordFile);
}

bool writeAll(int fd, const char* data, std::size_t size) {
    while (size > 0) {
        const ssize_t written = ::write(fd, data, size);
        if (written < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        data += written;
        size -= static_cast<std::size_t>(written);
    }
    return true;
}

// Appends `field` up to a NUL, with its tabs and line breaks made spaces: they would break
// the one-line-per-event layout.
void appendField(std::string& out, std::string_view field) {
    for (char c : field) {
        if (c == '\0') break;
        out.push_back(c == '\t' || c == '\n' || c == '\r' ? ' ' : c);
    }
    out.push_back('\t');
}
}  // namespace

void Statistics::setRecordPath(const std::string& path) {
    g_recordPath = path;
}

std::string Statistics::getRecordPath() {
    std::string path;
    recordPathInto(path);
    return path;
}

void Statistics::setAppIdentity(const std::string& appId, const std::string& channel,
                                const std::string& version) {
    s_appId = appId;
    s_channel = channel;
    s_version = version;
}

void Statistics::init() {}
void Statistics::appDidEnterBackground() {
    flush();
}
void Statistics::appWillEnterForeground() {}
void Statistics::beforeEnd() {
    flush();
}

void Statistics::onEvent(const char* name) {
    // Building a std::string from a null pointer is undefined, so null becomes an empty field here
    // and in the item events.
    record("event", name ? name : "", "", "", 0, "");
}
void Statistics::onBegan(int gate) {
    record("begin", "", levelName(gate), "", 0, "");
}
void Statistics::onComplete(int gate) {
    record("complete", "", levelName(gate), "", 0, "");
}
void Statistics::onFaild(int gate, const char*) {
    // The failure reason is never sent.
    record("fail", "", levelName(gate), "", 0, "");
}

void Statistics::onUseItem(const char* item, int count, const char* type, const char* reason) {
    record("use", type ? type : "", "", item ? item : "", count, reason ? reason : "");
}

void Statistics::onReward(const char* item, int count, const char* type, const char* reason) {
    record("reward", type ? type : "", "", item ? item : "", count, reason ? reason : "");
}

void Statistics::record(const char* kind, std::string_view name, std::string_view level,
                        std::string_view item, int count, std::string_view reason) {
    char when[32] = "";
    std::time_t now = std::time(nullptr);
    std::tm local{};
    if (localtime_r(&now, &local)) std::strftime(when, sizeof when, "%Y-%m-%d %H:%M:%S", &local);
    char number[16];
    std::snprintf(number, sizeof number, "%d", count);
    // Written in place into storage kept between flushes: a shield or a bomb spent in the
    // middle of a fight records an event.
    if (g_pending.capacity() < kPendingRoom) {
        g_pending.reserve(kPendingRoom);
        g_flushPath.reserve(kPathRoom);
    }
    g_pending.append(when).append("\t").append(kind).append("\t");
    appendField(g_pending, name);
    appendField(g_pending, level);
    appendField(g_pending, item);
    g_pending.append(number).append("\t");
    appendField(g_pending, reason);
    g_pending.back() = '\n';
    if (++g_pendingLines >= kBatchLines) flush();
}

void Statistics::flush() {
    if (g_pending.empty()) return;
    // A batch may be written in the middle of a fight (a shield spent): the path goes into
    // kept storage and the lines straight to the file, with no stream buffer to allocate
    // and nothing left in the program's memory if the game is then killed.
    recordPathInto(g_flushPath);
    const int fd = ::open(g_flushPath.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0666);
    const bool written = fd >= 0 && writeAll(fd, g_pending.data(), g_pending.size());
    const int error = errno;
    if (fd >= 0) ::close(fd);
    if (!written) {
        engine::log("Statistics: %d events not written to %s: %s", g_pendingLines,
                    g_flushPath.c_str(), std::strerror(error));
    }
    g_pending.clear();
    g_pendingLines = 0;
}
