/*
 * Covers the saved loadout and the upgrades that read and write it. The first tests fix the JSON
 * shape, the round trip and the handling of older or damaged text. The rest raise levels through
 * the upgrade manager and read the effect from the car's own parts. Five levels are the ceiling,
 * and each value is worked out from the stock value, not from the last result, so restoring or
 * applying again gives exact numbers.
 */
#include <gtest/gtest.h>

#include "CustomizationRig.h"
#include "engine/core/JsonParse.h"
#include "vehicle/Upgrades/VEKO_VehicleUpgrade_Brake.h"
#include "vehicle/Upgrades/VEKO_VehicleUpgrade_Engine.h"
#include "vehicle/Upgrades/VEKO_VehicleUpgrade_Nitrogen.h"

using namespace veko_test;

TEST(Loadout, NewRecordStoresThePartsShapeInOrder) {
  VEKO_CustomizationLoadout l;
  const engine::Json j = l.ToJson();
  std::vector<std::string> keys;
  // Keys are gathered in stored order and compared as a list, so moving a field in the writer
  // fails the test even if all fields are there.
  for (auto it = j.begin(); it != j.end(); ++it) keys.push_back(it.key());
  EXPECT_EQ(keys, (std::vector<std::string>{"paint", "spoiler", "siren", "wheel", "engineLevel", "handlingLevel",
                                            "brakeLevel", "speedLevel", "nosLevel", "decalIndexFront", "decalIndexBack",
                                            "decalIndexLeft", "decalIndexRight", "neonIndex", "customizationData"}));
  // Compared as text, which fixes the order of the channels and the number format too. The zero
  // alpha belongs to a car that has not been painted.
  EXPECT_EQ(j["paint"].dump(), R"({"r":1.0,"g":1.0,"b":1.0,"a":0.0})");
  EXPECT_EQ(j["wheel"], -1);
  EXPECT_EQ(j["customizationData"].size(), 24u);
  // The text must be the short 0.2. A float simply widened to double would print as 0.20000000298.
  EXPECT_EQ(j["customizationData"]["suspensionDistanceFront"].dump(), "0.2");
  EXPECT_EQ(j["customizationData"]["suspensionSpringForceRear"], 55000);
  EXPECT_EQ(j["customizationData"]["headlightColor"]["a"], 1);
}

TEST(Loadout, ReadsBackWhatItWroteAndTheOlderShape) {
  VEKO_CustomizationLoadout l;
  l.paint = {1, 0, 0, 1};
  l.wheel = 1;
  l.engineLevel = 2;
  l.customizationData->cambersFront = -2;
  VEKO_CustomizationLoadout back;
  std::string error;
  ASSERT_TRUE(VEKO_CustomizationLoadout::FromJson(l.ToJson(), back, error)) << error;
  // Comparing the two JSON forms covers every stored field, including those this test left at
  // their defaults.
  EXPECT_EQ(back.ToJson(), l.ToJson());

  // The older shape kept paint as an index; its levels and indices carry over, its paint is stock.
  engine::Json old;
  ASSERT_TRUE(engine::TryParseJson(
      R"({"paint":3,"wheel":2,"spoiler":1,"siren":-1,"decal":4,"neon":0,"customization":-1,"engineLevel":3,)"
      R"("handlingLevel":1,"brakeLevel":0,"speedLevel":2,"nosLevel":0})",
      old, error));
  VEKO_CustomizationLoadout migrated;
  ASSERT_TRUE(VEKO_CustomizationLoadout::FromJson(old, migrated, error)) << error;
  EXPECT_TRUE(VEKO_CustomizationLoadout::IsStockPaint(migrated.paint));
  EXPECT_EQ(migrated.wheel, 2);
  EXPECT_EQ(migrated.engineLevel, 3);
  // The older shape has a single decal index, and it becomes the front one.
  EXPECT_EQ(migrated.decalIndexFront, 4);
  EXPECT_EQ(migrated.neonIndex, 0);
  ASSERT_NE(migrated.customizationData, nullptr);

  // A field of the wrong type rejects the whole record rather than half-reading it.
  ASSERT_TRUE(engine::TryParseJson(R"({"wheel":"two"})", old, error));
  EXPECT_FALSE(VEKO_CustomizationLoadout::FromJson(old, migrated, error));
  // The message must name the offending field, so that a broken save can be traced.
  EXPECT_NE(error.find("wheel"), std::string::npos);
}

TEST(Customizer, LoadKeepsTheLoadoutOnAbsentOrBrokenTextAndMakesOneForEmptyText) {
  CustomRig r;
  auto& store = engine::KeyValueStore::Shared();
  // A new record has wheel -1, so 2 serves as a marker: seeing 2 later means the loadout was kept,
  // seeing -1 means it was replaced.
  r.customizer.GetLoadout()->wheel = 2;
  r.customizer.Load();  // key absent
  EXPECT_EQ(r.customizer.GetLoadout()->wheel, 2);
  store.SetString("CustomLoadout", "{not json");
  r.customizer.Load();
  EXPECT_EQ(r.customizer.GetLoadout()->wheel, 2);
  store.SetString("CustomLoadout", "");
  r.customizer.Load();
  EXPECT_EQ(r.customizer.GetLoadout()->wheel, -1);
}

TEST(EngineUpgrade, TorqueSteps400To480AndStopsAtFive) {
  CustomRig r;
  r.engine.maximumTorqueAsNM = 400;
  r.customizer.autoSave = true;
  // Each level adds 4 % of the stock 400, that is 16 Nm, which makes 480 at level five.
  // Compounding from the previous value would already give 432.64 at the second step.
  for (float torque : {416.0f, 432.0f, 448.0f, 464.0f, 480.0f}) {
    r.upgrades.UpgradeEngine();
    EXPECT_FLOAT_EQ(r.engine.maximumTorqueAsNM, torque);
  }
  EXPECT_EQ(r.customizer.GetLoadout()->engineLevel, 5);
  // With autosave on, the five upgrades have written the key. Removing it lets the last check show
  // that a refused sixth upgrade saves nothing.
  engine::KeyValueStore::Shared().DeleteKey("CustomLoadout");
  r.upgrades.UpgradeEngine();
  EXPECT_EQ(r.upgrades.EngineLevel(), 5);
  EXPECT_FALSE(engine::KeyValueStore::Shared().HasKey("CustomLoadout"));
}

TEST(BrakeUpgrade, EachAxleKeepsItsOwnStockAndRestoreResetsEveryAxle) {
  CustomRig r;
  // The axles get different stock values, because a stock shared between them would go unnoticed
  // if both were equal. Both gain 20 % over five levels: 3000 to 3600 and 1500 to 1800.
  r.front.maxBrakeTorque = 3000;
  r.rear.maxBrakeTorque = 1500;
  for (int i = 0; i < 5; ++i) r.upgrades.UpgradeBrake();
  EXPECT_FLOAT_EQ(r.front.maxBrakeTorque, 3600);
  EXPECT_FLOAT_EQ(r.rear.maxBrakeTorque, 1800);
  r.upgrades.Restore();
  EXPECT_FLOAT_EQ(r.front.maxBrakeTorque, 3000);
  EXPECT_FLOAT_EQ(r.rear.maxBrakeTorque, 1500);
  EXPECT_EQ(r.upgrades.BrakeLevel(), 0);
}

TEST(SpeedAndHandlingUpgrades, ReachTheirTopValuesAndRestoreLeavesNitrous) {
  CustomRig r;
  r.differential.finalDriveRatio = 4;
  r.stability.tractionHelperStrength = 0.5f;
  for (int i = 0; i < 5; ++i) {
    r.upgrades.UpgradeSpeed();
    r.upgrades.UpgradeHandling();
    r.upgrades.UpgradeNos();
  }
  // Speed lowers the final drive by 8 % at the top level, from 4 to 3.68, while handling raises
  // the helper by 20 %, from 0.5 to 0.6.
  EXPECT_FLOAT_EQ(r.differential.finalDriveRatio, 4 * 0.92f);
  EXPECT_FLOAT_EQ(r.stability.tractionHelperStrength, 0.6f);
  // The nitrous level is not kept in the loadout, so this field stays 0 although the manager has
  // reached 5. Restore leaves that level alone as well.
  EXPECT_EQ(r.customizer.GetLoadout()->nosLevel, 0);
  r.upgrades.Restore();
  EXPECT_FLOAT_EQ(r.differential.finalDriveRatio, 4);
  EXPECT_EQ(r.upgrades.NosLevel(), 5);
}

TEST(NitrogenUpgrade, EveryBurstLasts3PlusTheLevelAndApplyingAgainDoesNotStack) {
  CustomRig r;
  r.upgrades.UpgradeNos();
  r.upgrades.UpgradeNos();
  EXPECT_FLOAT_EQ(r.nos.timer, 5);
  // Initialising applies the stored level again. With the stock 3 s and level 2 the timer must
  // stay at 5 and not grow to 7 or 9.
  r.customizer.Initialize();
  r.customizer.Initialize();
  EXPECT_FLOAT_EQ(r.nos.timer, 5);
  EXPECT_EQ(engine::KeyValueStore::Shared().GetInt("CustomNOSLevel", -1), 2);
  // A finished burst refills to the upgraded length, not to the stock 3 s.
  r.nos.nosInUse = true;
  r.nos.timer = 0.05f;
  r.t.Frames(1);
  EXPECT_FLOAT_EQ(r.nos.timer, 5);
}

TEST(UpgradeManager, LoadoutLevelsAbove5AreNotTaken) {
  CustomRig r;
  r.upgrades.UpgradeEngine();
  // 7 lies above the ceiling of 5, so the manager must ignore it and keep the level 1 it already
  // had.
  r.customizer.GetLoadout()->engineLevel = 7;
  r.upgrades.Initialize();
  EXPECT_EQ(r.upgrades.EngineLevel(), 1);
}
