#pragma once

#include <vector>

#include "engine/core/Ref.h"

namespace engine {

// An ordered array of engine objects. It retains what it holds and releases it when
// removed or when the array dies.
class Array : public Ref {
public:
    // Autoreleased, empty.
    static Array* create();
    static Array* createWithCapacity(std::size_t capacity);

    ~Array() override;

    std::size_t count() const { return m_items.size(); }
    // Objects it can hold before its storage grows; reserve makes room for `count`.
    std::size_t capacity() const { return m_items.capacity(); }
    void reserve(std::size_t count) { m_items.reserve(count); }
    bool empty() const { return m_items.empty(); }
    // Borrowed; valid while the array holds the object. Null when `index` is out of range.
    Ref* objectAtIndex(std::size_t index) const {
        return index < m_items.size() ? m_items[index] : nullptr;
    }
    Ref* lastObject() const { return m_items.empty() ? nullptr : m_items.back(); }
    bool containsObject(const Ref* object) const;
    // Index of the first occurrence, or npos.
    std::size_t indexOfObject(const Ref* object) const;
    static constexpr std::size_t npos = static_cast<std::size_t>(-1);

    void addObject(Ref* object);
    void insertObject(Ref* object, std::size_t index);
    // Removes the first occurrence; no-op when absent.
    void removeObject(Ref* object);
    void removeObjectAtIndex(std::size_t index);
    void removeLastObject();
    // Releases every object, first to last, with the array already empty; keeps the room.
    void removeAllObjects();

    // Iteration over a snapshot is the caller's business: the array itself must not be
    // changed while these iterators are in use.
    auto begin() const { return m_items.begin(); }
    auto end() const { return m_items.end(); }

    template <class T>
    T* at(std::size_t index) const {
        return static_cast<T*>(objectAtIndex(index));
    }

private:
    Array() = default;
    std::vector<Ref*> m_items;
};

}  // namespace engine
