#pragma once
// The car's damage part: takes collisions and, on request, repairs the car (deformation comes with its issue).
#include "engine/math/Vector.h"
#include "vehicle/Base/VEKO_Component.h"

namespace engine {
class Collision;
}

class VEKO_Damage : public VEKO_Component {
 public:
  CD_COMPONENT(VEKO_Damage, VEKO_Component)

  bool repairNow = false;  ///< restore the car at the next frame while not repaired
  bool repaired = true;
  engine::Vector3 lastContactPoint;
  float lastImpulse = 0;  ///< N·s of the last collision taken

  void OnCollision(const engine::Collision& collision);
  void Update() override;

 private:
  void Repair();
};
