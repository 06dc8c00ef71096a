/*
 * Turns XML property list text into a tree of PlistValue and converts such trees to and from
 * engine dictionaries. Parsing checks the container, then readValue and readDict call each other
 * down the nesting, filling the caller's value in place and returning false with one error line at
 * the first fault. Source carries the original text along so that errors can name a line. Loading
 * a file chains these steps: bytes, parse, a check that the top is a dict, then conversion, where
 * scalars turn into engine Strings and lose their element type.
 */
#include "engine/formats/PropertyList.h"

#include <pugixml.hpp>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>

#include "engine/core/Array.h"
#include "engine/core/Dictionary.h"
#include "engine/core/Log.h"
#include "engine/core/String.h"
#include "engine/platform/FileUtils.h"

namespace engine {

namespace {

// Deeper nesting than this is refused rather than risking the stack on hostile files.
constexpr int kMaxDepth = 64;

// Strips blanks from both ends, keeping those inside. Text that is all blanks gives "": the first
// loop stops at the terminating NUL, so `e` starts equal to `b` and the second loop does not run.
std::string trimmed(const char* s) {
    const char* b = s;
    while (*b == ' ' || *b == '\t' || *b == '\r' || *b == '\n') ++b;
    const char* e = b + std::strlen(b);
    while (e > b && (e[-1] == ' ' || e[-1] == '\t' || e[-1] == '\r' || e[-1] == '\n')) --e;
    return std::string(b, e);
}

// The text being read, so that faults can say on which line they are.
struct Source {
    // A reference, not a copy: the text must outlive this object, which holds because parse()
    // keeps both for the length of the call.
    const std::string& text;

    // " at line N" for the line `offset` (in bytes) lies on.
    std::string lineAt(std::ptrdiff_t offset) const {
        const auto end = text.begin() + std::clamp<std::ptrdiff_t>(offset, 0, text.size());
        return " at line " + std::to_string(1 + std::count(text.begin(), end, '\n'));
    }
    std::string lineOf(const pugi::xml_node& node) const { return lineAt(node.offset_debug()); }
};

bool readValue(const Source& src, const pugi::xml_node& node, int depth, PlistValue& out,
               std::string& error);

// Walks the children as alternating <key> and value elements. Values are read into a local first,
// so an entry is added only once its value has been read completely.
bool readDict(const Source& src, const pugi::xml_node& node, int depth, PlistValue& out,
              std::string& error) {
    out.type = PlistValue::Type::Dict;
    std::string pendingKey;
    // Kept apart from `pendingKey` because an empty <key></key> is a key too; testing the string
    // for emptiness would take it for a missing one.
    bool haveKey = false;
    for (pugi::xml_node child = node.first_child(); child; child = child.next_sibling()) {
        if (child.type() != pugi::node_element) {
            // With pugixml's default options, text made only of blanks yields no node, so the
            // indentation between elements does not end up here.
            if (child.type() == pugi::node_pcdata || child.type() == pugi::node_cdata) {
                error = "stray text inside a dict" + src.lineOf(child);
                return false;
            }
            continue;  // comments, processing instructions
        }
        if (std::strcmp(child.name(), "key") == 0) {
            if (haveKey) {
                error = "key \"" + pendingKey + "\" has no value" + src.lineOf(child);
                return false;
            }
            pendingKey = child.text().get();
            haveKey = true;
            continue;
        }
        if (!haveKey) {
            error = std::string("a <") + child.name() + "> value has no key" + src.lineOf(child);
            return false;
        }
        PlistValue value;
        if (!readValue(src, child, depth + 1, value, error)) return false;
        // A repeated key replaces the value but keeps its first position: a=1, b=2, a=3 gives a=3,
        // b=2. The search is linear, so reading a dict takes time quadratic in its number of keys.
        auto same = std::find_if(out.entries.begin(), out.entries.end(),
                                 [&](const auto& entry) { return entry.first == pendingKey; });
        if (same != out.entries.end()) {
            same->second = std::move(value);
        } else {
            out.entries.push_back({std::move(pendingKey), std::move(value)});
        }
        // The string may have been moved from, which leaves its content unspecified; clearing it
        // gives the next round a known state.
        pendingKey.clear();
        haveKey = false;
    }
    // A key as the last element has no later sibling to expose it inside the loop, so it is caught
    // here.
    if (haveKey) {
        error = "key \"" + pendingKey + "\" has no value" + src.lineOf(node.last_child());
        return false;
    }
    return true;
}

// Chooses the reading by element name. `out` must be a fresh value, since dict entries and array
// items are added to what it already holds.
bool readValue(const Source& src, const pugi::xml_node& node, int depth, PlistValue& out,
               std::string& error) {
    // The top value has depth 0 and each dict or array adds one, so depth 64 is still read and
    // depth 65 is refused. Testing before descending is what bounds the recursion.
    if (depth > kMaxDepth) {
        error = "nested too deeply" + src.lineOf(node);
        return false;
    }
    const char* name = node.name();
    using Type = PlistValue::Type;
    if (std::strcmp(name, "dict") == 0) return readDict(src, node, depth, out, error);
    if (std::strcmp(name, "array") == 0) {
        out.type = Type::Array;
        for (pugi::xml_node child = node.first_child(); child; child = child.next_sibling()) {
            if (child.type() != pugi::node_element) continue;
            PlistValue item;
            if (!readValue(src, child, depth + 1, item, error)) return false;
            out.items.push_back(std::move(item));
        }
        return true;
    }
    if (std::strcmp(name, "real") == 0 || std::strcmp(name, "integer") == 0) {
        // The name is known to be one of two here, so its first letter is enough to tell them
        // apart. The text is not checked to be a number at this point; toNumber() does that when a
        // reader asks.
        out.type = name[0] == 'r' ? Type::Real : Type::Integer;
        out.text = trimmed(node.text().get());
        // One-character texts are assigned as characters: copying a literal here sets off
        // a false overlap warning (-Wrestrict) in optimised GCC builds.
        if (out.text.empty()) out.text = '0';
        return true;
    }
    if (std::strcmp(name, "true") == 0 || std::strcmp(name, "false") == 0) {
        out.type = Type::Bool;
        out.text = name[0] == 't' ? '1' : '0';
        return true;
    }
    if (std::strcmp(name, "string") == 0) {
        out.type = Type::String;
        // Not trimmed, unlike numbers, data and dates: blanks in a string belong to its value.
        out.text = node.text().get();
        return true;
    }
    if (std::strcmp(name, "data") == 0 || std::strcmp(name, "date") == 0) {
        out.type = std::strcmp(name, "data") == 0 ? Type::Data : Type::Date;
        out.text = trimmed(node.text().get());
        return true;
    }
    // An element name that is not known does not fail the parse. It is kept as Unknown, so one odd
    // value does not cost the reader the rest of the list.
    out.type = Type::Unknown;
    out.text = name;
    return true;
}

}  // namespace

// Narrows a pointer range over the text instead of copying it, and accepts it only if the whole
// range is one finite number: " +1.5 " gives 1.5, while "12px" fails because parsing stops at the
// "p".
bool PlistValue::toNumber(double& out) const {
    if (type != Type::Real && type != Type::Integer && type != Type::Bool && type != Type::String) {
        return false;
    }
    const char* begin = text.data();
    const char* end = begin + text.size();
    const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
    while (begin < end && blank(*begin)) ++begin;
    while (end > begin && blank(end[-1])) --end;
    // std::from_chars takes a leading minus but not a plus, so the plus is skipped by hand.
    if (begin < end && *begin == '+') ++begin;
    double v = 0;
    const auto [stop, ec] = std::from_chars(begin, end, v);
    // std::from_chars also reads "inf" and "nan", which is why the finite test is needed. `out` is
    // written only after all tests have passed.
    if (begin == end || ec != std::errc() || stop != end || !std::isfinite(v)) return false;
    out = v;
    return true;
}

// Compares keys one by one in entry order. A value that is not a Dict has no entries when it comes
// from the parser, so looking in one gives null.
const PlistValue* PlistValue::find(const std::string& key) const {
    for (const auto& [k, v] : entries) {
        if (k == key) return &v;
    }
    return nullptr;
}

bool PropertyList::parse(const std::string& text, PlistValue& out, std::string& error) {
    // Clears what an earlier parse left, since readValue adds to the value it is given.
    out = PlistValue{};
    if (text.compare(0, 6, "bplist") == 0) {
        error = "binary property lists are not read";
        return false;
    }
    // Editors leave padding, NUL bytes or stray markup after the list; none of it is
    // part of the document.
    const std::size_t close = text.rfind("</plist>");
    // Adds the 8 characters of the closing tag itself. "<plist><true/></plist>" with two NUL bytes
    // after it has its tag at 14, so 22 of the 24 bytes are parsed. Without a closing tag the
    // whole text goes to the parser, which then reports the fault.
    const std::size_t length = close == std::string::npos ? text.size() : close + 8;
    pugi::xml_document doc;
    pugi::xml_parse_result parsed = doc.load_buffer(text.data(), length);
    // Holds the full text rather than the shortened part; both start at the same byte, so the
    // parser's offsets fit either.
    const Source src{text};
    if (!parsed) {
        error = std::string("not XML (") + parsed.description() + src.lineAt(parsed.offset) + ")";
        return false;
    }
    pugi::xml_node root = doc.document_element();
    if (!root || std::strcmp(root.name(), "plist") != 0) {
        error = "no <plist> root element";
        return false;
    }
    // A default xml_node is null and tests false, which stands for "no value found yet". It is
    // only a handle into `doc`, so `doc` must live until readValue is done.
    pugi::xml_node value;
    for (pugi::xml_node child = root.first_child(); child; child = child.next_sibling()) {
        if (child.type() == pugi::node_pcdata || child.type() == pugi::node_cdata) {
            error = "stray text inside <plist>" + src.lineOf(child);
            return false;
        }
        if (child.type() != pugi::node_element) continue;
        if (value) {
            error = "more than one value inside <plist>" + src.lineOf(child);
            return false;
        }
        value = child;
    }
    if (!value) {
        error = "<plist> holds no value";
        return false;
    }
    if (!readValue(src, value, 0, out, error)) {
        // Drops the part read before the fault, so a failed parse leaves an empty value instead of
        // half a list.
        out = PlistValue{};
        return false;
    }
    return true;
}

// Recurses for dicts, both as entries and as array items. Numbers and booleans are stored as their
// text, so <true/> becomes the String "1".
Dictionary* PropertyList::toDictionary(const PlistValue& value) {
    Dictionary* dict = Dictionary::create();
    if (value.type != PlistValue::Type::Dict) return dict;
    for (const auto& [key, v] : value.entries) {
        if (v.type == PlistValue::Type::Dict) {
            dict->setObject(toDictionary(v), key);
        } else if (v.type == PlistValue::Type::Array) {
            Array* array = Array::createWithCapacity(v.items.size());
            for (const PlistValue& item : v.items) {
                if (item.type == PlistValue::Type::Dict) {
                    array->addObject(toDictionary(item));
                } else if (item.type != PlistValue::Type::Array) {
                    array->addObject(String::create(item.text));
                }
            }
            dict->setObject(array, key);
        } else if (v.type != PlistValue::Type::Unknown) {
            dict->setString(v.text, key);
        }
    }
    return dict;
}

// The inverse loses element types: an <integer>5</integer> that went through toDictionary returns
// as a String "5", for which isNumber() is false but toNumber() still gives 5. Entries follow the
// iteration order of the Dictionary.
PlistValue PropertyList::fromDictionary(const Dictionary& dict) {
    PlistValue out;
    out.type = PlistValue::Type::Dict;
    for (const auto& [key, object] : dict) {
        PlistValue v;
        // The dynamic type of the object decides the kind of value; a null pointer fails each cast
        // and is skipped like any other object.
        if (auto* s = dynamic_cast<String*>(object)) {
            v.type = PlistValue::Type::String;
            v.text = s->getString();
        } else if (auto* d = dynamic_cast<Dictionary*>(object)) {
            v = fromDictionary(*d);
        } else if (auto* a = dynamic_cast<Array*>(object)) {
            v.type = PlistValue::Type::Array;
            for (Ref* item : *a) {
                if (auto* is = dynamic_cast<String*>(item)) {
                    // The type is left at its default, which is String.
                    PlistValue sv;
                    sv.text = is->getString();
                    v.items.push_back(std::move(sv));
                } else if (auto* id = dynamic_cast<Dictionary*>(item)) {
                    v.items.push_back(fromDictionary(*id));
                }
            }
        } else {
            continue;
        }
        out.entries.push_back({key, std::move(v)});
    }
    return out;
}

Dictionary* PropertyList::dictionaryFromFile(const std::string& file) {
    auto data = FileUtils::shared().getFileData(file);
    if (!data) {
        log("property list \"%s\" cannot be read", file.c_str());
        return nullptr;
    }
    PlistValue value;
    std::string error;
    if (!parse(*data, value, error)) {
        log("property list \"%s\" is malformed: %s", file.c_str(), error.c_str());
        return nullptr;
    }
    // A list whose top value is an array parses well, but toDictionary would turn it into an empty
    // dictionary that the caller could not tell from a real one.
    if (value.type != PlistValue::Type::Dict) {
        log("property list \"%s\" is malformed: its top-level value is not a dict", file.c_str());
        return nullptr;
    }
    return toDictionary(value);
}

}  // namespace engine
