/*
 * Lends out effect emitters and takes them back by itself. `obtain` looks up the file's queue and
 * restarts its front emitter or makes a new one; when the emitter finishes, `onFinish` stamps the
 * frame and `giveBack` puts it at the end of that queue.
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
    for (PooledEmitter* e : m_all) {
        // The scene may still hold and play an emitter after the pool is gone; without this its
        // `onFinish` would call into a destroyed pool.
        e->forgetPool();
        e->release();
    }
}

engine::ParticleEmitter* HitEffectPool::obtain(const std::string& name) {
    std::size_t kind = 0;
    while (kind < m_kinds.size() && m_kinds[kind].name != name) ++kind;
    if (kind == m_kinds.size()) m_kinds.push_back({name, {}});
    // One that finished in this very frame waits for the next: its scheduler entry is
    // still being taken down.
    std::vector<PooledEmitter*>& idle = m_kinds[kind].idle;
    const std::uint64_t now = engine::Director::shared().getTotalFrames();
    // Emitters queue in the order they finish, so the front has the oldest stamp: if it is not
    // from an earlier frame, none is.
    if (!idle.empty() && idle.front()->finishedAt() < now) {
        PooledEmitter* e = idle.front();
        idle.erase(idle.begin());
        e->resetSystem();
        return e;
    }
    auto* e = new PooledEmitter(this, kind);
    if (!e->initWithFile(name + ".plist")) {
        delete e;
        return nullptr;
    }
    e->setAutoRemoveOnFinish(true);
    m_all.push_back(e);  // keeps the reference `new` gave
    return e;
}

void HitEffectPool::giveBack(PooledEmitter* emitter) {
    m_kinds[emitter->kind()].idle.push_back(emitter);
}
