/*
 * Parses JSON text and files through a SAX handler that counts open containers and forwards
 * accepted events to nlohmann's DOM builder. Every entry point ends in TryParseJson, which builds
 * into a local value and moves it out only on success, so a half-built tree never reaches the
 * caller. The Try forms return the reason, and the other two log it.
 */
#include "engine/core/JsonParse.h"

#include <fstream>
#include <sstream>

#include "engine/core/Log.h"

namespace engine {
namespace {

// Builds the value like nlohmann's own DOM parser, but stops at the first container past the depth limit.
class DepthLimitedSax {
 public:
  using Dom = nlohmann::detail::json_sax_dom_parser<Json>;
  DepthLimitedSax(Json& root, int maxDepth) : dom_(root, false), maxDepth_(maxDepth) {}

  bool null() { return dom_.null(); }
  bool boolean(bool v) { return dom_.boolean(v); }
  bool number_integer(Json::number_integer_t v) { return dom_.number_integer(v); }
  bool number_unsigned(Json::number_unsigned_t v) { return dom_.number_unsigned(v); }
  bool number_float(Json::number_float_t v, const Json::string_t& s) { return dom_.number_float(v, s); }
  bool string(Json::string_t& v) { return dom_.string(v); }
  bool binary(Json::binary_t& v) { return dom_.binary(v); }
  bool key(Json::string_t& v) { return dom_.key(v); }
  // Enter runs first, so a container past the limit is never built; returning false stops the
  // parser.
  bool start_object(std::size_t n) { return Enter() && dom_.start_object(n); }
  bool end_object() {
    --depth_;
    return dom_.end_object();
  }
  bool start_array(std::size_t n) { return Enter() && dom_.start_array(n); }
  bool end_array() {
    --depth_;
    return dom_.end_array();
  }
  template <class Exception>
  bool parse_error(std::size_t, const std::string&, const Exception& ex) {
    error_ = ex.what();
    return false;
  }

  const std::string& error() const { return error_; }

 private:
  // Counts containers open at once, not in total: with a limit of 2, [[1],[2]] passes because each
  // end event steps back, while [[[ fails at the third bracket. The message is set here because
  // the parser does not call parse_error when a handler stops it.
  bool Enter() {
    if (++depth_ <= maxDepth_) return true;
    error_ = "nested deeper than " + std::to_string(maxDepth_) + " levels";
    return false;
  }

  Dom dom_;
  int maxDepth_;
  int depth_ = 0;
  std::string error_;
};

}  // namespace

bool TryParseJson(std::string_view text, Json& out, std::string& error, int maxDepth) {
  Json parsed;
  DepthLimitedSax sax(parsed, maxDepth);
  bool ok = false;
  try {
    ok = Json::sax_parse(text.begin(), text.end(), &sax);
  } catch (const std::exception& e) {
    // Only allocation and size failures throw past the SAX error hook.
    error = e.what();
    out = nullptr;
    return false;
  }
  if (!ok) {
    error = sax.error().empty() ? std::string("parse failed") : sax.error();
    out = nullptr;
    return false;
  }
  out = std::move(parsed);
  return true;
}

bool ParseJsonText(std::string_view text, std::string_view source, Json& out) {
  std::string error;
  if (TryParseJson(text, out, error)) return true;
  Log::Error("{}: not valid JSON: {}", source, error);
  return false;
}

bool TryParseJsonFile(const std::string& path, Json& out, std::string& error) {
  // Cleared first, so a file that fails to open or read also leaves null.
  out = nullptr;
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    error = "cannot be opened";
    return false;
  }
  std::ostringstream ss;
  // An empty file adds no text here and then fails in the parser as invalid JSON.
  ss << in.rdbuf();
  if (in.bad()) {
    error = "cannot be read";
    return false;
  }
  if (TryParseJson(ss.view(), out, error)) return true;
  error = "not valid JSON: " + error;
  return false;
}

bool ParseJsonFile(const std::string& path, Json& out) {
  std::string error;
  if (TryParseJsonFile(path, out, error)) return true;
  Log::Error("{}: {}", path, error);
  return false;
}

}  // namespace engine
