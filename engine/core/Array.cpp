/*
 * Keeps a vector of raw pointers in which every entry owns one reference: the inserting methods
 * retain, and removal gives that reference back. Single removals all end in removeObjectAtIndex(),
 * while the destructor goes through removeAllObjects(). Null objects are turned away on insertion,
 * so no entry is ever null.
 */
#include "engine/core/Array.h"

#include <algorithm>

namespace engine {

Array* Array::create() {
    auto* a = new Array();
    a->autorelease();
    return a;
}

Array* Array::createWithCapacity(std::size_t capacity) {
    Array* a = create();
    a->m_items.reserve(capacity);
    return a;
}

Array::~Array() {
    removeAllObjects();
}

bool Array::containsObject(const Ref* object) const {
    return indexOfObject(object) != npos;
}

std::size_t Array::indexOfObject(const Ref* object) const {
    auto it = std::find(m_items.begin(), m_items.end(), object);
    return it == m_items.end() ? npos : static_cast<std::size_t>(it - m_items.begin());
}

void Array::addObject(Ref* object) {
    if (!object) return;
    object->retain();
    m_items.push_back(object);
}

void Array::insertObject(Ref* object, std::size_t index) {
    if (!object) return;
    object->retain();
    // An index past the end appends: with 3 items, index 9 becomes 3.
    index = std::min(index, m_items.size());
    m_items.insert(m_items.begin() + static_cast<std::ptrdiff_t>(index), object);
}

void Array::removeObject(Ref* object) {
    std::size_t i = indexOfObject(object);
    if (i != npos) removeObjectAtIndex(i);
}

void Array::removeObjectAtIndex(std::size_t index) {
    if (index >= m_items.size()) return;
    // The slot is erased before the release, because the release may run a destructor that uses
    // this array again.
    Ref* r = m_items[index];
    m_items.erase(m_items.begin() + static_cast<std::ptrdiff_t>(index));
    r->release();
}

void Array::removeLastObject() {
    if (!m_items.empty()) removeObjectAtIndex(m_items.size() - 1);
}

void Array::removeAllObjects() {
    std::vector<Ref*> old;
    old.swap(m_items);
    for (Ref* r : old) r->release();
    // The room goes back for the next objects, unless the releases filled the array anew.
    old.clear();
    if (m_items.empty()) m_items.swap(old);
}

}  // namespace engine
