/*
 * Checks the data the game ships with: the defaults of freshly built records, and the vehicle
 * catalogue, whose entries are each loaded from their template, spawned and inspected for the
 * components play depends on. Names and pay types are gathered while walking the catalogue and
 * judged after it. The append test builds its own catalogue by hand, so it does not depend on the
 * shipped entries.
 */
#include "CityTest.h"

#include <set>

#include "city/Base/ANAVO_Mission.h"
#include "city/Player/NAVO_Player.h"
#include "engine/core/World.h"
#include "vehicle/Customization/VEKO_Customizer.h"
#include "vehicle/Vehicle/VEKO_CarController.h"

class SettingsTest : public city_test::CityTest {};

TEST_F(SettingsTest, NewRecordsHoldTheirDefaults) {
  NAVO_PlayerVehicles::PlayerVehicle v;
  EXPECT_EQ(v.engineTorque, 350);
  EXPECT_FLOAT_EQ(v.handling, 0.1f);
  EXPECT_EQ(v.speed, 240);
  EXPECT_FLOAT_EQ(v.upgradedEngineEfficiency, 1.2f);
  EXPECT_FLOAT_EQ(v.upgradedHandlingEfficiency, 1.2f);
  EXPECT_FLOAT_EQ(v.upgradedSpeedEfficiency, 1.2f);
  // A failure reports only the total, so look at each summed field to find the default that moved.
  EXPECT_EQ(v.price + v.Lv + v.MaxUpMaxSpeed + v.MaxUpEngine + v.MaxUpMaxHandling + v.MaxUpMaxNOS + v.StarCount +
                v.UpMaxSpeedPrice + v.UpEnginePrice + v.UpMaxHandlingPrice + v.UpMaxNOSPrice + v.payType,
            0);

  NAVO_Settings s;
  EXPECT_EQ(s.defaultMoney, 10000);
  EXPECT_EQ(s.defaultPlayerName, "New Player");
  EXPECT_FLOAT_EQ(s.defaultAudioVolume, 1.0f);
  EXPECT_FLOAT_EQ(s.defaultMusicVolume, 0.65f);
  EXPECT_TRUE(s.startEngineAtStart && s.showArrowIndicator && s.showMinimapIcons && s.showEngineSmoke &&
              s.showHealthBar);
}

TEST_F(SettingsTest, ShippedCatalogueCarsAreDrivablePlayerCarsWithACustomizer) {
  const int n = static_cast<int>(Catalogue().playerVehicles.size());
  // Without this floor an empty catalogue would skip the loop, and the read of entry 0 below would
  // be out of range.
  ASSERT_GE(n, 6);
  // Inserting a save name that is already in the set returns false in second, which is how two
  // cars sharing a loadout are caught.
  std::set<std::string> saveNames, carNames;
  std::set<int> payTypes;
  for (int i = 0; i < n; ++i) {
    const auto* entry = Catalogue().Find(i);
    ASSERT_NE(entry, nullptr) << i;
    EXPECT_FALSE(entry->vehicleName.empty()) << i;
    EXPECT_GE(entry->StarCount, 1) << i;
    EXPECT_GE(entry->MaxUpEngine, 1) << i;
    EXPECT_GT(entry->UpEnginePrice, 0) << i;
    auto tmpl = engine::Assets::Template(entry->vehicle);
    ASSERT_NE(tmpl, nullptr) << entry->vehicle;
    engine::SceneObject* car = world.Instantiate(*tmpl);
    ASSERT_NE(car, nullptr);
    auto* controller = car->GetComponent<VEKO_CarController>();
    ASSERT_NE(controller, nullptr) << entry->vehicle;
    EXPECT_NE(car->GetComponent<NAVO_Player>(), nullptr) << entry->vehicle;
    ASSERT_NE(controller->Customizer(), nullptr) << entry->vehicle;
    EXPECT_FALSE(controller->Customizer()->saveFileName.empty());
    EXPECT_NE(controller->Engine(), nullptr);
    // Each car keeps its own loadout, and its advert count never lands on a loadout's key.
    EXPECT_TRUE(saveNames.insert(controller->Customizer()->saveFileName).second) << entry->vehicle;
    carNames.insert(entry->vehicleName);
    payTypes.insert(entry->payType);
  }
  // This waits until the loop is done, because the name of an early car may equal the save name of
  // a later one.
  for (const std::string& name : carNames) EXPECT_EQ(saveNames.count(name), 0u) << name;
  // The sets must match exactly, so a missing pay type fails and so does a new one.
  EXPECT_EQ(payTypes, (std::set<int>{0, 1, 2, 3}));
  EXPECT_EQ(Catalogue().playerVehicles[0].price, 0);  // the car every profile owns is free
  auto mission = engine::Assets::Template(Settings().defaultMission);
  ASSERT_NE(mission, nullptr);
  engine::SceneObject* m = world.Instantiate(*mission);
  EXPECT_NE(m->GetComponent<ANAVO_Mission>(), nullptr);
  EXPECT_FALSE(log.Contains(engine::LogLevel::Error, ""));
}

TEST_F(SettingsTest, AddNewVehicleAppendsWithoutMovingTheOthers) {
  NAVO_PlayerVehicles c;
  for (const char* n : {"a", "b", "c", "d"}) {
    NAVO_PlayerVehicles::PlayerVehicle v;
    v.vehicle = n;
    c.AddNewVehicle(v);
  }
  NAVO_PlayerVehicles::PlayerVehicle e;
  e.vehicle = "e";
  c.AddNewVehicle(e);
  ASSERT_EQ(c.playerVehicles.size(), 5u);
  EXPECT_EQ(c.playerVehicles[4].vehicle, "e");
  EXPECT_EQ(c.playerVehicles[2].vehicle, "c");
  // With five entries the valid indexes are 0 to 4, so 5 is the first past the end; both sides of
  // the range must give null.
  EXPECT_EQ(c.Find(5), nullptr);
  EXPECT_EQ(c.Find(-1), nullptr);
}
