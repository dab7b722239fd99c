#pragma once
// A trigger that repairs a damaged player car driven into it, once per entry.
#include "city/Base/ANAVO_Component.h"
#include "engine/core/Transform.h"

class NAVO_RepairStation : public ANAVO_Component {
 public:
  CD_COMPONENT(NAVO_RepairStation, ANAVO_Component)

  engine::Ref<engine::Transform> UI;  ///< the station's sign, turned to the camera

  CD_FIELDS(UI)

  void OnTriggerEnter(engine::Collider& other) override;
  void OnTriggerExit(engine::Collider& other) override;
  void Update() override;
};
