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
    // The value read as a number: a real, an integer, a boolean (1 or 0), or a string
    // holding a decimal number with blanks around it allowed, because some editors write
    // every value as a string. False (and `out` unchanged) for anything else, including
    // numbers that are not finite.
    bool toNumber(double& out) const;
    // Borrowed entry of a Dict, or null. Valid while this value lives unchanged.
    const PlistValue* find(const std::string& key) const;
};

// One dict entry; unpacks as `auto& [key, value]`.
struct PlistValue::Entry {
    std::string first;
    PlistValue second;
};

// Reader for XML property lists (`plist` root holding one value). Binary property lists
// and any other container are rejected. Whatever follows the closing </plist> (padding,
// NUL bytes, an editor's leftovers) is ignored.
class PropertyList {
public:
    // Parses `text`. On failure returns false and sets `error` to one line that says what
    // is wrong and where (not XML at line N, no top-level value, the key whose value is
    // missing, ...).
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
