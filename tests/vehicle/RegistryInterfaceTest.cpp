/*
 * Covers the scene manager's record of cars, player and camera, and the static VEKO commands that
 * act on it. Cars enter the record when they switch on, and the change event follows on a later
 * frame, so tests advance frames before counting events. Commands called without a car act on the
 * active player vehicle. Some commands change flags at once while their work is done in a frame,
 * and the checks are placed on both sides of that step.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "VekoTestCar.h"
#include "engine/core/Transform.h"
#include "vehicle/AI/VEKO_AI.h"
#include "vehicle/Camera/VEKO_Camera.h"
#include "vehicle/Event/VEKO_Events.h"
#include "vehicle/Interface/VEKO.h"
#include "vehicle/Manager/VEKO_SceneManager.h"
#include "vehicle/Manager/VEKO_SkidmarksManager.h"
#include "vehicle/Others/VEKO_Damage.h"
#include "vehicle/Vehicle/VEKO_Engine.h"
#include "vehicle/Vehicle/VEKO_Gearbox.h"

using namespace veko_test;

TEST(VehicleRegistry, LastSwitchedOnCarBecomesPlayerAndChangeEventsFireNextFrame) {
  VekoWorld t;
  VEKO_SceneManager* reg = VEKO_SceneManager::Instance();
  int changed = 0;
  // The lambda holds a reference to the local counter and the event is static, so the id is kept
  // for Unsubscribe at the end.
  auto id = VEKO_Events::OnVehicleChanged.Subscribe([&] { ++changed; });
  auto& a = MakeHub(t.world, "A");
  auto& b = MakeHub(t.world, "B");
  EXPECT_EQ(reg->activePlayerVehicle.get(), &b);
  EXPECT_EQ(reg->allVehicles.size(), 2u);
  EXPECT_EQ(changed, 0);
  t.Frames(1);
  // Two cars took the player slot within the same frame, yet one event is raised for both.
  EXPECT_EQ(changed, 1);
  reg->RegisterPlayer(&a);
  // Two frames pass to show that one registration raises one event and does not repeat it.
  t.Frames(2);
  EXPECT_EQ(changed, 2);
  a.sceneObject().SetActive(false);
  // Switching off removes the car from the list while the player handle still holds it, so the two
  // records can differ.
  EXPECT_EQ(reg->allVehicles.size(), 1u);
  EXPECT_EQ(reg->activePlayerVehicle.get(), &a);  // a switched-off player car stays registered
  t.world.Destroy(&a.sceneObject());
  t.Frames(1);
  EXPECT_EQ(reg->activePlayerVehicle.get(), nullptr);  // a destroyed one does not
  VEKO_Events::OnVehicleChanged.Unsubscribe(id);
}

TEST(VehicleRegistry, AChaseCameraSwitchedOnBeforeTheRegistryStillFollowsThePlayer) {
  engine::World world;
  // The camera is switched on while there is no VEKO_SceneManager in the world, so it depends on
  // the manager picking it up when that is added.
  auto& cam = world.CreateObject("Main Camera").AddComponent<VEKO_Camera>();
  auto& reg = world.CreateObject("Managers").AddComponent<VEKO_SceneManager>();
  EXPECT_EQ(reg.activePlayerCamera.get(), &cam);
}

TEST(VehicleRegistry, AICarIsListedButNeverThePlayer) {
  VekoWorld t;
  VEKO_SceneManager* reg = VEKO_SceneManager::Instance();
  auto& root = t.world.CreateObject("AICar");
  // The car is put together while switched off so that the AI part is in place when the hub wakes.
  // A hub waking without it would register as the player.
  root.SetActive(false);
  auto& car = root.AddComponent<VEKO_CarController>();
  auto& addons = AddPart<VEKO_OtherAddons>(root, "Addons");
  AddPart<VEKO_AI>(addons.sceneObject(), "AI");
  root.SetActive(true);
  EXPECT_EQ(reg->activePlayerVehicle.get(), nullptr);
  ASSERT_EQ(reg->allVehicles.size(), 1u);
  EXPECT_EQ(reg->allVehicles[0].get(), &car);
}

TEST(VehicleRegistry, TransportWithAndWithoutClearingMotion) {
  VekoWorld t;
  VEKO_SceneManager* reg = VEKO_SceneManager::Instance();
  auto& car = MakeHub(t.world);
  // Gives the car a motion that can be told from a reset: the move with false keeps the 10, and
  // the second move brings it to zero.
  car.Rigid()->SetVelocity({0, 0, 10});
  reg->Transport(&car, {5, 1, 5}, engine::Quaternion::identity(), false);
  EXPECT_NEAR(car.Rigid()->velocity().z, 10, 1e-4f);
  EXPECT_EQ(car.transform().position(), engine::Vector3(5, 1, 5));
  // Without a car argument the active player vehicle is moved, and its motion is cleared.
  reg->Transport({1, 1, 1}, engine::Quaternion::identity());
  EXPECT_EQ(car.Rigid()->velocity(), engine::Vector3::zero());
}

TEST(VehicleRegistry, WorkerCheckFollowsTheSetting) {
  for (bool allowed : {false, true}) {
    VekoWorld t;
    // The setting is written before Instance() creates the manager, because the worker check
    // follows the value it finds.
    VEKO_Settings::Instance()->multithreading = allowed;
    engine::LogCapture cap;
    VEKO_SceneManager* reg = VEKO_SceneManager::Instance();
    // Frames here pass faster than wall time; give the pool's thread real time to run the empty task.
    for (int i = 0; i < 80; ++i) {
      t.Frames(1);
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    EXPECT_EQ(reg->mutlithreadingSupported, allowed);
    EXPECT_EQ(reg->multithreadStarted, allowed);
    // Turning the setting off is a normal choice, so it must not produce this line either.
    EXPECT_FALSE(cap.Contains("Multithreading is disabled"));
    EXPECT_FALSE(reg->terrainsInitialized);  // no terrains in this scene
  }
}

TEST(VehicleInterface, SpawnRegistersAndStartsWithoutDelay) {
  VekoWorld t;
  auto& prefab = MakeHub(t.world, "Prefab");
  AddPart<VEKO_Engine>(prefab.sceneObject(), "Engine");
  // The prefab is switched off, so the car that becomes the player is the spawned copy and not the
  // original.
  prefab.sceneObject().SetActive(false);
  VEKO_SceneManager* reg = VEKO_SceneManager::Instance();
  VEKO_CarController* car = VEKO::SpawnVEK(prefab, {0, 1, 0}, engine::Quaternion::identity(), false, false, true);
  ASSERT_NE(car, nullptr);
  EXPECT_EQ(reg->activePlayerVehicle.get(), car);  // through the spawned event
  EXPECT_FALSE(car->canControl);
  EXPECT_TRUE(car->Engine()->engineRunning);
  // No frame has passed since the spawn, so the engine was set running directly and did not go
  // through the timed start.
  EXPECT_FALSE(car->Engine()->engineStarting);
}

TEST(VehicleInterface, SettingsCommandsLogTheirLines) {
  VekoWorld t;
  engine::LogCapture cap;
  VEKO::SetMobileController(VEKO_Settings::MobileController::Joystick);
  EXPECT_TRUE(cap.Contains("Mobile Controller has been changed to Joystick"));
  VEKO::SetBehavior(2);
  EXPECT_TRUE(cap.Contains("Behavior has been changed to 2"));
  // SelectedBehaviorType gives null while the override is off, so getting a name back shows that
  // SetBehavior also put the override in force.
  EXPECT_EQ(VEKO_Settings::Instance()->SelectedBehaviorType()->behaviorName, "Racing");
}

TEST(VehicleInterface, GearboxControlAndExternalControl) {
  VekoWorld t;
  auto& car = MakeHub(t.world);
  auto& g = AddPart<VEKO_Gearbox>(car.sceneObject(), "Gearbox");
  VEKO::SetAutomaticGear(&car, false);
  EXPECT_EQ(g.transmissionType, VEKO_Gearbox::TransmissionType::Manual);
  VEKO::SetAutomaticGear(&car, true);
  EXPECT_EQ(g.transmissionType, VEKO_Gearbox::TransmissionType::Automatic);
  VEKO::SetExternalControl(&car, true);
  EXPECT_TRUE(car.externalControl);
  // External control leaves canControl set. Code that asks whether the player may drive has to use
  // IsControllableByPlayer, which takes both into account.
  EXPECT_TRUE(car.canControl);
  EXPECT_FALSE(car.IsControllableByPlayer());
}

TEST(VehicleInterface, RepairAndSkidmarkCleaningAreGuarded) {
  VekoWorld t;
  VEKO_SceneManager::Instance();
  auto& plain = MakeHub(t.world, "Plain");
  engine::LogCapture cap;
  // A car without the damage part gets a log line and nothing else.
  VEKO::Repair(&plain);
  EXPECT_TRUE(cap.Contains("has no VEKO_Damage"));
  VEKO::CleanSkidmarks(42);
  EXPECT_TRUE(cap.Contains("nothing cleaned"));
  VEKO::StartStopReplay(&plain);  // no recorder: nothing

  // Made after Plain, so this car is now the active player vehicle, the one that Repair() without
  // an argument acts on.
  auto& dented = MakeHub(t.world, "Dented");
  auto& dmg = AddPart<VEKO_Damage>(dented.sceneObject(), "Damage");
  dmg.repaired = false;
  VEKO::Repair();
  // The call raises a request flag; the repair is done during the next frame, which clears the
  // flag and sets repaired.
  EXPECT_TRUE(dmg.repairNow);
  t.Frames(1);
  EXPECT_FALSE(dmg.repairNow);
  EXPECT_TRUE(dmg.repaired);
}

TEST(VehicleRegistry, StoredRebindsAreSavedWhenSwitchedOffOnlyWithTheSetting) {
  VEKO_Settings* settings = VEKO_Settings::Instance();
  // The settings object is used across both worlds below, so the old value is remembered and put
  // back at the end.
  const bool keep = settings->autoSaveLoadInputRebind;
  for (bool autoRebind : {false, true}) {
    VekoWorld t;
    settings->autoSaveLoadInputRebind = autoRebind;
    auto& store = engine::KeyValueStore::Shared();
    // The store is shared as well. Without the deletion, a key saved earlier would be found in the
    // pass that must not save.
    store.DeleteKey("rebinds");
    VEKO_SceneManager* reg = VEKO_SceneManager::Instance();
    t.Frames(1);
    // Switching the manager off is the moment of saving, so the key is looked up straight
    // afterwards.
    reg->SetEnabled(false);
    EXPECT_EQ(store.HasKey("rebinds"), autoRebind);
  }
  settings->autoSaveLoadInputRebind = keep;
}
