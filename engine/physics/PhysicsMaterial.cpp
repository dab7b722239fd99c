/*
 * Loads surface materials from JSON records and merges the values of two touching surfaces. The
 * loader registered during static initialisation reads a record, names the material and clamps its
 * numbers; CombineValues picks one of two modes by Priority and applies it.
 */
#include "engine/physics/PhysicsMaterial.h"

#include <algorithm>

#include "engine/core/Log.h"

CD_REGISTER(engine::PhysicsMaterial)

namespace engine {
namespace {

// Higher wins. The ranks differ from the enum's numeric order, where Multiply comes before
// Minimum, so a cast cannot replace this switch.
int Priority(PhysicsMaterial::Combine c) {
  switch (c) {
    case PhysicsMaterial::Combine::Average: return 0;
    case PhysicsMaterial::Combine::Minimum: return 1;
    case PhysicsMaterial::Combine::Multiply: return 2;
    case PhysicsMaterial::Combine::Maximum: return 3;
  }
  return 0;
}

// Friction above this is no surface anyone tunes for; it only makes contacts explode.
constexpr float kMaxFriction = 10.0f;

void ClampRead(float& value, float lo, float hi, const std::string& file, const char* field) {
  float clamped = std::clamp(value, lo, hi);
  if (clamped == value) return;
  Log::Warning("{}: PhysicsMaterial.{}: {} is outside {}..{}; clamped to {}", file, field, value, lo, hi, clamped);
  value = clamped;
}

// Materials stored as records under assets/physics/.
const bool kLoaderRegistered = [] {
  Assets::RegisterLoader<PhysicsMaterial>([](std::string_view name) -> std::shared_ptr<PhysicsMaterial> {
    std::string file = Assets::PathOf("physics/" + std::string(name) + ".json");
    Json json;
    if (!Assets::ReadJsonFile(file, json)) return nullptr;
    auto m = std::dynamic_pointer_cast<PhysicsMaterial>(ReadRecord("PhysicsMaterial", json, file));
    if (!m) return nullptr;
    m->SetName(std::string(name));  // ground lookups and logs tell materials apart by their asset name
    ClampRead(m->dynamicFriction, 0.0f, kMaxFriction, file, "dynamicFriction");
    ClampRead(m->staticFriction, 0.0f, kMaxFriction, file, "staticFriction");
    ClampRead(m->bounciness, 0.0f, 1.0f, file, "bounciness");
    return m;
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
  // Never deleted, so references to it stay valid during static destruction.
  static const PhysicsMaterial* material = new PhysicsMaterial();
  return *material;
}

}  // namespace engine
