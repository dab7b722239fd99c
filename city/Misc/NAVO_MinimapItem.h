#pragma once
// A car's minimap icon: hangs above the car without turning with it, seen only by the minimap camera.
#include "city/Base/ANAVO_Component.h"
#include "engine/core/Transform.h"
#include "engine/math/Vector.h"

class NAVO_MinimapItem : public ANAVO_Component {
 public:
  CD_COMPONENT(NAVO_MinimapItem, ANAVO_Component)

  engine::Ref<engine::Transform> root;  ///< the car the icon follows
  engine::Vector3 offset{0, 25, 0};     ///< metres above the car

  CD_FIELDS(root, offset)

  void SetRoot(engine::Transform* newRoot) { root.Reset(newRoot); }

  void Update() override;
};
