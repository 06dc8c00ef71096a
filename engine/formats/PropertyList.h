#pragma once

#include <string>
#include <vector>

namespace engine {

class Dictionary;

// One value of an XML property list, as read from the file, keeping the element type so
// that readers can tell a number from a string.
struct PlistValue {
    struct Entry;
    enum class Type { String, Real, Integer, Bool, Dict, Array, Data, Date, Unknown };

    Type type = Type::String;
    // Scalars: the element's text. Numbers are trimmed ("" reads as "0"); booleans are
    // "1" or "0"; Unknown holds the element name.
    std::string text;
    // Dict entries in file order; a key written twice keeps its last value.
    std::vector<Entry> entries;
    std::vector<PlistValue> items;  // Array

    bool isNumber() const { return type == Type::Real || type == Type::Integer; }
    // Borrowed entry of a Dict, or null. Valid while this value lives unchanged.
    const PlistValue* find(const std::string& key) const;
};

// One dict entry; unpacks as `auto& [key, value]`.
struct PlistValue::Entry {
    std::string first;
    PlistValue second;
};

// Reader for XML property lists (`plist` root holding one value). Binary property lists
// and any other container are rejected.
class PropertyList {
public:
    // Parses `text`. On failure returns false and sets `error` to a reason that names
    // what is wrong (not XML, no top-level value, broken key/value alternation, ...).
    static bool parse(const std::string& text, PlistValue& out, std::string& error);

    // An engine dictionary of engine Strings (nested dictionaries and arrays where the
    // list nests), autoreleased. `value` must be a Dict; anything else gives an empty
    // dictionary.
    static Dictionary* toDictionary(const PlistValue& value);
    // The reverse: every String becomes a String value (numbers are not told apart),
    // nested Dictionary and Array values become Dict and Array. Other objects are
    // skipped.
    static PlistValue fromDictionary(const Dictionary& dict);

    // Reads and parses a file along the search paths and returns it as an autoreleased
    // dictionary, or null (logged) when it cannot be read or is malformed.
    static Dictionary* dictionaryFromFile(const std::string& file);
};

}  // namespace engine
