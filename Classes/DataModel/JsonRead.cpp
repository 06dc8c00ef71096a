#include "Classes/DataModel/JsonRead.h"

#include <cmath>
#include <limits>

#include "Classes/RookLog.h"
#include "engine/formats/JsonDocument.h"

namespace JsonRead {

namespace {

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

void logWrongKind(const Json::Value& value, const char* key, const char* wanted) {
    ROOKLOG("JSON: %s%s%s is %s where %s is expected; using the default", key ? "\"" : "",
            key ? key : "a value", key ? "\"" : "", kindName(value), wanted);
}

bool isNumber(const Json::Value& value) {
    return value.isIntegral() || value.isDouble() || value.isBool();
}

double numberOf(const Json::Value& value) {
    if (value.isBool()) return value.asBool() ? 1 : 0;
    if (value.isInt64()) return static_cast<double>(value.asInt64());
    if (value.isUInt64()) return static_cast<double>(value.asUInt64());
    return value.asDouble();
}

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

bool parseDocument(const std::string& text, Json::Value& root, std::string* errors) {
    std::string why;
    const bool ok = engine::parseJsonDocument(text, root, why);
    if (errors) *errors = why;
    return ok;
}

const Json::Value& member(const Json::Value& object, const char* key) {
    if (!object.isObject() || !key) return nullValue();
    const Json::Value* found = object.find(key, key + std::char_traits<char>::length(key));
    return found ? *found : nullValue();
}

bool hasMember(const Json::Value& object, const char* key) {
    return object.isObject() && key && object.isMember(key);
}

unsigned arraySize(const Json::Value& value) {
    return value.isArray() ? value.size() : 0;
}

const Json::Value& element(const Json::Value& array, unsigned index) {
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
    return static_cast<float>(readDouble(object, key, fallback));
}

std::string readString(const Json::Value& object, const char* key, const std::string& fallback) {
    return hasMember(object, key) ? stringOf(member(object, key), fallback, key) : fallback;
}

bool readBool(const Json::Value& object, const char* key, bool fallback) {
    return hasMember(object, key) ? boolOf(member(object, key), fallback, key) : fallback;
}

}  // namespace JsonRead
