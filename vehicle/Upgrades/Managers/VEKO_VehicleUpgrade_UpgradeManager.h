#pragma once
// Customization manager of the performance upgrades: owns the engine, brake, handling, speed and nitrous
// items, applies the loadout's levels to them and raises a level one step at a time.
#include "vehicle/Base/IVEKO_UpgradeComponent.h"
#include "vehicle/Base/VEKO_UpgradeComponent.h"

class VEKO_VehicleUpgrade_Engine;
class VEKO_VehicleUpgrade_Brake;
class VEKO_VehicleUpgrade_Handling;
class VEKO_VehicleUpgrade_Speed;
class VEKO_VehicleUpgrade_Nitrogen;

class VEKO_VehicleUpgrade_UpgradeManager : public VEKO_UpgradeComponent, public IVEKO_UpgradeComponent {
 public:
  CD_COMPONENT(VEKO_VehicleUpgrade_UpgradeManager, VEKO_UpgradeComponent)

  // The part's own registration serves both interfaces.
  void Initialize(VEKO_CarController* car) override { VEKO_UpgradeComponent::Initialize(car); }
  void Initialize();
  void Restore();

  // The items; each is created on a child of this manager when there is none.
  VEKO_VehicleUpgrade_Engine* Engine();
  VEKO_VehicleUpgrade_Brake* Brake();
  VEKO_VehicleUpgrade_Handling* Handling();
  VEKO_VehicleUpgrade_Speed* Speed();
  VEKO_VehicleUpgrade_Nitrogen* Nos();

  int EngineLevel();
  int BrakeLevel();
  int HandlingLevel();
  int SpeedLevel();
  int NosLevel();

  void UpgradeEngine();
  void UpgradeBrake();
  void UpgradeHandling();
  void UpgradeSpeed();
  void UpgradeNos();
  // Previews: apply `level` without recording or saving.
  void UpgradeEngineWithoutSave(int level);
  void UpgradeBrakeWithoutSave(int level);
  void UpgradeHandlingWithoutSave(int level);
  void UpgradeSpeedWithoutSave(int level);

  CD_METHODS(UpgradeEngine, UpgradeBrake, UpgradeHandling, UpgradeSpeed, UpgradeNos)

 private:
  template <class T>
  T* Item(engine::Ref<T>& cache, const char* name);
  void RecordAndSave();
  engine::Ref<VEKO_VehicleUpgrade_Engine> engine_;
  engine::Ref<VEKO_VehicleUpgrade_Brake> brake_;
  engine::Ref<VEKO_VehicleUpgrade_Handling> handling_;
  engine::Ref<VEKO_VehicleUpgrade_Speed> speed_;
  engine::Ref<VEKO_VehicleUpgrade_Nitrogen> nos_;
};
