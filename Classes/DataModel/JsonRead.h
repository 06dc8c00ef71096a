#pragma once

#include <json/json.h>

#include <string>
#include <vector>

// Reading rules shared by every table reader. None of these throw, whatever the document
// holds: a member read with a fallback yields the fallback when the member is absent, an
// explicit null converts to 0, 0.0, false or "", numbers read as integers are truncated
// toward zero (and clamped to the int range), and a value of the wrong kind (text where a
// number belongs, a list where text belongs) is logged and yields the fallback.
namespace JsonRead {

// Parses a whole document, comments allowed. On failure `root` is null and `errors` (if
// given) says why.
bool parseDocument(const std::string& text, Json::Value& root, std::string* errors = nullptr);

// The member `key` of an object; a null value when absent or when `object` is no object.
const Json::Value& member(const Json::Value& object, const char* key);
bool hasMember(const Json::Value& object, const char* key);
// Size of an array; 0 for anything else (null, objects, scalars).
unsigned arraySize(const Json::Value& value);
// Element `index` of an array; a null value when out of range or not an array.
const Json::Value& element(const Json::Value& array, unsigned index);

int asInt(const Json::Value& value, int fallback = 0);
double asDouble(const Json::Value& value, double fallback = 0);
float asFloat(const Json::Value& value, float fallback = 0);
std::string asString(const Json::Value& value, const std::string& fallback = "");
bool asBool(const Json::Value& value, bool fallback = false);

int readInt(const Json::Value& object, const char* key, int fallback = 0);
double readDouble(const Json::Value& object, const char* key, double fallback = 0);
float readFloat(const Json::Value& object, const char* key, float fallback = 0);
std::string readString(const Json::Value& object, const char* key,
                       const std::string& fallback = "");
bool readBool(const Json::Value& object, const char* key, bool fallback = false);

// As readInt and readFloat for values the game must not trust as they come (counts that
// size allocations, times): a value outside lo to hi is reported and the nearest bound
// is used instead.
int readIntIn(const Json::Value& object, const char* key, int lo, int hi, int fallback = 0);
float readFloatIn(const Json::Value& object, const char* key, float lo, float hi,
                  float fallback = 0);

// While one lives, every complaint of the readers above (a value of the wrong kind, one
// out of its range) is also added to `problems`, prefixed with `where` (the file being
// read), for the catalogue's load report and the data checker. Sinks nest; the innermost
// one collects.
class ProblemSink {
public:
    ProblemSink(std::vector<std::string>& problems, std::string where);
    ~ProblemSink();
    ProblemSink(const ProblemSink&) = delete;
    ProblemSink& operator=(const ProblemSink&) = delete;

private:
    friend void report(const std::string& text);
    std::vector<std::string>& m_problems;
    std::string m_where;
    ProblemSink* m_outer;
};

// Logs a reading complaint and hands it to the current sink, if any.
void report(const std::string& text);

}  // namespace JsonRead
