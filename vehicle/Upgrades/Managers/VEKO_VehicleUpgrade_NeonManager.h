#pragma once
// Customization manager of the underbody neon: one projector whose material is the chosen neon.
#include <memory>
#include <vector>

#include "engine/render/AssetField.h"
#include "engine/render/Material.h"
#include "vehicle/Base/IVEKO_UpgradeComponent.h"
#include "vehicle/Base/VEKO_UpgradeComponent.h"
#include "vehicle/Upgrades/VEKO_VehicleUpgrade_Neon.h"

class VEKO_VehicleUpgrade_NeonManager : public VEKO_UpgradeComponent, public IVEKO_UpgradeComponent {
 public:
  CD_COMPONENT(VEKO_VehicleUpgrade_NeonManager, VEKO_UpgradeComponent)

  int index = -1;                                        ///< chosen entry of `neons`; -1 none
  std::vector<std::shared_ptr<engine::Material>> neons;  ///< the neon materials on offer
  std::shared_ptr<engine::Material> neon_Null;           ///< an empty neon

  CD_FIELDS(neons, neon_Null)

  // The part's own registration serves both interfaces.
  void Initialize(VEKO_CarController* car) override { VEKO_UpgradeComponent::Initialize(car); }
  void Initialize();
  // Created below the manager when the car has none; never null.
  VEKO_VehicleUpgrade_Neon* Neon();
  int FindMaterialIndex(const std::shared_ptr<engine::Material>& material) const;
  void Upgrade(std::shared_ptr<engine::Material> material);
  void UpgradeWithoutSave(std::shared_ptr<engine::Material> material);
  void Restore();
  void DisableAll();
  void EnableAll();

 private:
  engine::Ref<VEKO_VehicleUpgrade_Neon> neon_;
};
