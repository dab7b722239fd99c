/*
 * Stores input scripts by name for static initialisers to fill and Find to search.
 */
#include "engine/core/InputScript.h"

#include <map>

namespace engine::InputScripts {
namespace {
// Built on first call, so registration works whatever order static initialisers run in.
std::map<std::string, InputScript, std::less<>>& Table() {
  static std::map<std::string, InputScript, std::less<>> table;  // filled by static initialisers
  return table;
}
}  // namespace

bool Register(std::string name, InputScript script) {
  Table()[std::move(name)] = std::move(script);
  return true;
}

const InputScript* Find(std::string_view name) {
  auto it = Table().find(name);
  return it == Table().end() ? nullptr : &it->second;
}

}  // namespace engine::InputScripts
