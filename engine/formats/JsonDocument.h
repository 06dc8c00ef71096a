#pragma once

#include <json/value.h>

#include <string>

namespace engine {

// Nesting deeper than this is refused: no file of ours comes near it, and the readers
// that walk a document recurse once per level.
constexpr int kJsonNestingLimit = 256;

// Parses a whole JSON document, comments allowed. Never throws: what the parser would
// throw (nesting too deep, a number out of range) comes back as false with the reason in
// `errors`, like any other syntax error; `root` is then null.
bool parseJsonDocument(const std::string& text, Json::Value& root, std::string& errors);

}  // namespace engine
