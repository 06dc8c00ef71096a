/*
 * Collects game events as lines of text and appends them to a local file in batches. Each public
 * event method fills the fields it has and passes them to record, which stamps the time and adds
 * one line to g_pending. flush writes that buffer when a batch is full, when the application goes
 * to the background and in beforeEnd. The identity strings are only stored here and do not appear
 * in the lines.
 */
#include "Classes/morvantstat/Statistics.h"

#include <cstdio>
#include <ctime>

#include "engine/core/Format.h"
#include "engine/platform/FileUtils.h"

std::string Statistics::s_appId;
std::string Statistics::s_channel;
std::string Statistics::s_version;

namespace {
// Up to four events wait in memory; the fifth triggers the write.
constexpr int kBatchLines = 5;
std::string g_recordPath;
std::string g_pending;
int g_pendingLines = 0;

// Gate 3 becomes "关卡3".
std::string levelName(int gate) {
    return engine::format("关卡%d", gate);
}

// Tabs and line breaks inside a field would break the one-line-per-event layout.
std::string clean(const std::string& s) {
    // Replaces one byte by one byte. All three characters are ASCII, so multi-byte UTF-8 text such
    // as the level names stays intact.
    std::string out = s;
    for (char& c : out) {
        if (c == '\t' || c == '\n' || c == '\r') c = ' ';
    }
    return out;
}
}  // namespace

void Statistics::setRecordPath(const std::string& path) {
    g_recordPath = path;
}

std::string Statistics::getRecordPath() {
    return g_recordPath.empty() ? engine::FileUtils::shared().getWritablePath() + "events.txt"
                                : g_recordPath;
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

void Statistics::record(const char* kind, const std::string& name, const std::string& level,
                        const std::string& item, int count, const std::string& reason) {
    // Stays empty if the local time cannot be had; the line is still written, with an empty first
    // field.
    char when[32] = "";
    std::time_t now = std::time(nullptr);
    std::tm local{};
    if (localtime_r(&now, &local)) std::strftime(when, sizeof when, "%Y-%m-%d %H:%M:%S", &local);
    // Seven fields in fixed order, unused ones left empty, so a reader can rely on the column
    // positions.
    g_pending +=
        engine::format("%s\t%s\t%s\t%s\t%s\t%d\t%s\n", when, kind, clean(name).c_str(),
                       clean(level).c_str(), clean(item).c_str(), count, clean(reason).c_str());
    if (++g_pendingLines >= kBatchLines) flush();
}

void Statistics::flush() {
    if (g_pending.empty()) return;
    if (FILE* f = std::fopen(getRecordPath().c_str(), "a")) {
        std::fwrite(g_pending.data(), 1, g_pending.size(), f);
        std::fclose(f);
    }
    // Cleared whether or not the file could be opened: lines that cannot be written are dropped,
    // and the buffer does not keep growing.
    g_pending.clear();
    g_pendingLines = 0;
}
