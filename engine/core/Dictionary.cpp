/*
 * Implements a string-keyed map that holds one reference per value. Storing goes through
 * setObject, and the typed getters go through objectForKey followed by a dynamic_cast. Because
 * casting null gives null, an absent key and a value of another type end in the same fallback.
 */
#include "engine/core/Dictionary.h"

#include "engine/core/String.h"

namespace engine {

Dictionary* Dictionary::create() {
    auto* d = new Dictionary();
    d->autorelease();
    return d;
}

// A null source gives an empty dictionary.
Dictionary* Dictionary::createWithDictionary(const Dictionary* other) {
    Dictionary* d = create();
    if (other) {
        for (const auto& [key, value] : other->m_items) d->setObject(value, key);
    }
    return d;
}

Dictionary::~Dictionary() {
    removeAllObjects();
}

Ref* Dictionary::objectForKey(const std::string& key) const {
    auto it = m_items.find(key);
    return it == m_items.end() ? nullptr : it->second;
}

// Setting null removes the key, so stored values are never null.
void Dictionary::setObject(Ref* object, const std::string& key) {
    if (!object) {
        removeObjectForKey(key);
        return;
    }
    // Retained before the old value is released, so storing the same object again is safe: a count
    // of 1 goes to 2 and back to 1 instead of reaching 0.
    object->retain();
    auto [it, inserted] = m_items.emplace(key, object);
    // emplace leaves an existing entry untouched, so the swap is done by hand, and the old value
    // is released only once the map holds the new one.
    if (!inserted) {
        Ref* old = it->second;
        it->second = object;
        old->release();
    }
}

void Dictionary::removeObjectForKey(const std::string& key) {
    auto it = m_items.find(key);
    if (it == m_items.end()) return;
    Ref* old = it->second;
    // Erased before the release, since a destructor run by it may use this dictionary.
    m_items.erase(it);
    old->release();
}

void Dictionary::removeAllObjects() {
    std::map<std::string, Ref*> old;
    old.swap(m_items);
    for (auto& [key, value] : old) value->release();
}

// Returns copies, so a caller can walk the keys while changing the dictionary.
std::vector<std::string> Dictionary::allKeys() const {
    std::vector<std::string> keys;
    keys.reserve(m_items.size());
    for (const auto& kv : m_items) keys.push_back(kv.first);
    return keys;
}

void Dictionary::setString(const std::string& value, const std::string& key) {
    // The new String's first reference belongs to the autorelease pool; the retain in setObject
    // keeps it alive after the drain.
    setObject(String::create(value), key);
}

std::string Dictionary::valueForKey(const std::string& key, const std::string& fallback) const {
    auto* s = dynamic_cast<String*>(objectForKey(key));
    return s ? s->getString() : fallback;
}

// The fallback covers only a missing or non-String value. A String without a leading number, such
// as "abc", gives 0, and intForKey behaves alike.
float Dictionary::floatForKey(const std::string& key, float fallback) const {
    auto* s = dynamic_cast<String*>(objectForKey(key));
    return s ? s->floatValue() : fallback;
}

int Dictionary::intForKey(const std::string& key, int fallback) const {
    auto* s = dynamic_cast<String*>(objectForKey(key));
    return s ? s->intValue() : fallback;
}

Dictionary* Dictionary::dictionaryForKey(const std::string& key) const {
    return dynamic_cast<Dictionary*>(objectForKey(key));
}

}  // namespace engine
