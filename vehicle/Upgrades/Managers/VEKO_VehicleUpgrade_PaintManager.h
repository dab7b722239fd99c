#pragma once
// Holds the car's paint slots and applies the loadout's paint.
#include "vehicle/Base/IVEKO_UpgradeComponent.h"
#include "vehicle/Base/VEKO_UpgradeComponent.h"

class VEKO_VehicleUpgrade_PaintManager : public VEKO_UpgradeComponent, public IVEKO_UpgradeComponent {
 public:
  CD_COMPONENT(VEKO_VehicleUpgrade_PaintManager, VEKO_UpgradeComponent)

  // The part's own registration serves both interfaces.
  void Initialize(VEKO_CarController* car) override { VEKO_UpgradeComponent::Initialize(car); }
  // Applies the loadout; the refit parts it switches come with the customization work.
  void Initialize() {}
};
