#pragma once
// Worlds and cars for the vehicle tests: a fresh world with the game's assets, and cars built in code.
#include <cstdlib>
#include <filesystem>
#include <string>

#include <unistd.h>

#include "engine/core/Assets.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/wheel/WheelCollider.h"
#include "engine/storage/KeyValueStore.h"
#include "vehicle/Manager/VEKO_SceneManager.h"
#include "vehicle/Others/VEKO_OtherAddons.h"
#include "vehicle/Settings/VEKO_Settings.h"
#include "vehicle/Vehicle/VEKO_Axle.h"
#include "vehicle/Vehicle/VEKO_Axles.h"
#include "vehicle/Vehicle/VEKO_CarController.h"
#include "vehicle/Vehicle/VEKO_WheelCollider.h"

namespace veko_test {

inline std::string AssetsRoot() {
  const char* src = std::getenv("CITYDRIVE_SOURCE_DIR");
  return std::string(src ? src : CITYDRIVE_SOURCE_DIR) + "/assets";
}

// A world of its own with the game's assets and a throw-away key-value store.
struct VekoWorld {
  engine::World world;
  VekoWorld() {
    engine::Log::SetConsoleEnabled(false);
    engine::Assets::SetRoot(AssetsRoot());
    auto dir = std::filesystem::temp_directory_path() / "veko_tests";
    std::filesystem::create_directories(dir);
    // Test programs run side by side; the process id keeps their stores apart.
    engine::KeyValueStore::SetSharedPath(dir / ("prefs_" + std::to_string(::getpid()) + "_" +
                                                std::to_string(reinterpret_cast<uintptr_t>(this)) + ".json"));
    settingsBackup = *VEKO_Settings::Instance();
  }
  ~VekoWorld() {
    // The settings record lives for the whole run; every test leaves it as it found it.
    VEKO_Settings* s = VEKO_Settings::Instance();
    s->behaviorSelectedIndex = settingsBackup.behaviorSelectedIndex;
    s->overrideBehavior = settingsBackup.overrideBehavior;
    s->behaviorTypes = settingsBackup.behaviorTypes;
    s->mobileController = settingsBackup.mobileController;
    s->multithreading = settingsBackup.multithreading;
    s->useFixedWheelColliders = settingsBackup.useFixedWheelColliders;
  }
  void Frames(int n, float dt = 0.02f) { world.Run(n, dt); }
  // The shipped test ground (its parked cars included) with the vehicle registry up, ready for a spawn.
  void LoadTestGround() {
    engine::Json scene;
    engine::Assets::ReadJsonFile(AssetsRoot() + "/scenes/TestGround.json", scene);
    world.LoadSceneFromJson(scene, "TestGround", -1);
    VEKO_SceneManager::Instance();
  }
  struct SettingsCopy {
    int behaviorSelectedIndex = 0;
    bool overrideBehavior = true;
    std::vector<VEKO_Settings::BehaviorType> behaviorTypes;
    VEKO_Settings::MobileController mobileController{};
    bool multithreading = true;
    bool useFixedWheelColliders = true;
    SettingsCopy& operator=(const VEKO_Settings& s) {
      behaviorSelectedIndex = s.behaviorSelectedIndex;
      overrideBehavior = s.overrideBehavior;
      behaviorTypes = s.behaviorTypes;
      mobileController = s.mobileController;
      multithreading = s.multithreading;
      useFixedWheelColliders = s.useFixedWheelColliders;
      return *this;
    }
  } settingsBackup;
};

// A car hub with a body and nothing else; parts are added with AddPart.
inline VEKO_CarController& MakeHub(engine::World& w, const std::string& name = "Car", bool withBody = true) {
  auto& root = w.CreateObject(name);
  if (withBody) {
    auto& rb = root.AddComponent<engine::RigidBody>();
    rb.mass = 1200;
    rb.useGravity = false;
  }
  return root.AddComponent<VEKO_CarController>();
}

template <class T>
T& AddPart(engine::SceneObject& parent, const std::string& name) {
  return parent.CreateChild(name).AddComponent<T>();
}

// An axle under the manager with two wheels at the given length position (z) and half track.
inline VEKO_Axle& AddAxle(VEKO_Axles& manager, const std::string& name, float z, float halfTrack = 0.75f) {
  auto& obj = manager.sceneObject().CreateChild(name);
  auto& axle = obj.AddComponent<VEKO_Axle>();
  for (int side = 0; side < 2; ++side) {
    auto& wobj = obj.CreateChild(name + (side == 0 ? "_L" : "_R"));
    // Switched off while it is put together, so the wheel wakes with its model set.
    wobj.SetActive(false);
    wobj.transform().SetLocalPosition({side == 0 ? -halfTrack : halfTrack, 0.4f, z});
    auto& model = wobj.CreateChild("Model");
    wobj.AddComponent<engine::WheelCollider>().radius = 0.3f;
    auto& wheel = wobj.AddComponent<VEKO_WheelCollider>();
    wheel.wheelModel.Reset(&model.transform());
    (side == 0 ? axle.leftWheelCollider : axle.rightWheelCollider).Reset(&wheel);
    wobj.SetActive(true);
  }
  return axle;
}

}  // namespace veko_test
