/*
 * Recycles one-shot emitters by file name. `obtain` hands out a waiting emitter or makes one; when
 * it finishes, `onFinish` stamps the frame number and returns it to the idle list of its kind
 * through `giveBack`. The pool holds a reference to each emitter, so a finished one survives
 * leaving its parent.
 */
#include "Classes/GamePlay/HitEffectPool.h"

#include <cstdint>

#include "engine/director/Director.h"
#include "engine/particles/ParticleEmitter.h"
#include "engine/particles/ParticleUpdate.h"

class HitEffectPool::PooledEmitter : public engine::ParticleEmitter {
public:
    PooledEmitter(HitEffectPool* pool, std::size_t kind) : m_pool(pool), m_kind(kind) {}
    void update(float dt) override { updateWith(dt, engine::NoParticleHook{}); }
    void forgetPool() { m_pool = nullptr; }
    std::size_t kind() const { return m_kind; }
    std::uint64_t finishedAt() const { return m_finishedAt; }

protected:
    void onFinish() override {
        m_finishedAt = engine::Director::shared().getTotalFrames();
        if (m_pool) m_pool->giveBack(this);
    }

private:
    HitEffectPool* m_pool;
    std::size_t m_kind;
    std::uint64_t m_finishedAt = 0;
};

HitEffectPool::~HitEffectPool() {
    // An emitter still playing can be held by its parent and outlive the pool. Cutting its link
    // before the release keeps its `onFinish` from calling into a destroyed pool.
    for (PooledEmitter* e : m_all) {
        e->forgetPool();
        e->release();
    }
}

std::size_t HitEffectPool::kindOf(const std::string& name) {
    std::size_t kind = 0;
    while (kind < m_kinds.size() && m_kinds[kind].name != name) ++kind;
    // The push may move the whole list, so kinds are passed about as indices and a reference into
    // m_kinds is taken after this call.
    if (kind == m_kinds.size()) m_kinds.push_back({name, {}, 0});
    return kind;
}

HitEffectPool::PooledEmitter* HitEffectPool::make(std::size_t kind) {
    Kind& k = m_kinds[kind];
    auto* e = new PooledEmitter(this, kind);
    if (!e->initWithFile(k.name + ".plist")) {
        delete e;
        return nullptr;
    }
    e->setAutoRemoveOnFinish(true);
    m_all.push_back(e);  // keeps the reference `new` gave
    // Giving one back never grows the idle list.
    if (k.idle.capacity() < ++k.made) k.idle.reserve(2 * k.made);
    return e;
}

engine::ParticleEmitter* HitEffectPool::obtain(const std::string& name) {
    const std::size_t kind = kindOf(name);
    // One that finished in this very frame waits for the next: its scheduler entry is
    // still being taken down.
    std::vector<PooledEmitter*>& idle = m_kinds[kind].idle;
    const std::uint64_t now = engine::Director::shared().getTotalFrames();
    if (!idle.empty() && idle.front()->finishedAt() < now) {
        PooledEmitter* e = idle.front();
        idle.erase(idle.begin());
        e->resetSystem();
        return e;
    }
    // Taken before `make` raises the count. With 8 made and none idle, one goes to the caller and
    // 4 more wait in the idle list, 13 in total.
    const std::size_t ahead = m_kinds[kind].made / 2;
    PooledEmitter* e = make(kind);
    if (e) reserve(name, ahead);
    return e;
}

void HitEffectPool::reserve(const std::string& name, std::size_t count) {
    const std::size_t kind = kindOf(name);
    while (m_kinds[kind].idle.size() < count) {
        PooledEmitter* e = make(kind);
        if (!e) return;
        m_kinds[kind].idle.push_back(e);
    }
}

void HitEffectPool::giveBack(PooledEmitter* emitter) {
    m_kinds[emitter->kind()].idle.push_back(emitter);
}
