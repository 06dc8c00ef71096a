#pragma once

#include <string>
#include <string_view>

// The game's usage events. The analytics component is outside the game, so every event
// is recorded locally: one tab-separated line per event (time, kind, name, level, item,
// count, reason) in "events.txt" in the writable directory, appended in batches of five
// lines, and flushed when the app goes to the background or ends.
class Statistics {
public:
    static void init();
    static void appDidEnterBackground();
    static void appWillEnterForeground();
    static void beforeEnd();

    static void onEvent(const char* name);
    static void onBegan(int gate);
    static void onComplete(int gate);
    static void onFaild(int gate, const char* reason);
    static void onUseItem(const char* item, int count, const char* type, const char* reason);
    static void onReward(const char* item, int count, const char* type, const char* reason);

    // App identity handed over by the host (kept with the events).
    static void setAppIdentity(const std::string& appId, const std::string& channel,
                               const std::string& version);
    static const std::string& getAppId() { return s_appId; }
    static const std::string& getChannel() { return s_channel; }
    static const std::string& getVersion() { return s_version; }

    // Writes pending lines now.
    static void flush();
    // Where events go (tests point it elsewhere). Defaults to the writable directory.
    static void setRecordPath(const std::string& path);
    static std::string getRecordPath();

private:
    static void record(const char* kind, std::string_view name, std::string_view level,
                       std::string_view item, int count, std::string_view reason);
    static std::string s_appId;
    static std::string s_channel;
    static std::string s_version;
};
