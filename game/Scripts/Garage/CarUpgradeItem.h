#pragma once
// The garage's performance rows: per upgrade the shown car's level against its maximum, the price of one more
// level, and the button that buys it with cash on the showroom's car.
#include <vector>

#include "city/Settings/NAVO_PlayerVehicles.h"
#include "engine/core/Component.h"
#include "engine/core/Routine.h"
#include "engine/ui/Button.h"

class VEKO_VehicleUpgrade_UpgradeManager;
class VEKO_Customizer;

class CarUpgradeItem : public engine::Component {
 public:
  CD_COMPONENT(CarUpgradeItem, engine::Component)

  enum class UpgradeType { Speed = 0, Engine = 1, Handling = 2, NOS = 3 };
  static constexpr const char* kFirstUpgradeKey = "Game_First_UpgradeVehicle";
  static constexpr int kSlots = 6;

  std::vector<engine::Ref<engine::SceneObject>> LvItems;      ///< pip i shown while i < level
  std::vector<engine::Ref<engine::SceneObject>> NullLvItems;  ///< slot i shown while i < the car's maximum
  UpgradeType upgradeType = UpgradeType::Speed;
  int upgradePrice = 0;  ///< of one level, from the catalogue at each refresh
  engine::Ref<engine::Button> UpgradeBtn;  ///< children 0 and 1 decorations, child 2 the price text

  CD_FIELDS(LvItems, NullLvItems, upgradeType, UpgradeBtn)

  void OnClickUpgrade();
  void RefreshUI();
  engine::Routine Ref();
  engine::Routine Ref1(NAVO_PlayerVehicles::PlayerVehicle car);
  CD_METHODS(OnClickUpgrade, RefreshUI)

  // The catalogue's maximum and price for this row's upgrade.
  int MaxLevel(const NAVO_PlayerVehicles::PlayerVehicle& car) const;
  int Price(const NAVO_PlayerVehicles::PlayerVehicle& car) const;
  // The level of this row's upgrade on the showroom's copy of the selected car; 0 without one.
  int CurrentLevel() const;

  void Start() override;
  CarUpgradeItem() { SetReceivesUpdates(false); }

  // The refresh from a given catalogue entry; levels still come from the showroom's car.
  void RefreshFrom(const NAVO_PlayerVehicles::PlayerVehicle& car);

 private:
  bool Upgrade(VEKO_VehicleUpgrade_UpgradeManager& manager) const;
};

CD_ENUM_NAMES(CarUpgradeItem::UpgradeType, "Speed", "Engine", "Handling", "NOS")

class CarUpgradePanel : public engine::Component {
 public:
  CD_COMPONENT(CarUpgradePanel, engine::Component)

  std::vector<engine::Ref<CarUpgradeItem>> carUpgradeItems;
  std::vector<engine::Ref<engine::SceneObject>> CarStarsObj;

  CD_FIELDS(carUpgradeItems, CarStarsObj)

  void RefreshUpgradeItems(const NAVO_PlayerVehicles::PlayerVehicle& car);
  void UpdateStarUI();
  void HideOrOpenUpgradeBtn(bool IsOpen);
  // The menu hub (a layer below) reaches the panel by method name.
  CD_METHODS(RefreshUpgradeItems, UpdateStarUI, HideOrOpenUpgradeBtn)

  CarUpgradePanel() { SetReceivesUpdates(false); }
};

// The catalogue entry and the showroom's live copy of the car the menu shows; either may be missing.
struct GarageSelectedCar {
  int index = -1;
  const NAVO_PlayerVehicles::PlayerVehicle* entry = nullptr;
  VEKO_Customizer* customizer = nullptr;
  VEKO_VehicleUpgrade_UpgradeManager* upgrades = nullptr;
  static GarageSelectedCar Find();
};
