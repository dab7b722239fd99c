#pragma once
// Fixture of the game framework's tests: a fresh world, data folder, store and profile, the game's assets, an
// attribution client that records the events sent, and helpers to build a gameplay scene in code.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "city/Base/NAVO.h"
#include "city/Base/NAVO_SpawnPoint.h"
#include "city/Managers/NAVO_GameplayManager.h"
#include "city/Save/NAVO_SaveGameManager.h"
#include "city/Settings/NAVO_PlayerVehicles.h"
#include "city/Settings/NAVO_Settings.h"
#include "city/UI/NAVO_UI_Informer.h"
#include "city/UI/NAVO_UI_Manager.h"
#include "engine/core/Assets.h"
#include "engine/input/Input.h"
#include "engine/physics/BoxCollider.h"
#include "engine/services/AttributionClient.h"
#include "engine/services/ServiceClients.h"
#include "engine/storage/FileUtil.h"
#include "engine/storage/KeyValueStore.h"
#include "support/Harness.h"

namespace city_test {

class RecordingAttribution : public engine::AttributionClient {
 public:
  void TrackEvent(std::string_view name, const engine::Json&) override { events.emplace_back(name); }
  void TrackAdRevenue(const engine::AdRevenue&) override {}
  // Events sent to both analytics services arrive here twice.
  int Count(const std::string& name) const {
    int n = 0;
    for (const auto& e : events) n += e == name;
    return n;
  }
  std::vector<std::string> events;
};

class CityTest : public testing_support::WorldTest {
 protected:
  CityTest() {
    engine::Assets::SetRoot(testing_support::SourceAssets());
    engine::KeyValueStore::SetSharedPath(std::filesystem::path(data.path()) / "prefs.json");
    engine::ServiceClients::SetAttribution(attribution);
    NewRun();
    NAVO::savedTimeScale = -1;
    catalogueBackup = Catalogue().playerVehicles;
    defaultVehicleBackup = Settings().defaultSelectedVehicleIndex;
  }
  ~CityTest() override {
    Catalogue().playerVehicles = catalogueBackup;
    Settings().defaultSelectedVehicleIndex = defaultVehicleBackup;
    engine::Input::Reset();
    engine::ServiceClients::Reset();
    engine::KeyValueStore::ResetShared();
  }

  // A new profile: no file and a new record.
  static void NewRun() { NAVO_SaveGameManager::Delete(); }
  // What a restart of the game sees: the file, and nothing of the last run's memory.
  static void ForgetMemory() {
    NAVO_SaveGameManager::saveData = NAVO_SaveData{};
    NAVO_SaveGameManager::audioVolumeKnown = NAVO_SaveGameManager::musicVolumeKnown = false;
  }

  static NAVO_PlayerVehicles& Catalogue() { return *NAVO_PlayerVehicles::Instance(); }
  static NAVO_Settings& Settings() { return *NAVO_Settings::Instance(); }
  static std::filesystem::path SavePath() { return NAVO_SaveGameManager::FilePath(); }
  static engine::Json SaveJson() {
    std::string text;
    engine::FileUtil::ReadText(SavePath(), text);
    return engine::Json::parse(text, nullptr, false);
  }
  void WriteSave(const std::string& text) { testing_support::WriteFile(SavePath().string(), text); }

  // Frames with the input devices latched before each, as the app does.
  void InputFrames(int frames, float dt = 0.02f) {
    for (int i = 0; i < frames; ++i) {
      engine::Input::BeginFrame(dt);
      world.Step(dt);
    }
  }

  // A gameplay scene: ground, HUD, informer, spawn point and the manager (which wakes at once).
  NAVO_GameplayManager& MakeGameplay(bool withSpawnPoint = true) {
    engine::SceneObject& ground = world.CreateObject("Ground");
    ground.AddComponent<engine::BoxCollider>().size = {400, 1, 400};
    ground.transform().SetPosition({0, -0.5f, 0});
    hud = &world.CreateObject("HUD").AddComponent<NAVO_UI_Manager>();
    informer = &world.CreateObject("Informer").AddComponent<NAVO_UI_Informer>();
    NAVO_GameplayManager& gm = world.CreateObject("GameplayManager").AddComponent<NAVO_GameplayManager>();
    if (withSpawnPoint) {
      engine::SceneObject& sp = world.CreateObject("Spawn");
      sp.transform().SetPosition({20, 0.6f, 0});
      gm.spawnPoint.Reset(&sp.AddComponent<NAVO_SpawnPoint>());
    }
    return gm;
  }

  std::shared_ptr<RecordingAttribution> attribution = std::make_shared<RecordingAttribution>();
  std::vector<NAVO_PlayerVehicles::PlayerVehicle> catalogueBackup;
  int defaultVehicleBackup = 0;
  NAVO_UI_Manager* hud = nullptr;
  NAVO_UI_Informer* informer = nullptr;
};

// Subscribes for the life of the object.
template <class List, class Fn>
class Subscription {
 public:
  Subscription(List& list, Fn fn) : list_(list), id_(list.Subscribe(std::move(fn))) {}
  ~Subscription() { list_.Unsubscribe(id_); }
  Subscription(const Subscription&) = delete;
  Subscription& operator=(const Subscription&) = delete;

 private:
  List& list_;
  uint64_t id_;
};

}  // namespace city_test
