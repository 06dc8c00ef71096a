#pragma once

#include <string>

// The platform identity the Java host hands over (device id, app identity, SD card path)
// and the device services it offers. The host sets the strings from its own threads,
// normally before the engine starts; the game only reads them.
class PlatformInterface {
public:
    // The engine activity's Java class, which offers "displayVibrate".
    static constexpr const char* kEngineActivityClass = "org/zephyrix/host/EngineActivity";

    static std::string getDeviceId();
    static void setDeviceId(const char* id);
    static std::string getAppId();
    static std::string getChannel();
    static std::string getSDPath();
    static void setSDPath(const char* path);
    // App id and channel for this class, app id, channel and version for the usage
    // statistics; logs "strVersion = %s".
    static void setAppIdentity(const char* appId, const char* channel, const char* version);

    // Asks the host to vibrate; `value` is passed on unchanged.
    static void displayVibrate(int value);

    // Back to the identity of a fresh process (tests).
    static void reset();

private:
    static std::string s_deviceId;
    static std::string s_appId;
    static std::string s_channel;
    static std::string s_sdPath;
};
