#include "Classes/SpriteUnit/MovementAIPool.h"

#include <algorithm>

#include "Classes/SpriteUnit/MovementAIBase.h"
#include "engine/director/Director.h"

namespace {
// Path files a battle's waves use (two to four in a gate), with room made for them when
// the pool is.
constexpr std::size_t kKindsKept = 16;
}  // namespace

MovementAIPool::MovementAIPool() {
    m_kinds.reserve(kKindsKept);
}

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
        const bool backThisFrame = it->since != kMadeAhead && it->since >= now;
        if (backThisFrame || path->getParent() || path->retainCount() != 1) continue;
        idle.erase(it);
        // The file's description is cached, so applying it again cannot fail; a path
        // that did would be dropped rather than handed out half set.
        if (path->restart()) return path;
        break;
    }
    Kind& kind = kindOf(file);
    const std::size_t ahead = kind.made / 2;
    MovementAIBase* path = make(kind);
    if (path) reserve(file, kind.idle.size() + ahead);
    return path;
}

MovementAIBase* MovementAIPool::make(Kind& kind) {
    // Not autoreleased: one made ahead is free for use before the frame ends.
    auto* path = new MovementAIBase();
    if (!path->init(kind.file.c_str())) {
        delete path;
        return nullptr;
    }
    m_all.push_back(path);  // keeps the reference `new` gave
    // Giving one back never grows the idle list.
    if (kind.idle.capacity() < ++kind.made) kind.idle.reserve(2 * kind.made);
    return path;
}

void MovementAIPool::reserve(const std::string& file, std::size_t count) {
    Kind& kind = kindOf(file);
    while (kind.idle.size() < count) {
        MovementAIBase* path = make(kind);
        if (!path) return;
        kind.idle.push_back({path, kMadeAhead});
    }
}

void MovementAIPool::giveBack(MovementAIBase* path) {
    // Only its own: a path it does not hold could die while it waits.
    if (!path || std::find(m_all.begin(), m_all.end(), path) == m_all.end()) return;
    // Its particle goes at once, as a deleted path's would (it counts as live until then);
    // from inside its own update only at its next use.
    if (!path->isUpdating()) path->restart();
    kindOf(path->file()).idle.push_back({path, engine::Director::shared().getTotalFrames()});
}
