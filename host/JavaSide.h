#pragma once

#include <string>

namespace host {

// The desktop program's stand-in for the phone's Java host: what the Java side hands the
// library before the surface exists (device id, app identity, network type, SD path, the
// asset folder listing), and the two Java methods the library calls: "displayVibrate"
// (a log line here) and "exitGame" (ends the program).
class JavaSide {
public:
    // Registers the two methods with the engine's JNI helper and hands everything over.
    // `assetRoot` is the asset folder whose sub-folders are listed.
    static void start(const std::string& assetRoot, const std::string& version);

    // A stable id for this machine (from /etc/machine-id), or the library's default.
    static std::string deviceId();
    // Hands over one comma-separated file list per folder below `assetRoot` (nested
    // folders as "test/spine"), then signals the end of the listing. Returns the number of
    // folders listed.
    static int listResources(const std::string& assetRoot);
};

}  // namespace host
