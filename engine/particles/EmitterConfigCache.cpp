/*
 * Turns an emitter file into a parsed description once and hands the same object to later callers.
 * A lookup by full path comes first; on a miss the bytes are read, parsed and stored under that
 * path.
 */
#include "engine/particles/EmitterConfigCache.h"

#include "engine/core/Log.h"
#include "engine/formats/PropertyList.h"
#include "engine/platform/FileUtils.h"

namespace engine {

EmitterConfigCache& EmitterConfigCache::shared() {
    static EmitterConfigCache* cache = new EmitterConfigCache();
    return *cache;
}

std::shared_ptr<const EmitterConfig> EmitterConfigCache::load(const std::string& file) {
    FileUtils& files = FileUtils::shared();
    // A known file costs no copy of its path: emitters are made on every volley.
    auto it = m_configs.find(files.cachedFullPath(file));
    if (it != m_configs.end()) return it->second;
    const std::string path = files.fullPathForFilename(file);

    auto data = files.getFileData(path);
    if (!data) {
        log("particles \"%s\": the file cannot be read", file.c_str());
        // Returning before the emplace leaves nothing stored, so the next call tries the read
        // again.
        return nullptr;
    }
    PlistValue root;
    std::string error;
    std::shared_ptr<EmitterConfig> config;
    if (!PropertyList::parse(*data, root, error)) {
        log("particles \"%s\": malformed: %s", file.c_str(), error.c_str());
        config = std::make_shared<EmitterConfig>(EmitterConfig::empty(file));
    } else {
        const std::size_t slash = path.rfind('/');
        // The slash stays in: "fx/a.plist" gives "fx/", and a path without a slash gives "".
        const std::string dir = slash == std::string::npos ? "" : path.substr(0, slash + 1);
        config = std::make_shared<EmitterConfig>(EmitterConfig::fromPlist(root, dir, file));
    }
    m_configs.emplace(path, config);
    return config;
}

}  // namespace engine
