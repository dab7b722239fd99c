#pragma once
// Customization manager of the spoilers: shows at most one of the car's spoilers, painted in the body colour.
#include <vector>

#include "engine/math/Color.h"
#include "vehicle/Base/IVEKO_UpgradeComponent.h"
#include "vehicle/Base/VEKO_UpgradeComponent.h"
#include "vehicle/Upgrades/VEKO_VehicleUpgrade_Spoiler.h"

class VEKO_VehicleUpgrade_SpoilerManager : public VEKO_UpgradeComponent, public IVEKO_UpgradeComponent {
 public:
  CD_COMPONENT(VEKO_VehicleUpgrade_SpoilerManager, VEKO_UpgradeComponent)

  std::vector<engine::Ref<VEKO_VehicleUpgrade_Spoiler>> spoilers;  ///< the car's spoilers
  int spoilerIndex = -1;                                           ///< the spoiler shown; -1 none

  CD_FIELDS(spoilers)

  // The part's own registration serves both interfaces.
  void Initialize(VEKO_CarController* car) override { VEKO_UpgradeComponent::Initialize(car); }
  void Initialize();
  void CheckLoadSpoiler() { Initialize(); }
  // With `IsPay` the choice (-1 included) is recorded, and saved with the customizer's autoSave.
  void Upgrade(int index, bool IsPay);
  void UpgradeWithoutSave(int index);
  // Paints every spoiler while one is fitted.
  void Paint(engine::Color newColor);
  void Restore();
  void DisableAll();
  void EnableAll();
  void GetAllSpoilers();

 private:
  void Show(int index);
  void SetAll(bool active);
  void PaintFromLoadout();
};
