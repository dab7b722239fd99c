#pragma once
// A zone that starts customization for a car with a customizer driving into it; it re-arms once that car is
// 30 m away.
#include "engine/physics/Collider.h"
#include "vehicle/Base/VEKO_GenericComponent.h"

class VEKO_CarController;

class VEKO_CustomizationTrigger : public VEKO_GenericComponent {
 public:
  CD_COMPONENT(VEKO_CustomizationTrigger, VEKO_GenericComponent)

  static constexpr float kRearmDistance = 30;  ///< m

  engine::Ref<engine::SceneObject> trigger;  ///< the zone's visible, active part
  engine::Ref<VEKO_CarController> customizingVehicle;

  CD_FIELDS(trigger)

  void OnTriggerEnter(engine::Collider& other) override;
  void Update() override;
};
