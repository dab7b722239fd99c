#include "engine/physics/PhysicsMaterial.h"

#include <algorithm>

CD_REGISTER(engine::PhysicsMaterial)

namespace engine {
namespace {

int Priority(PhysicsMaterial::Combine c) {
  switch (c) {
    case PhysicsMaterial::Combine::Average: return 0;
    case PhysicsMaterial::Combine::Minimum: return 1;
    case PhysicsMaterial::Combine::Multiply: return 2;
    case PhysicsMaterial::Combine::Maximum: return 3;
  }
  return 0;
}

// Materials stored as records under assets/physics/.
const bool kLoaderRegistered = [] {
  Assets::RegisterLoader<PhysicsMaterial>([](std::string_view name) -> std::shared_ptr<PhysicsMaterial> {
    std::string file = Assets::PathOf("physics/" + std::string(name) + ".json");
    Json json;
    if (!Assets::ReadJsonFile(file, json)) return nullptr;
    return std::dynamic_pointer_cast<PhysicsMaterial>(ReadRecord("PhysicsMaterial", json, file));
  });
  return true;
}();

}  // namespace

float PhysicsMaterial::CombineValues(float a, Combine ca, float b, Combine cb) {
  Combine mode = Priority(ca) >= Priority(cb) ? ca : cb;
  switch (mode) {
    case Combine::Average: return 0.5f * (a + b);
    case Combine::Multiply: return a * b;
    case Combine::Minimum: return std::min(a, b);
    case Combine::Maximum: return std::max(a, b);
  }
  return 0.5f * (a + b);
}

const PhysicsMaterial& PhysicsMaterial::Default() {
  static const PhysicsMaterial* material = new PhysicsMaterial();
  return *material;
}

}  // namespace engine

