/*
 * Places shipped templates in a test world and checks that they come out complete: story cars with
 * a driver, routes with waypoints and brake zones. A last test starts from an empty object instead
 * and lets the police component equip it. The two template tests finish by scanning the log, so a
 * template that loads with a complaint fails even when its parts are all present.
 */
#include "../CityTest.h"
#include "city/AI/NAVO_AI_Cop.h"
#include "city/Settings/NAVO_Settings.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Assets.h"
#include "engine/physics/BoxCollider.h"
#include "vehicle/AI/VEKO_AI.h"
#include "vehicle/AI/VEKO_AIBrakeZonesContainer.h"
#include "vehicle/AI/VEKO_AIWaypointsContainer.h"
#include "vehicle/Others/VEKO_OtherAddons.h"
#include "vehicle/Others/VEKO_PoliceLights.h"
#include "vehicle/Vehicle/VEKO_CarController.h"

class AITemplatesTest : public city_test::CityTest {
 protected:
  // A name without a template gives null rather than failing here, so the callers assert on the
  // result and add the name to the message.
  engine::SceneObject* Place(const std::string& name) {
    auto tmpl = engine::Assets::Template(name);
    if (!tmpl) return nullptr;
    return world.Instantiate(*tmpl);
  }
  // Warnings count as well as errors, so a test ending with this check needs a log with nothing at
  // Warning level or above.
  bool AnyError() const {
    for (const auto& l : log.lines())
      if (l.level >= engine::LogLevel::Warning) return true;
    return false;
  }
};

TEST_F(AITemplatesTest, MissionCarsCarryTheirDriverAmongTheirAddOns) {
  NAVO_Settings* s = NAVO_Settings::Instance();
  ASSERT_NE(s, nullptr);
  for (const std::string& name : {s->racerVehicle, s->pursuitVehicle}) {
    engine::SceneObject* car = Place(name);
    ASSERT_NE(car, nullptr) << name;
    // The driver is reached through the controller and its add-ons manager, and each link is
    // asserted before the next one is dereferenced.
    VEKO_CarController* hub = car->GetComponent<VEKO_CarController>();
    ASSERT_NE(hub, nullptr) << name;
    ASSERT_NE(hub->OtherAddonsManager(), nullptr) << name;
    EXPECT_NE(hub->OtherAddonsManager()->AI(), nullptr) << name;
  }
  EXPECT_FALSE(AnyError());
}

TEST_F(AITemplatesTest, RoutesAreClosedLoopsWithBrakeZonesOffTheRays) {
  for (const char* name : {"city/NAVO_RaceRoute", "city/NAVO_PursuitRoute"}) {
    engine::SceneObject* route = Place(name);
    ASSERT_NE(route, nullptr) << name;
    Frames(1);
    auto* waypoints = route->GetComponentInChildren<VEKO_AIWaypointsContainer>();
    auto* zones = route->GetComponentInChildren<VEKO_AIBrakeZonesContainer>();
    ASSERT_NE(waypoints, nullptr) << name;
    ASSERT_NE(zones, nullptr) << name;
    ASSERT_GE(waypoints->waypoints.size(), 8u) << name;
    for (size_t i = 0; i < waypoints->waypoints.size(); ++i) {
      VEKO_Waypoint* a = waypoints->waypoints[i].get();
      // The modulo pairs the last waypoint with the first, which is what tests the loop for being
      // closed: with 8 waypoints, index 7 is measured against index 0.
      VEKO_Waypoint* b = waypoints->waypoints[(i + 1) % waypoints->waypoints.size()].get();
      ASSERT_TRUE(a && b) << name;
      // Spacing within the pass distance's reach, so no waypoint is skipped past.
      EXPECT_LE(engine::Vector3::Distance(a->transform().position(), b->transform().position()), 30.0f) << name;
    }
    ASSERT_EQ(zones->brakeZones.size(), 4u) << name;
    for (const auto& z : zones->brakeZones) {
      ASSERT_TRUE(z) << name;
      EXPECT_EQ(z->sceneObject().layer(), engine::LayerMask::NameToLayer("Ignore Raycast"));
      ASSERT_NE(z->zoneCollider(), nullptr);
      // A trigger reports a car entering without blocking it; a solid collider would stand on the
      // road as an obstacle.
      EXPECT_TRUE(z->zoneCollider()->isTrigger);
    }
  }
  EXPECT_FALSE(AnyError());
}

TEST_F(AITemplatesTest, EditorSetUpGivesABarePoliceCarItsSirenSoundAndLights) {
  auto& car = world.CreateObject("Police");
  auto& cop = car.AddComponent<NAVO_AI_Cop>();
  // Reset is called by hand and nothing is attached beforehand, so whatever the checks below find
  // was made or assigned by this one call.
  cop.Reset();
  ASSERT_NE(cop.sirenAudio.get(), nullptr);
  EXPECT_EQ(cop.sirenAudio->sceneObject().name(), "AudioSource_Siren");
  EXPECT_TRUE(cop.sirenAudio->loop);
  EXPECT_FLOAT_EQ(cop.sirenAudio->volume, 0.65f);
  EXPECT_FLOAT_EQ(cop.sirenAudio->minDistance, 10);
  EXPECT_FLOAT_EQ(cop.sirenAudio->maxDistance, 100);
  EXPECT_NE(cop.sirenAudio->clip, nullptr);
  ASSERT_NE(cop.policeSiren.get(), nullptr);
  EXPECT_EQ(cop.policeSiren->transform().parent(), &car.transform());
  EXPECT_FLOAT_EQ(cop.policeSiren->transform().localPosition().y, 1.5f);
  EXPECT_EQ(cop.policeSiren->redLights.size(), 2u);
  EXPECT_EQ(cop.policeSiren->blueLights.size(), 2u);
}

