#pragma once
// The one way outside JSON (assets, the store) is parsed: nesting is bounded while parsing, so nothing
// later (copies, dumps, readers) can run out of stack on a hostile file.
#include <string>
#include <string_view>

#include "engine/core/TypeRegistry.h"

namespace engine {

// Deeper than any record we write by far, shallow enough for every recursive walk of a parsed value.
inline constexpr int kMaxJsonDepth = 256;

// Parses `text`; on failure leaves `out` null and puts the reason in `error`. Logs nothing.
bool TryParseJson(std::string_view text, Json& out, std::string& error, int maxDepth = kMaxJsonDepth);
// Parses `text`; on failure logs "<source>: not valid JSON: <reason>" and leaves `out` null.
bool ParseJsonText(std::string_view text, std::string_view source, Json& out);
// Reads and parses a file; on failure puts "cannot be opened" or "not valid JSON: <reason>" in `error`.
bool TryParseJsonFile(const std::string& path, Json& out, std::string& error);
// Reads and parses a file; on failure logs "<path>: <reason>".
bool ParseJsonFile(const std::string& path, Json& out);

}  // namespace engine
