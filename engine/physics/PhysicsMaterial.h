#pragma once
// Surface friction and bounciness of colliders; ground lookups compare materials by identity.
#include <memory>
#include <string>

#include "engine/core/Assets.h"

namespace engine {

class PhysicsMaterial : public Asset {
 public:
  CD_TYPE(PhysicsMaterial, Asset)
  // How the values of two touching materials are combined; with different modes the later one listed wins.
  enum class Combine { Average, Multiply, Minimum, Maximum };

  float dynamicFriction = 0.6f;  ///< friction while sliding, 0..1 (higher allowed)
  float staticFriction = 0.6f;   ///< friction at rest, 0..1 (higher allowed)
  float bounciness = 0;          ///< restitution, 0..1
  Combine frictionCombine = Combine::Average;
  Combine bounceCombine = Combine::Average;
  CD_FIELDS(dynamicFriction, staticFriction, bounciness, frictionCombine, bounceCombine)

  static float CombineValues(float a, Combine ca, float b, Combine cb);
  // The material every collider without one uses.
  static const PhysicsMaterial& Default();
};

}  // namespace engine

CD_ENUM_NAMES(engine::PhysicsMaterial::Combine, "Average", "Multiply", "Minimum", "Maximum")

// Materials in data are asset names ("physics/<name>.json" below the assets folder, or added in code).
template <>
struct engine::FieldIO<std::shared_ptr<engine::PhysicsMaterial>> : engine::AssetNameFieldIO<engine::PhysicsMaterial> {};
