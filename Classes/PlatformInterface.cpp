#include "Classes/PlatformInterface.h"

#include "Classes/morvantstat/Statistics.h"
#include "engine/core/Log.h"
#include "engine/platform/JniHelper.h"

namespace {
constexpr const char* kDefaultDeviceId = "000000000000001";
constexpr const char* kDefaultAppId = "00000000000000000";
constexpr const char* kDefaultChannel = "000";

// Building a std::string from a null pointer is undefined behaviour, so setters convert through
// here first.
std::string orEmpty(const char* s) {
    return s ? s : "";
}
}  // namespace

std::string PlatformInterface::s_deviceId = kDefaultDeviceId;
std::string PlatformInterface::s_appId = kDefaultAppId;
std::string PlatformInterface::s_channel = kDefaultChannel;
std::string PlatformInterface::s_sdPath;

// Returns a copy, which a later setDeviceId leaves unchanged.
std::string PlatformInterface::getDeviceId() {
    return s_deviceId;
}

void PlatformInterface::setDeviceId(const char* id) {
    s_deviceId = orEmpty(id);
}

std::string PlatformInterface::getAppId() {
    return s_appId;
}

std::string PlatformInterface::getChannel() {
    return s_channel;
}

std::string PlatformInterface::getSDPath() {
    return s_sdPath;
}

void PlatformInterface::setSDPath(const char* path) {
    s_sdPath = orEmpty(path);
}

void PlatformInterface::setAppIdentity(const char* appId, const char* channel,
                                       const char* version) {
    s_appId = orEmpty(appId);
    s_channel = orEmpty(channel);
    Statistics::setAppIdentity(s_appId, s_channel, orEmpty(version));
    engine::log("strVersion = %s", orEmpty(version).c_str());
}

namespace {
// Every hit on the plane or a boss shakes the phone: the call's names and argument list
// are made when the program starts, not at the first hit of a fight (main thread only,
// like every call here).
const std::string kVibrateClass = PlatformInterface::kEngineActivityClass;
const std::string kVibrateMethod = "displayVibrate";
const std::string kVibrateSignature = "(I)V";
std::vector<engine::JniArg> g_vibrateArgs(1);
}  // namespace

void PlatformInterface::displayVibrate(int value) {
    g_vibrateArgs[0] = value;
    engine::JniHelper::callStaticVoidMethod(kVibrateClass, kVibrateMethod, kVibrateSignature,
                                            g_vibrateArgs);
}

void PlatformInterface::reset() {
    s_deviceId = kDefaultDeviceId;
    s_appId = kDefaultAppId;
    s_channel = kDefaultChannel;
    s_sdPath.clear();
}
