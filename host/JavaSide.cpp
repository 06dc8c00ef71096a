/*
 * Does the start-up work of the platform side. start() first registers the handlers for calls the
 * game makes through JniHelper, then sets the device id, writable path, app identity and network
 * type, and last hands the asset folder lists to ResourceLoadingLayer.
 */
#include "host/JavaSide.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <vector>

#include "Classes/CustomUI/ResourceLoadingLayer.h"
#include "Classes/PlatformInterface.h"
#include "Classes/morvantstat/MorvantStats.h"
#include "engine/core/Log.h"
#include "engine/director/Director.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/JniHelper.h"

namespace host {

namespace fs = std::filesystem;

namespace {
// A desktop has no mobile network operator.
constexpr int kNoOperator = 0;
constexpr std::size_t kDeviceIdLength = 15;
}  // namespace

std::string JavaSide::deviceId() {
    std::ifstream in("/etc/machine-id");
    std::string id;
    // Takes the first 15 characters of the file's first word. A missing, empty or shorter id falls
    // through to the one PlatformInterface already has.
    if (in >> id && id.size() >= kDeviceIdLength) return id.substr(0, kDeviceIdLength);
    return PlatformInterface::getDeviceId();
}

// Returns the number of folders found below the root; the root itself is not among them. After a
// listing error, the folders found so far are still passed on.
int JavaSide::listResources(const std::string& assetRoot) {
    std::vector<std::string> folders;
    std::error_code ec;
    const fs::path root(assetRoot);
    for (fs::recursive_directory_iterator
             it(root, fs::directory_options::skip_permission_denied, ec),
         end;
         !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        if (!name.empty() && name[0] == '.') {
            // Skipping the entry alone would not keep the iterator from descending into a hidden
            // folder.
            if (it->is_directory(ec)) it.disable_recursion_pending();
            continue;
        }
        if (it->is_directory(ec)) folders.push_back(it->path().lexically_relative(root).string());
    }
    if (ec) {
        engine::log("zephyrix: cannot list the assets in %s: %s", assetRoot.c_str(),
                    ec.message().c_str());
    }
    // Directory iteration has no defined order; sorting makes it the same on each run.
    std::sort(folders.begin(), folders.end());
    const engine::FileUtils& files = engine::FileUtils::shared();
    for (const std::string& folder : folders) {
        std::string list;
        // Names are joined as "a,b"; an empty folder is still reported, with an empty list.
        for (const std::string& file : files.listFolder(folder)) {
            if (!list.empty()) list += ',';
            list += file;
        }
        ResourceLoadingLayer::setResource(folder, list);
    }
    // Comes once after the last setResource, even when no folder was found.
    ResourceLoadingLayer::resForeachEnd();
    return static_cast<int>(folders.size());
}

void JavaSide::start(const std::string& assetRoot, const std::string& version) {
    engine::JniHelper::setHandler("displayVibrate", [](const std::vector<engine::JniArg>& args) {
        // No argument, or a first one that is not an int, is logged as 0.
        const int* value = args.empty() ? nullptr : std::get_if<int>(&args[0]);
        engine::log("displayVibrate %d", value ? *value : 0);
    });
    // The main loop stops once the director has ended, and the program exits with 0.
    engine::JniHelper::setHandler(
        "exitGame", [](const std::vector<engine::JniArg>&) { engine::Director::shared().end(); });
    PlatformInterface::setDeviceId(deviceId().c_str());
    PlatformInterface::setSDPath(engine::FileUtils::shared().getWritablePath().c_str());
    PlatformInterface::setAppIdentity("zephyrix", "desktop", version.c_str());
    MorvantStats::setNetType(kNoOperator);
    listResources(assetRoot);
}

}  // namespace host
