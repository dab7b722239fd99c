#pragma once
// The car's customization part: owns the loadout, stores it as JSON text under `saveFileName`, applies it
// through the car's eight customization managers and puts the car back to stock.
#include <memory>
#include <string>

#include "vehicle/Base/VEKO_Component.h"
#include "vehicle/Customization/VEKO_CustomizationLoadout.h"

class VEKO_VehicleUpgrade_PaintManager;
class VEKO_VehicleUpgrade_WheelManager;
class VEKO_VehicleUpgrade_UpgradeManager;
class VEKO_VehicleUpgrade_SpoilerManager;
class VEKO_VehicleUpgrade_SirenManager;
class VEKO_VehicleUpgrade_CustomizationManager;
class VEKO_VehicleUpgrade_DecalManager;
class VEKO_VehicleUpgrade_NeonManager;

class VEKO_Customizer : public VEKO_Component {
 public:
  CD_COMPONENT(VEKO_Customizer, VEKO_Component)

  enum class InitializeMethod { AtCreation = 0, WhenEnabled = 1, AtFirstFrame = 2, DelayedWithFixedUpdate = 3 };

  std::string saveFileName;     ///< key-value store key of the loadout; purchase keys start with it
  bool autoLoadLoadout = true;  ///< load the stored loadout at creation
  bool autoSave = false;        ///< managers save right after every change they record
  InitializeMethod initializeMethod = InitializeMethod::AtFirstFrame;

  CD_FIELDS(saveFileName, autoLoadLoadout, autoSave, initializeMethod)

  // Never null: an empty loadout is made when there is none.
  VEKO_CustomizationLoadout* GetLoadout();
  void Save();
  // Replaces the loadout with the stored one; a missing key keeps the one in memory.
  void Load();
  using VEKO_Component::Initialize;
  // Applies the loadout through every manager the car has.
  void Initialize();
  // Back to stock: the stored entry and the loadout go, every manager restores.
  void Delete();
  void Reload() {}
  void HideAll();
  void ShowAll();

  VEKO_VehicleUpgrade_PaintManager* PaintManager();
  VEKO_VehicleUpgrade_WheelManager* WheelManager();
  VEKO_VehicleUpgrade_UpgradeManager* UpgradeManager();
  VEKO_VehicleUpgrade_SpoilerManager* SpoilerManager();
  VEKO_VehicleUpgrade_SirenManager* SirenManager();
  VEKO_VehicleUpgrade_CustomizationManager* CustomizationManager();
  VEKO_VehicleUpgrade_DecalManager* DecalManager();
  VEKO_VehicleUpgrade_NeonManager* NeonManager();

  CD_METHODS(Save, Load, Delete, HideAll, ShowAll)

  void ReloadOnEnable() override;
  void AttachToCarController() override;
  void StartComponent() override;

 private:
  engine::Routine Delayed();
  template <class M>
  M* Find(engine::Ref<M>& cache);

  std::unique_ptr<VEKO_CustomizationLoadout> loadout_ = std::make_unique<VEKO_CustomizationLoadout>();
  engine::Ref<VEKO_VehicleUpgrade_PaintManager> paint_;
  engine::Ref<VEKO_VehicleUpgrade_WheelManager> wheel_;
  engine::Ref<VEKO_VehicleUpgrade_UpgradeManager> upgrade_;
  engine::Ref<VEKO_VehicleUpgrade_SpoilerManager> spoiler_;
  engine::Ref<VEKO_VehicleUpgrade_SirenManager> siren_;
  engine::Ref<VEKO_VehicleUpgrade_CustomizationManager> tuning_;
  engine::Ref<VEKO_VehicleUpgrade_DecalManager> decal_;
  engine::Ref<VEKO_VehicleUpgrade_NeonManager> neon_;
};

CD_ENUM_NAMES(VEKO_Customizer::InitializeMethod, "AtCreation", "WhenEnabled", "AtFirstFrame", "DelayedWithFixedUpdate")
