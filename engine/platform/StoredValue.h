#pragma once

#include <optional>
#include <string>

struct sqlite3_stmt;

namespace engine {

// One value of the key-value store as the file holds it: the type name written beside it
// and the value in whichever SQLite storage class it came in. The typed reads convert it
// when that loses nothing, so a store written by another build or edited by hand (an
// int64 count, a gate stored as text, a flag stored as a number) still reads right.
struct StoredValue {
    enum class Storage { Integer, Real, Text, Other };

    static StoredValue flag(bool value);
    static StoredValue integer(long long value);
    static StoredValue text(std::string value);
    // The value in column 2 of a "key, type, value" row.
    static StoredValue fromRow(sqlite3_stmt* row);
    // Binds the type and the value to parameters 2 and 3 of an insert.
    void bind(sqlite3_stmt* insert) const;

    // Each returns nullopt when the value cannot be read as that type without loss.
    // A flag is 0 or 1 (also as "0", "1", "true", "false"); any other number is a
    // count, not a flag. A number reads as an int when it is whole and fits. Numbers read
    // as their decimal text.
    std::optional<bool> asFlag() const;
    std::optional<int> asInt() const;
    std::optional<std::string> asText() const;

    // "a bool 1", "a string \"abc\"", ...: what was found, for log lines.
    std::string describe() const;

    std::string typeName;
    Storage storage = Storage::Other;
    long long number = 0;
    double real = 0;
    std::string chars;
};

}  // namespace engine
