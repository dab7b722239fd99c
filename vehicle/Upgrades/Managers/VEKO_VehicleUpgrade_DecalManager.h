#pragma once
// Customization manager of the four body decals (front, back, left, right), chosen from a material list.
#include <memory>
#include <vector>

#include "engine/render/AssetField.h"
#include "engine/render/Material.h"
#include "vehicle/Base/IVEKO_UpgradeComponent.h"
#include "vehicle/Base/VEKO_UpgradeComponent.h"

#include "vehicle/Upgrades/VEKO_VehicleUpgrade_Decal.h"

class VEKO_VehicleUpgrade_DecalManager : public VEKO_UpgradeComponent, public IVEKO_UpgradeComponent {
 public:
  CD_COMPONENT(VEKO_VehicleUpgrade_DecalManager, VEKO_UpgradeComponent)

  enum Location { Front = 0, Back = 1, Left = 2, Right = 3 };

  engine::Ref<VEKO_VehicleUpgrade_Decal> decalFront, decalBack, decalLeft, decalRight;
  int index_decalFront = -1, index_decalBack = -1, index_decalLeft = -1, index_decalRight = -1;
  std::vector<std::shared_ptr<engine::Material>> decals;  ///< the decal materials on offer
  std::shared_ptr<engine::Material> decal_Null;           ///< an empty decal that blanks a projector

  CD_FIELDS(decalFront, decalBack, decalLeft, decalRight, decals, decal_Null)

  // The part's own registration serves both interfaces.
  void Initialize(VEKO_CarController* car) override { VEKO_UpgradeComponent::Initialize(car); }
  void Initialize();
  int FindMaterialIndex(const std::shared_ptr<engine::Material>& material) const;
  void Upgrade(int location, std::shared_ptr<engine::Material> material);
  void UpgradeWithoutSave(int location, std::shared_ptr<engine::Material> material);
  // Blanks and hides the four decals and forgets their choice.
  void Restore();
  void DisableAll();
  void EnableAll();

 private:
  VEKO_VehicleUpgrade_Decal* Item(int location);
  int* Index(int location);
  void BlankAll(bool active);
};
