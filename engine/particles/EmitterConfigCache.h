#pragma once

#include <map>
#include <memory>
#include <string>

#include "engine/particles/EmitterConfig.h"

namespace engine {

// Emitter descriptions by file, each read and decoded once: weapons create an emitter
// per volley, and re-reading the XML and an embedded picture every time would cost more
// than the volley itself. Main thread only.
class EmitterConfigCache {
public:
    static EmitterConfigCache& shared();

    // The description in `file` (looked up along the search paths; texture names are
    // relative to its folder). A malformed file gives (and caches) an invalid, empty
    // description; a file that cannot be read gives null and is not cached. Both are
    // logged. Shared: stays valid while anyone holds it, even after `purge`.
    std::shared_ptr<const EmitterConfig> load(const std::string& file);
    // Forgets every description (and so releases the textures only they held).
    void purge() { m_configs.clear(); }
    std::size_t count() const { return m_configs.size(); }

private:
    std::map<std::string, std::shared_ptr<const EmitterConfig>> m_configs;  // by full path
};

}  // namespace engine
