/*
 * Parses JSON text with jsoncpp, accepting comments and limiting nesting, and reports every
 * failure as false plus a message.
 */
#include "engine/formats/JsonDocument.h"

#include <json/reader.h>

#include <exception>
#include <memory>

namespace engine {

bool parseJsonDocument(const std::string& text, Json::Value& root, std::string& errors) {
    Json::CharReaderBuilder builder;
    builder["allowComments"] = true;
    builder["collectComments"] = false;
    builder["stackLimit"] = kJsonNestingLimit;
    std::unique_ptr<Json::CharReader> reader(builder.newCharReader());
    root = Json::Value();
    errors.clear();
    bool ok = false;
    try {
        ok = reader->parse(text.data(), text.data() + text.size(), &root, &errors);
    } catch (const std::exception& e) {
        // jsoncpp throws when nesting exceeds `stackLimit`; callers see an ordinary failure.
        errors = e.what();
    }
    // Drops whatever was parsed before the error.
    if (!ok) root = Json::Value();
    return ok;
}

}  // namespace engine
