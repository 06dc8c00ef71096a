#pragma once

#include <map>
#include <string>
#include <vector>

#include "engine/core/Ref.h"

namespace engine {

// A dictionary from text keys to engine objects, retaining its values. Keys are kept in
// ascending byte order, so iteration is deterministic.
class Dictionary : public Ref {
public:
    // Autoreleased, empty.
    static Dictionary* create();
    // A shallow copy: the same values, retained again.
    static Dictionary* createWithDictionary(const Dictionary* other);

    ~Dictionary() override;

    std::size_t count() const { return m_items.size(); }
    // Borrowed, or null when absent.
    Ref* objectForKey(const std::string& key) const;
    // Replaces any previous value (released).
    void setObject(Ref* object, const std::string& key);
    void removeObjectForKey(const std::string& key);
    void removeAllObjects();
    std::vector<std::string> allKeys() const;

    // Conveniences for dictionaries of engine strings (property lists, scripts).
    // The value is stored as an engine String.
    void setString(const std::string& value, const std::string& key);
    // The text of a String value, or `fallback` when the key is absent or not a String.
    std::string valueForKey(const std::string& key, const std::string& fallback = "") const;
    float floatForKey(const std::string& key, float fallback = 0) const;
    int intForKey(const std::string& key, int fallback = 0) const;
    // A nested dictionary, or null.
    Dictionary* dictionaryForKey(const std::string& key) const;

    auto begin() const { return m_items.begin(); }
    auto end() const { return m_items.end(); }

private:
    Dictionary() = default;
    std::map<std::string, Ref*> m_items;
};

}  // namespace engine
