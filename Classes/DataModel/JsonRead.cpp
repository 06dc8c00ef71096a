/*
 * Converts JSON values of uncertain type into plain C++ values. The read functions test that a
 * member exists, then hand it to intOf, doubleOf, stringOf or boolOf; the as functions pass a bare
 * value to the same converters with a null key, so messages then say "a value" instead of a name.
 * Complaints go through report, which logs them and appends them to the innermost live
 * ProblemSink, found through one global pointer that sinks set and restore.
 */
#include "Classes/DataModel/JsonRead.h"

#include <cmath>
#include <limits>

#include "Classes/RookLog.h"
#include "engine/core/Format.h"
#include "engine/formats/JsonDocument.h"

namespace JsonRead {

namespace {

// Static, so the reference that member and element return for a missing value stays valid after
// the call.
const Json::Value& nullValue() {
    static const Json::Value value;
    return value;
}

const char* kindName(const Json::Value& value) {
    switch (value.type()) {
        case Json::nullValue:
            return "null";
        case Json::intValue:
        case Json::uintValue:
        case Json::realValue:
            return "number";
        case Json::stringValue:
            return "text";
        case Json::booleanValue:
            return "bool";
        case Json::arrayValue:
            return "array";
        case Json::objectValue:
            return "object";
    }
    return "value";
}

// Casting an out-of-range double to int is undefined in C++, so NaN and both ends are handled
// before the cast: 3e9 gives 2147483647, -2.9 gives -2.
int clampToInt(double value) {
    if (std::isnan(value)) return 0;
    if (value >= static_cast<double>(std::numeric_limits<int>::max())) {
        return std::numeric_limits<int>::max();
    }
    if (value <= static_cast<double>(std::numeric_limits<int>::min())) {
        return std::numeric_limits<int>::min();
    }
    return static_cast<int>(value);
}

// Innermost live sink, or null; outer ones are reached through m_outer.
ProblemSink* g_currentSink = nullptr;

std::string quotedKey(const char* key) {
    return key ? "\"" + std::string(key) + "\"" : "a value";
}

void logWrongKind(const Json::Value& value, const char* key, const char* wanted) {
    report(engine::format("%s is %s where %s is expected; using the default",
                          quotedKey(key).c_str(), kindName(value), wanted));
}

// Booleans count as numbers, so true read as an integer gives 1.
bool isNumber(const Json::Value& value) {
    return value.isIntegral() || value.isDouble() || value.isBool();
}

// Expects a value that isNumber accepts. Unsigned is tried second, for integers too large for the
// signed type; beyond 2^53 a double may round them.
double numberOf(const Json::Value& value) {
    if (value.isBool()) return value.asBool() ? 1 : 0;
    if (value.isInt64()) return static_cast<double>(value.asInt64());
    if (value.isUInt64()) return static_cast<double>(value.asUInt64());
    return value.asDouble();
}

// Null is tested before the kind, because it means 0 and not the fallback. With fallback 5, null
// gives 0, 7.9 gives 7, and the text "7" is reported and gives 5.
int intOf(const Json::Value& value, int fallback, const char* key) {
    if (value.isNull()) return 0;
    if (isNumber(value)) return clampToInt(numberOf(value));
    logWrongKind(value, key, "a number");
    return fallback;
}

double doubleOf(const Json::Value& value, double fallback, const char* key) {
    if (value.isNull()) return 0;
    if (isNumber(value)) return numberOf(value);
    logWrongKind(value, key, "a number");
    return fallback;
}

// Numbers and booleans are accepted as text: 12 becomes "12" and true becomes "true". Arrays and
// objects are reported.
std::string stringOf(const Json::Value& value, const std::string& fallback, const char* key) {
    if (value.isNull()) return std::string();
    if (value.isString() || isNumber(value)) return value.asString();
    logWrongKind(value, key, "text");
    return fallback;
}

bool boolOf(const Json::Value& value, bool fallback, const char* key) {
    if (value.isNull()) return false;
    if (isNumber(value)) return numberOf(value) != 0;
    logWrongKind(value, key, "a bool");
    return fallback;
}

}  // namespace

// Saves the previous sink before taking its place. The problems list is held by reference, so it
// must outlive this object.
ProblemSink::ProblemSink(std::vector<std::string>& problems, std::string where)
    : m_problems(problems), m_where(std::move(where)), m_outer(g_currentSink) {
    g_currentSink = this;
}

// Relies on sinks being destroyed in reverse order of creation, as scoped locals are; otherwise
// the pointer would name the wrong sink.
ProblemSink::~ProblemSink() {
    g_currentSink = m_outer;
}

void report(const std::string& text) {
    ROOKLOG("JSON: %s%s%s", g_currentSink ? g_currentSink->m_where.c_str() : "",
            g_currentSink ? ": " : "", text.c_str());
    // Only the innermost sink stores the text; outer sinks get no copy.
    if (g_currentSink) g_currentSink->m_problems.push_back(g_currentSink->m_where + ": " + text);
}

// A given errors string is overwritten on success too, replacing what it held.
bool parseDocument(const std::string& text, Json::Value& root, std::string* errors) {
    std::string why;
    const bool ok = engine::parseJsonDocument(text, root, why);
    if (errors) *errors = why;
    return ok;
}

// The reference points into the given object, so it must not be used after that object is changed
// or destroyed.
const Json::Value& member(const Json::Value& object, const char* key) {
    if (!object.isObject() || !key) return nullValue();
    const Json::Value* found = object.find(key, key + std::char_traits<char>::length(key));
    return found ? *found : nullValue();
}

// True for a member that is present but null. This is how the read functions tell an explicit
// null, which converts to zero or empty, from an absent member, which yields the fallback.
bool hasMember(const Json::Value& object, const char* key) {
    return object.isObject() && key && object.isMember(key);
}

unsigned arraySize(const Json::Value& value) {
    return value.isArray() ? value.size() : 0;
}

const Json::Value& element(const Json::Value& array, unsigned index) {
    // The array test comes first because size() also counts an object's members, and an object
    // cannot be indexed by position.
    if (!array.isArray() || index >= array.size()) return nullValue();
    return array[index];
}

int asInt(const Json::Value& value, int fallback) {
    return intOf(value, fallback, nullptr);
}

double asDouble(const Json::Value& value, double fallback) {
    return doubleOf(value, fallback, nullptr);
}

float asFloat(const Json::Value& value, float fallback) {
    return static_cast<float>(doubleOf(value, fallback, nullptr));
}

std::string asString(const Json::Value& value, const std::string& fallback) {
    return stringOf(value, fallback, nullptr);
}

bool asBool(const Json::Value& value, bool fallback) {
    return boolOf(value, fallback, nullptr);
}

int readInt(const Json::Value& object, const char* key, int fallback) {
    return hasMember(object, key) ? intOf(member(object, key), fallback, key) : fallback;
}

double readDouble(const Json::Value& object, const char* key, double fallback) {
    return hasMember(object, key) ? doubleOf(member(object, key), fallback, key) : fallback;
}

float readFloat(const Json::Value& object, const char* key, float fallback) {
    const double value = readDouble(object, key, fallback);
    // The range is checked while the value is still a double, since narrowing one beyond the float
    // range is undefined; 1e39 is reported and becomes about 3.4e38.
    constexpr double kLargest = std::numeric_limits<float>::max();
    if (std::fabs(value) <= kLargest) return static_cast<float>(value);
    report(engine::format("%s is %g, too large for this game; using %g", quotedKey(key).c_str(),
                          value, value < 0 ? -kLargest : kLargest));
    return static_cast<float>(value < 0 ? -kLargest : kLargest);
}

// The fallback is held to the range as well: with bounds 1 to 10 and fallback 0, an absent member
// is reported and gives 1, while 50 gives 10. Expects lo not above hi.
int readIntIn(const Json::Value& object, const char* key, int lo, int hi, int fallback) {
    const int value = readInt(object, key, fallback);
    if (value >= lo && value <= hi) return value;
    const int kept = value < lo ? lo : hi;
    report(engine::format("%s is %d, outside %d to %d; using %d", quotedKey(key).c_str(), value, lo,
                          hi, kept));
    return kept;
}

float readFloatIn(const Json::Value& object, const char* key, float lo, float hi, float fallback) {
    // Read as a double and compared before narrowing, so a huge number is replaced by a bound and
    // never cast.
    const double value = readDouble(object, key, fallback);
    if (value >= lo && value <= hi) return static_cast<float>(value);
    const float kept = value < lo ? lo : hi;
    report(engine::format("%s is %g, outside %g to %g; using %g", quotedKey(key).c_str(), value,
                          static_cast<double>(lo), static_cast<double>(hi),
                          static_cast<double>(kept)));
    return kept;
}

std::string readString(const Json::Value& object, const char* key, const std::string& fallback) {
    return hasMember(object, key) ? stringOf(member(object, key), fallback, key) : fallback;
}

// Any nonzero number reads as true, but the text "false" is no bool: it is reported and gives the
// fallback.
bool readBool(const Json::Value& object, const char* key, bool fallback) {
    return hasMember(object, key) ? boolOf(member(object, key), fallback, key) : fallback;
}

}  // namespace JsonRead
