#include "Classes/SpriteUnit/MovementAIPool.h"

#include <algorithm>

#include "Classes/SpriteUnit/MovementAIBase.h"
#include "engine/director/Director.h"

MovementAIPool::~MovementAIPool() {
    for (MovementAIBase* path : m_all) path->release();
}

MovementAIPool::Kind& MovementAIPool::kindOf(const std::string& file) {
    for (Kind& kind : m_kinds) {
        if (kind.file == file) return kind;
    }
    m_kinds.push_back({file, {}});
    return m_kinds.back();
}

MovementAIBase* MovementAIPool::obtain(const std::string& file) {
    std::vector<Idle>& idle = kindOf(file).idle;
    const std::uint64_t now = engine::Director::shared().getTotalFrames();
    for (auto it = idle.begin(); it != idle.end(); ++it) {
        MovementAIBase* path = it->path;
        if (it->since >= now || path->getParent() || path->retainCount() != 1) continue;
        idle.erase(it);
        // The file's description is cached, so applying it again cannot fail; a path
        // that did would be dropped rather than handed out half set.
        if (path->restart()) return path;
        break;
    }
    MovementAIBase* path = MovementAIBase::create(file.c_str());
    if (!path) return nullptr;
    path->retain();
    m_all.push_back(path);
    return path;
}

void MovementAIPool::giveBack(MovementAIBase* path) {
    // Only its own: a path it does not hold could die while it waits.
    if (!path || std::find(m_all.begin(), m_all.end(), path) == m_all.end()) return;
    // Its particle goes at once, as a deleted path's would (it counts as live until then);
    // from inside its own update only at its next use.
    if (!path->isUpdating()) path->restart();
    kindOf(path->file()).idle.push_back({path, engine::Director::shared().getTotalFrames()});
}
