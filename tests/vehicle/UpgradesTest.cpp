/*
 * Checks that upgrade levels reach the parts they change. An engine level travels from the loadout
 * through the customizer and the upgrade manager to the engine's maximum torque, while the
 * nitrogen level comes from the key-value store and lengthens the nitrous timer. Upgrades act when
 * Initialize runs, so levels, efficiency and stock values must be written before it. The last
 * tests cover how the hub lists the managers and what happens without a customizer.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "VekoTestCar.h"
#include "vehicle/Customization/VEKO_Customizer.h"
#include "vehicle/Others/VEKO_Nos.h"
#include "vehicle/Upgrades/Managers/VEKO_VehicleUpgrade_PaintManager.h"
#include "vehicle/Upgrades/Managers/VEKO_VehicleUpgrade_UpgradeManager.h"
#include "vehicle/Upgrades/VEKO_VehicleUpgrade_Engine.h"
#include "vehicle/Upgrades/VEKO_VehicleUpgrade_Nitrogen.h"
#include "vehicle/Vehicle/VEKO_Engine.h"

using namespace veko_test;

namespace {

// A hub with an engine, nitrous, a customizer and an upgrade manager carrying both upgrades.
struct UpgradeRig {
  // The order of the members matters, since they are built from top to bottom and sit on one
  // another. The nitrous needs the addons container or it switches itself off, the manager sits on
  // the customizer, and both upgrades sit on the manager.
  VekoWorld t;
  VEKO_CarController& car = MakeHub(t.world, "Upgraded");
  VEKO_Engine& engine = AddPart<VEKO_Engine>(car.sceneObject(), "Engine");
  VEKO_OtherAddons& addons = AddPart<VEKO_OtherAddons>(car.sceneObject(), "Addons");
  VEKO_Nos& nos = AddPart<VEKO_Nos>(addons.sceneObject(), "Nos");
  VEKO_Customizer& customizer = AddPart<VEKO_Customizer>(car.sceneObject(), "Customizer");
  VEKO_VehicleUpgrade_UpgradeManager& manager =
      AddPart<VEKO_VehicleUpgrade_UpgradeManager>(customizer.sceneObject(), "Upgrades");
  VEKO_VehicleUpgrade_Engine& engineUpgrade = AddPart<VEKO_VehicleUpgrade_Engine>(manager.sceneObject(), "Engine");
  VEKO_VehicleUpgrade_Nitrogen& nitrogen = AddPart<VEKO_VehicleUpgrade_Nitrogen>(manager.sceneObject(), "Nitrogen");
};

}  // namespace

TEST(EngineUpgrade, TorqueGrowsWithLevelFromTheStockValueTakenOnce) {
  UpgradeRig r;
  // Set before the first Initialize, which takes this as the stock value and does not take it
  // again.
  r.engine.maximumTorqueAsNM = 300;
  r.engineUpgrade.efficiency = 1.2f;
  struct Case {
    int level;
    float torque;
  };
  // Levels above 5 count as 5; each call starts again from the stock torque rather than compounding.
  for (Case c : {Case{0, 300}, Case{5, 360}, Case{2, 324}, Case{9, 360}, Case{-3, 300}}) {
    // Torque is stock * (1 + (efficiency - 1) * level / 5). Level 2 gives 300 * (1 + 0.2 * 2 / 5)
    // = 324, even right after level 5 gave 360, and -3 counts as 0.
    r.engineUpgrade.level = c.level;
    r.engineUpgrade.Initialize();
    EXPECT_FLOAT_EQ(r.engine.maximumTorqueAsNM, c.torque) << "level " << c.level;
  }
  EXPECT_FLOAT_EQ(r.engineUpgrade.defEngine, 300);
}

TEST(EngineUpgrade, CustomizerAppliesTheLoadoutLevelThroughTheUpgradeManager) {
  UpgradeRig r;
  r.engine.maximumTorqueAsNM = 250;
  r.engineUpgrade.efficiency = 1.5f;
  // The level is written to the loadout alone. The upgrade component is not touched here, so 250 *
  // 1.5 = 375 can come about only if the customizer passes the level down.
  r.customizer.GetLoadout()->engineLevel = 5;
  r.customizer.Initialize();
  EXPECT_FLOAT_EQ(r.engine.maximumTorqueAsNM, 375);
}

TEST(NitrogenUpgrade, AddsTheStoredLevelToTheNitrousTimer) {
  struct Case {
    bool stored;
    int level;
    float timer;
  };
  // No entry adds nothing; a stored level outside 0..6 is not taken.
  for (Case c : {Case{false, 0, 3}, Case{true, 4, 7}, Case{true, 6, 9}, Case{true, 40, 3}, Case{true, -2, 3}}) {
    // A new rig for each case, because the level is added to the timer and would pile up. From a
    // start of 3, level 4 gives 7 and level 6 gives 9, while 40 and -2 leave 3.
    UpgradeRig r;
    // The shared store is not part of the rig, so the case without an entry has to delete the key
    // itself.
    auto& store = engine::KeyValueStore::Shared();
    if (c.stored) store.SetInt("UpgradedNOSLevel", c.level);
    else
      store.DeleteKey("UpgradedNOSLevel");
    r.nitrogen.Initialize();
    EXPECT_FLOAT_EQ(r.nos.timer, c.timer) << "level " << c.level;
  }
}

TEST(UpgradeManagers, AreUpgradeComponentsTheHubInitialises) {
  UpgradeRig r;
  auto& paint = AddPart<VEKO_VehicleUpgrade_PaintManager>(r.customizer.sceneObject(), "Paint");
  // The paint manager was added after the rig was built, so the hub collects its components again
  // before the list is read.
  r.car.GetAllComponents();
  const auto& upgrades = r.car.upgradeComponents();
  // The list holds interface pointers, so the managers are compared as IVEKO_UpgradeComponent and
  // not by their own types.
  auto has = [&](IVEKO_UpgradeComponent* u) {
    return std::find(upgrades.begin(), upgrades.end(), u) != upgrades.end();
  };
  EXPECT_TRUE(has(&r.manager));
  EXPECT_TRUE(has(&paint));
  EXPECT_EQ(r.manager.CarController(), &r.car);
  EXPECT_EQ(paint.CarController(), &r.car);
}

TEST(UpgradeManagers, WithoutCustomizerTheLoadoutIsMissingWithAnErrorLine) {
  VekoWorld t;
  engine::LogCapture log;
  VEKO_CarController& car = MakeHub(t.world, "Bare");
  // Placed straight on the car with no customizer above it. The manager still finds its hub, whose
  // name appears in the log line, but has no loadout to give.
  auto& manager = AddPart<VEKO_VehicleUpgrade_UpgradeManager>(car.sceneObject(), "Upgrades");
  EXPECT_EQ(manager.Loadout(), nullptr);
  EXPECT_TRUE(log.Contains("Customizer component couldn't found on the Bare!"));
}
