#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/core/Color.h"
#include "engine/particles/Particle.h"

namespace engine {

// The living particles of one emitter, stored as a structure of arrays: each field in
// its own packed array, index for index, all of the pool's size. The per-frame loops
// then read only the fields they need, in memory order, and the plain ones vectorise.
// Removing a particle moves the last one into its slot, so the arrays stay packed.
//
// The arrays are open for the emitter's loops and for hooks that work on the whole pool
// at once; only add, remove, reserve and clear change their sizes.
struct ParticlePool {
    // The colour of a particle; only drawing reads it.
    struct Look {
        Color4F color;
        Color4F deltaColor;
        float birthLife = 0;
    };
    struct Tag {
        std::uint32_t id = 0;
        bool fresh = false;
    };

    std::vector<Point> offsets;
    std::vector<Point> anchors;
    std::vector<float> sizes;
    std::vector<float> deltaSizes;
    std::vector<float> rotations;
    std::vector<float> deltaRotations;
    std::vector<float> timesToLive;
    std::vector<Point> velocities;
    std::vector<ParticleMotion> motions;
    std::vector<Tag> tags;
    std::vector<Look> looks;

    std::size_t size() const { return timesToLive.size(); }
    std::size_t capacity() const { return timesToLive.capacity(); }
    bool empty() const { return timesToLive.empty(); }
    void reserve(std::size_t n) {
        each([n](auto& array) { array.reserve(n); });
    }
    void clear() {
        each([](auto& array) { array.clear(); });
    }
    // A new particle at the end, every field zero; returns its slot.
    std::size_t add() {
        each([](auto& array) { array.emplace_back(); });
        return size() - 1;
    }
    void remove(std::size_t i) {
        const std::size_t last = size() - 1;
        each([i, last](auto& array) {
            if (i != last) array[i] = array[last];
            array.pop_back();
        });
    }
    Particle at(std::size_t i) {
        ParticleMotion& m = motions[i];
        return Particle{offsets[i],
                        anchors[i],
                        sizes[i],
                        deltaSizes[i],
                        rotations[i],
                        deltaRotations[i],
                        timesToLive[i],
                        velocities[i],
                        tags[i].id,
                        tags[i].fresh,
                        m.gravity,
                        m.radial,
                        i};
    }

private:
    template <class F>
    void each(F f) {
        f(offsets);
        f(anchors);
        f(sizes);
        f(deltaSizes);
        f(rotations);
        f(deltaRotations);
        f(timesToLive);
        f(velocities);
        f(motions);
        f(tags);
        f(looks);
    }
};

// The living particles of an emitter in pool order, as handles.
class ParticleRange {
public:
    class Iterator {
    public:
        Iterator(ParticlePool* pool, std::size_t i) : m_pool(pool), m_i(i) {}
        Particle operator*() const { return m_pool->at(m_i); }
        Iterator& operator++() {
            ++m_i;
            return *this;
        }
        bool operator==(const Iterator& o) const { return m_i == o.m_i; }

    private:
        ParticlePool* m_pool;
        std::size_t m_i;
    };

    explicit ParticleRange(ParticlePool& pool) : m_pool(&pool) {}
    std::size_t size() const { return m_pool->size(); }
    bool empty() const { return m_pool->empty(); }
    Particle operator[](std::size_t i) const { return m_pool->at(i); }
    Iterator begin() const { return {m_pool, 0}; }
    Iterator end() const { return {m_pool, m_pool->size()}; }

private:
    ParticlePool* m_pool;
};

}  // namespace engine
