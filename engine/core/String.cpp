/*
 * Implements an immutable-looking text object whose factories return autoreleased instances and
 * whose getters parse the text anew on each call.
 */
#include "engine/core/String.h"

#include <cstdarg>
#include <cstdlib>

#include "engine/core/Format.h"

namespace engine {

String* String::create(const std::string& text) {
    auto* s = new String(text);
    s->autorelease();
    return s;
}

String* String::createWithFormat(const char* fmt, ...) {
    va_list args;
    va_start(args, fmt);
    std::string text = formatv(fmt, args);
    va_end(args);
    return create(text);
}

// Parses a leading number and ignores the rest: "12px" gives 12 and "abc" gives 0, with no sign of
// failure. The value must fit an int.
int String::intValue() const {
    return std::atoi(m_text.c_str());
}
float String::floatValue() const {
    return static_cast<float>(std::atof(m_text.c_str()));
}
double String::doubleValue() const {
    return std::atof(m_text.c_str());
}
// The match is exact, so "False", "0.0" and "no" all count as true.
bool String::boolValue() const {
    return !m_text.empty() && m_text != "0" && m_text != "false";
}

}  // namespace engine
