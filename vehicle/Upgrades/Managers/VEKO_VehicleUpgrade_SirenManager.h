#pragma once
// Customization manager of the roof sirens: shows at most one of the car's siren objects.
#include <vector>

#include "vehicle/Base/IVEKO_UpgradeComponent.h"
#include "vehicle/Base/VEKO_UpgradeComponent.h"
#include "vehicle/Upgrades/VEKO_VehicleUpgrade_Siren.h"

class VEKO_VehicleUpgrade_SirenManager : public VEKO_UpgradeComponent, public IVEKO_UpgradeComponent {
 public:
  CD_COMPONENT(VEKO_VehicleUpgrade_SirenManager, VEKO_UpgradeComponent)

  std::vector<engine::Ref<VEKO_VehicleUpgrade_Siren>> sirens;  ///< the car's sirens
  int sirenIndex = -1;                                         ///< the siren shown; -1 none

  CD_FIELDS(sirens)

  // The part's own registration serves both interfaces.
  void Initialize(VEKO_CarController* car) override { VEKO_UpgradeComponent::Initialize(car); }
  void Initialize();
  void Upgrade(int index);
  void UpgradeWithoutSave(int index);
  void Restore();
  void DisableAll();
  void EnableAll();
  void GetAllSirens();

  CD_METHODS(Upgrade)

 private:
  void Show(int index);
  void SetAll(bool active);
};
