#pragma once
// The editing tools' asset path of an object; the built game has none.
#include <string>

namespace engine {
class Object;
}

class VEKO_GetAssetPath {
 public:
  static std::string GetAssetPath(const engine::Object*) { return {}; }
};
