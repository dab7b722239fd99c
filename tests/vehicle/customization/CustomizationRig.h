/*
 * Assembles a complete customizable car from member initialisers, so a test only has to declare
 * one rig. The declaration order is the build order: the world, the car in it, the parts on the
 * car, then the customizer and the managers placed under it. The two helper functions at the end
 * add items and meshes that only some tests need. Each rig clears its saved loadout while it is
 * built, so a save made by one test is not read by the next.
 */
#pragma once
// A car with engine, brakes on two axles, stability, differential, nitrous and a customizer carrying every
// customization manager, for the customization tests.
#include "../VekoTestCar.h"
#include "engine/render/MeshBuilder.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "vehicle/Customization/VEKO_Customizer.h"
#include "vehicle/Others/VEKO_Nos.h"
#include "vehicle/Upgrades/Managers/VEKO_VehicleUpgrade_CustomizationManager.h"
#include "vehicle/Upgrades/Managers/VEKO_VehicleUpgrade_DecalManager.h"
#include "vehicle/Upgrades/Managers/VEKO_VehicleUpgrade_NeonManager.h"
#include "vehicle/Upgrades/Managers/VEKO_VehicleUpgrade_PaintManager.h"
#include "vehicle/Upgrades/Managers/VEKO_VehicleUpgrade_SirenManager.h"
#include "vehicle/Upgrades/Managers/VEKO_VehicleUpgrade_SpoilerManager.h"
#include "vehicle/Upgrades/Managers/VEKO_VehicleUpgrade_UpgradeManager.h"
#include "vehicle/Upgrades/Managers/VEKO_VehicleUpgrade_WheelManager.h"
#include "vehicle/Vehicle/VEKO_Differential.h"
#include "vehicle/Vehicle/VEKO_Engine.h"
#include "vehicle/Vehicle/VEKO_Stability.h"

namespace veko_test {

struct CustomRig {
  // Must stay the first member: everything below lives in this world, and members are destroyed in
  // reverse order.
  VekoWorld t;
  VEKO_CarController& car = MakeHub(t.world, "Custom");
  VEKO_Engine& engine = AddPart<VEKO_Engine>(car.sceneObject(), "Engine");
  VEKO_Stability& stability = AddPart<VEKO_Stability>(car.sceneObject(), "Stability");
  VEKO_Differential& differential = AddPart<VEKO_Differential>(car.sceneObject(), "Differential");
  VEKO_Axles& axles = AddPart<VEKO_Axles>(car.sceneObject(), "Axles");
  VEKO_Axle& front = AddAxle(axles, "Front", 1.3f);
  VEKO_Axle& rear = AddAxle(axles, "Rear", -1.3f);
  VEKO_OtherAddons& addons = AddPart<VEKO_OtherAddons>(car.sceneObject(), "Addons");
  VEKO_Nos& nos = AddPart<VEKO_Nos>(addons.sceneObject(), "Nos");
  // Initialised by a member function, which is allowed here because it uses only car, already
  // bound above. The managers that follow need this reference in turn.
  VEKO_Customizer& customizer = Customizer();
  VEKO_VehicleUpgrade_UpgradeManager& upgrades = Manager<VEKO_VehicleUpgrade_UpgradeManager>("Upgrades");
  VEKO_VehicleUpgrade_CustomizationManager& tuning = Manager<VEKO_VehicleUpgrade_CustomizationManager>("Tuning");
  VEKO_VehicleUpgrade_PaintManager& paint = Manager<VEKO_VehicleUpgrade_PaintManager>("Paint");
  VEKO_VehicleUpgrade_WheelManager& wheels = Manager<VEKO_VehicleUpgrade_WheelManager>("Wheels");
  VEKO_VehicleUpgrade_SpoilerManager& spoilers = Manager<VEKO_VehicleUpgrade_SpoilerManager>("Spoilers");
  VEKO_VehicleUpgrade_SirenManager& sirens = Manager<VEKO_VehicleUpgrade_SirenManager>("Sirens");
  VEKO_VehicleUpgrade_DecalManager& decals = Manager<VEKO_VehicleUpgrade_DecalManager>("Decals");
  VEKO_VehicleUpgrade_NeonManager& neons = Manager<VEKO_VehicleUpgrade_NeonManager>("Neons");

  VEKO_Customizer& Customizer() {
    auto& c = AddPart<VEKO_Customizer>(car.sceneObject(), "Customizer");
    c.saveFileName = "CustomLoadout";
    // The key-value store is shared by the whole process and outlives the rig. A loadout left
    // there by another test would otherwise be found under this name.
    engine::KeyValueStore::Shared().DeleteKey("CustomLoadout");
    return c;
  }
  // Places a manager under the customizer's object rather than directly on the car. It may only
  // run once customizer is bound, so new manager members belong below it.
  template <class M>
  M& Manager(const char* name) {
    return AddPart<M>(customizer.sceneObject(), name);
  }
  // Siren and spoiler items under their managers, listed in order.
  void AddSirensAndSpoilers(int n) {
    // Item i of each list is the i-th child made here, so after a call with 2 the valid indices
    // are 0 and 1. A second call appends to the lists.
    for (int i = 0; i < n; ++i) {
      sirens.sirens.emplace_back(&AddPart<VEKO_VehicleUpgrade_Siren>(sirens.sceneObject(), "Siren"));
      spoilers.spoilers.emplace_back(&AddPart<VEKO_VehicleUpgrade_Spoiler>(spoilers.sceneObject(), "Spoiler"));
    }
  }
  // Gives each stock wheel model the templates' stock look: a unit cylinder scaled to 0.6 m across, 0.12 wide.
  void GiveWheelsMeshes() {
    for (VEKO_Axle* axle : {&front, &rear})
      for (VEKO_WheelCollider* w : {axle->leftWheelCollider.get(), axle->rightWheelCollider.get()}) {
        // Requires both wheels of each axle to have a model, since the references are followed
        // without a check.
        auto& model = w->wheelModel->sceneObject();
        // The cylinder's axis is its local y, so y carries the width. The 0.6 m across matches the
        // stock wheel radius of 0.3 m that the wheel tests expect back.
        model.transform().SetLocalScale({0.6f, 0.12f, 0.6f});
        model.AddComponent<engine::MeshFilter>().SetMesh(engine::MeshBuilder::MakeCylinder());
        model.AddComponent<engine::MeshRenderer>();
      }
  }
};

}  // namespace veko_test
