#pragma once
// A zone that opens the driving HUD's customization panel for a car with a customizer.
#include "engine/physics/Collider.h"
#include "vehicle/Base/VEKO_GenericComponent.h"

class VEKO_CustomizationStation : public VEKO_GenericComponent {
 public:
  CD_COMPONENT(VEKO_CustomizationStation, VEKO_GenericComponent)
  void OnTriggerEnter(engine::Collider& other) override;
};
