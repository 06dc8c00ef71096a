#pragma once

#include <string>

#include "engine/core/Ref.h"

namespace engine {

// A reference-counted engine string, for storing text in engine arrays and dictionaries.
class String : public Ref {
public:
    // Autoreleased.
    static String* create(const std::string& text);
    static String* createWithFormat(const char* fmt, ...) __attribute__((format(printf, 1, 2)));

    const std::string& getString() const { return m_text; }
    const char* getCString() const { return m_text.c_str(); }
    std::size_t length() const { return m_text.size(); }
    void setString(const std::string& text) { m_text = text; }

    // Leading numeric text as a number, 0 when there is none (like atoi/atof).
    int intValue() const;
    float floatValue() const;
    double doubleValue() const;
    // "true"/"1" style: true when the text is non-empty and not "0" or "false".
    bool boolValue() const;

    bool isEqual(const String* other) const { return other && other->m_text == m_text; }

private:
    explicit String(std::string text) : m_text(std::move(text)) {}
    std::string m_text;
};

}  // namespace engine
