#pragma once
// Holds the car's performance upgrades and applies the loadout's levels to them.
#include "vehicle/Base/IVEKO_UpgradeComponent.h"
#include "vehicle/Base/VEKO_UpgradeComponent.h"

class VEKO_VehicleUpgrade_Engine;
class VEKO_VehicleUpgrade_Nitrogen;

class VEKO_VehicleUpgrade_UpgradeManager : public VEKO_UpgradeComponent, public IVEKO_UpgradeComponent {
 public:
  CD_COMPONENT(VEKO_VehicleUpgrade_UpgradeManager, VEKO_UpgradeComponent)

  // The part's own registration serves both interfaces.
  void Initialize(VEKO_CarController* car) override { VEKO_UpgradeComponent::Initialize(car); }
  // Hands the loadout's engine level to the engine upgrade and initialises the upgrades below this object.
  void Initialize();

  VEKO_VehicleUpgrade_Engine* Engine();
  VEKO_VehicleUpgrade_Nitrogen* Nitrogen();
};
