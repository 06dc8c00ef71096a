/*
 * Carries one value between a SQLite row and the typed reads of the program. fromRow records the
 * storage class that SQLite reports, and that class selects which of number, real or chars is
 * meaningful. The typed reads go by the storage class alone: typeName is kept for writing back and
 * for log lines, so a row labelled "string" that holds the integer 5 still reads as the int 5.
 * Conversions that would lose something give nullopt instead of a rounded or clipped value.
 */
#include "engine/platform/StoredValue.h"

#include <sqlite3.h>

#include <charconv>
#include <climits>
#include <cmath>

#include "engine/core/Format.h"

namespace engine {

namespace {

std::string columnText(sqlite3_stmt* stmt, int column) {
    // The text is fetched before its byte count, so the count refers to the UTF-8 form. Using that
    // count keeps any zero bytes inside the value.
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, column));
    return text ? std::string(text, static_cast<size_t>(sqlite3_column_bytes(stmt, column)))
                : std::string();
}

// A whole decimal integer, nothing before or after it.
std::optional<long long> parseInteger(const std::string& text) {
    long long value = 0;
    const char* end = text.data() + text.size();
    // from_chars ignores the locale and takes no leading space or plus sign. Since the end must be
    // reached as well, "12" parses while " 12", "+12" and "12x" do not.
    auto [at, error] = std::from_chars(text.data(), end, value);
    if (error != std::errc() || at != end || text.empty()) return std::nullopt;
    return value;
}

std::optional<double> parseReal(const std::string& text) {
    double value = 0;
    const char* end = text.data() + text.size();
    auto [at, error] = std::from_chars(text.data(), end, value);
    if (error != std::errc() || at != end || text.empty()) return std::nullopt;
    return value;
}

std::optional<int> wholeInt(double value) {
    // The range test has to come before the cast, because converting an out-of-range double to int
    // is undefined. Both int limits are exact as doubles, so the comparison is precise: 3.0 gives
    // 3, while 3.5 and 3e9 give nullopt.
    if (!std::isfinite(value) || value != std::trunc(value) || value < INT_MIN || value > INT_MAX)
        return std::nullopt;
    return static_cast<int>(value);
}

}  // namespace

StoredValue StoredValue::flag(bool value) {
    StoredValue stored;
    stored.typeName = "bool";
    stored.storage = Storage::Integer;
    stored.number = value ? 1 : 0;
    return stored;
}

StoredValue StoredValue::integer(long long value) {
    StoredValue stored;
    stored.typeName = "int";
    stored.storage = Storage::Integer;
    stored.number = value;
    return stored;
}

StoredValue StoredValue::text(std::string value) {
    StoredValue stored;
    stored.typeName = "string";
    stored.storage = Storage::Text;
    stored.chars = std::move(value);
    return stored;
}

StoredValue StoredValue::fromRow(sqlite3_stmt* row) {
    StoredValue stored;
    stored.typeName = columnText(row, 1);
    // The type is asked for before any read of column 2, since a converting read would make the
    // answer undefined. NULL and blobs keep the default Storage::Other, which every typed read
    // answers with nullopt.
    switch (sqlite3_column_type(row, 2)) {
        case SQLITE_INTEGER:
            stored.storage = Storage::Integer;
            stored.number = sqlite3_column_int64(row, 2);
            break;
        case SQLITE_FLOAT:
            stored.storage = Storage::Real;
            stored.real = sqlite3_column_double(row, 2);
            break;
        case SQLITE_TEXT:
            stored.storage = Storage::Text;
            stored.chars = columnText(row, 2);
            break;
        default:
            break;
    }
    return stored;
}

// Parameter 1, the key, is left to the caller. SQLITE_TRANSIENT makes SQLite copy the text, so
// this object need not outlive the statement.
void StoredValue::bind(sqlite3_stmt* insert) const {
    sqlite3_bind_text(insert, 2, typeName.data(), static_cast<int>(typeName.size()),
                      SQLITE_TRANSIENT);
    switch (storage) {
        case Storage::Integer:
            sqlite3_bind_int64(insert, 3, number);
            break;
        case Storage::Real:
            sqlite3_bind_double(insert, 3, real);
            break;
        case Storage::Text:
            sqlite3_bind_text(insert, 3, chars.data(), static_cast<int>(chars.size()),
                              SQLITE_TRANSIENT);
            break;
        case Storage::Other:
            sqlite3_bind_null(insert, 3);
            break;
    }
}

std::optional<bool> StoredValue::asFlag() const {
    std::optional<long long> value;
    switch (storage) {
        case Storage::Integer:
            value = number;
            break;
        case Storage::Real:
            // Testing before the cast turns away 0.5, which would otherwise be cut down to 0 and
            // pass as false.
            if (real == 0 || real == 1) value = static_cast<long long>(real);
            break;
        case Storage::Text:
            if (chars == "true") return true;
            if (chars == "false") return false;
            value = parseInteger(chars);
            break;
        case Storage::Other:
            break;
    }
    // An empty optional equals neither number, so failed parses and counts such as 2 both fall
    // through to nullopt.
    if (value == 0 || value == 1) return *value == 1;
    return std::nullopt;
}

std::optional<int> StoredValue::asInt() const {
    switch (storage) {
        case Storage::Integer:
            if (number >= INT_MIN && number <= INT_MAX) return static_cast<int>(number);
            return std::nullopt;
        case Storage::Real:
            return wholeInt(real);
        case Storage::Text:
            // Integers are tried first. Text such as "3.0" or "1e3" stops short of its end there
            // and is read as a real, giving 3 and 1000, while "3.5" fails both ways.
            if (auto value = parseInteger(chars)) {
                if (*value >= INT_MIN && *value <= INT_MAX) return static_cast<int>(*value);
                return std::nullopt;
            }
            if (auto value = parseReal(chars)) return wholeInt(*value);
            return std::nullopt;
        case Storage::Other:
            break;
    }
    return std::nullopt;
}

std::optional<std::string> StoredValue::asText() const {
    switch (storage) {
        case Storage::Text:
            return chars;
        case Storage::Integer:
            return std::to_string(number);
        case Storage::Real: {
            char buffer[32];
            // to_chars writes the shortest text that reads back as the same double, so 0.1 gives
            // "0.1" and 2.0 gives "2". It also writes infinities and NaN without an error, hence
            // the separate finite test.
            auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, real);
            if (error != std::errc() || !std::isfinite(real)) return std::nullopt;
            return std::string(buffer, end);
        }
        case Storage::Other:
            break;
    }
    return std::nullopt;
}

std::string StoredValue::describe() const {
    std::string kind = "type \"" + typeName + "\"";
    switch (storage) {
        case Storage::Integer:
            return format("%s value %lld", kind.c_str(), number);
        case Storage::Real:
            return format("%s value %g", kind.c_str(), real);
        case Storage::Text:
            // Text over 40 bytes is cut to keep log lines short. The shortened temporary lives
            // until the whole return expression is done, so its c_str() stays valid during the
            // call to format.
            return format(
                "%s value \"%s\"", kind.c_str(),
                chars.size() > 40 ? (chars.substr(0, 40) + "...").c_str() : chars.c_str());
        case Storage::Other:
            break;
    }
    return kind + " with no readable value";
}

}  // namespace engine
