#pragma once
// The driving scenes the vehicle benchmarks share: the test ground's static pieces, full cars from the three
// templates at part throttle, and bare wheel-collider rigs of the same size and spacing.
#include <string>
#include <vector>

#include "engine/core/Assets.h"
#include "engine/core/Scene.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/wheel/WheelCollider.h"
#include "vehicle/Inputs/VEKO_Input.h"
#include "vehicle/Interface/VEKO.h"
#include "vehicle/Manager/VEKO_SceneManager.h"
#include "vehicle/Vehicle/VEKO_CarController.h"

namespace bench {

inline std::string AssetsRoot() { return std::string(CITYDRIVE_SOURCE_DIR) + "/assets"; }

// One flat asphalt slab, 2 km square, its top through the origin: 30 s of driving at part throttle never
// reaches its edge, so every wheel of both sides stays on the ground for the whole run. (The test ground's
// 60 m asphalt strip let the circling cars and rigs drive off its side and fall for much of the run.)
inline void LoadGround(engine::World& world) {
  engine::Json box = {{"type", "BoxCollider"}, {"size", {2000, 2, 2000}}, {"material", "VEKO_Asphalt"}};
  engine::Json slab = {{"name", "Slab"}, {"position", {0, -1, 0}}, {"components", {box}}};
  world.LoadSceneFromJson({{"objects", {slab}}}, "Ground", -1);
}

// Slots 120 m apart: the templates circle on diameters of 75-110 m, so no two cars ever meet and both sides
// do the same work (cars spaced a car's width apart crashed into each other and bent their panels).
inline engine::Vector3 SlotPosition(int i) {
  return {(static_cast<float>(i % 10) - 4.5f) * 120.0f, 0.6f, (static_cast<float>(i / 10) - 2.0f) * 120.0f};
}

// Full cars from the three templates, side by side, driving at part throttle. Empty when a template is missing.
inline std::vector<VEKO_CarController*> SpawnCars(int n) {
  VEKO_SceneManager::Instance();
  const char* names[] = {"vehicles/VEKO_Hatchback", "vehicles/VEKO_SportsCoupe", "vehicles/VEKO_SUV"};
  std::vector<VEKO_CarController*> cars;
  for (int i = 0; i < n; ++i) {
    auto tmpl = engine::Assets::Template(names[i % 3]);
    if (!tmpl) return {};
    VEKO_CarController* car =
        VEKO::SpawnVEK(*tmpl, SlotPosition(i), engine::Quaternion::identity(), false, true, true);
    if (!car) return {};
    if (VEKO_Input* in = car->Inputs()) {
      in->overrideExternalInputs = true;
      in->OverrideInputs(VEKO_Inputs(0.3f, 0, 0.1f, 0, 0, 0, {}));
    }
    cars.push_back(car);
  }
  return cars;
}

// The physics wheel alone: a body with a box and four wheels, the same spacing and masses, part throttle on
// the front wheels and a gentle turn, so the rigs circle on the ground as the cars do.
inline void SpawnBareRigs(engine::World& world, int n) {
  for (int i = 0; i < n; ++i) {
    auto& root = world.CreateObject("Rig");
    root.transform().SetPosition(SlotPosition(i));
    auto& rb = root.AddComponent<engine::RigidBody>();
    rb.mass = 1400;
    auto& box = root.AddComponent<engine::BoxCollider>();
    box.center = {0, 0.75f, 0};
    box.size = {1.8f, 0.9f, 4.3f};
    for (int w = 0; w < 4; ++w) {
      auto& o = root.CreateChild("Wheel");
      o.transform().SetLocalPosition({w % 2 ? 0.8f : -0.8f, 0.42f, w < 2 ? 1.3f : -1.3f});
      auto& wc = o.AddComponent<engine::WheelCollider>();
      wc.radius = 0.33f;
      wc.suspensionDistance = 0.2f;
      wc.mass = 56;
      wc.ConfigureVehicleSubsteps(5, 9, 6);
      if (w < 2) {
        wc.motorTorque = 150;
        wc.steerAngle = 4;
      }
    }
  }
}

// A rig as the city benches place it where a car stands: a boxed body on four wheel colliders, rear-driven,
// as light as a car gets.
inline void BareRig(engine::World& world, engine::Vector3 at, engine::Quaternion facing) {
  auto& root = world.CreateObject("Rig");
  root.transform().SetPosition(at);
  root.transform().SetRotation(facing);
  auto& box = root.AddComponent<engine::BoxCollider>();
  box.center = {0, 0.8f, 0};
  box.size = {1.8f, 0.7f, 4.4f};
  root.AddComponent<engine::RigidBody>().mass = 1350;
  const engine::Vector3 spots[4] = {
      {-0.8f, 0.45f, 1.4f}, {0.8f, 0.45f, 1.4f}, {-0.8f, 0.45f, -1.4f}, {0.8f, 0.45f, -1.4f}};
  for (int w = 0; w < 4; ++w) {
    auto& o = root.CreateChild("Wheel");
    o.transform().SetLocalPosition(spots[w]);
    auto& wc = o.AddComponent<engine::WheelCollider>();
    wc.radius = 0.33f;
    wc.suspensionDistance = 0.2f;
    wc.motorTorque = w >= 2 ? 150.0f : 0.0f;
    if (w == 0) wc.ConfigureVehicleSubsteps(5, 9, 6);  // as the cars set their wheels
  }
}

}  // namespace bench
