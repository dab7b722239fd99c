#pragma once
// Fixture of the panel tests: a gameplay scene with its player car, a screen canvas with an event system for
// real clicks, and an advert service that either pays at once or has nothing ready.
#include <string>
#include <vector>

#include "city/CityTest.h"
#include "city/UI/NAVO_Adverts.h"
#include "engine/core/Assets.h"
#include "engine/render/Screen.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/UIDriver.h"
#include "support/ScreenRect.h"

namespace panels_test {

class PanelsTest : public city_test::CityTest {
 protected:
  void SetUp() override {
    engine::Screen::SetSize(1280, 720);
    // Every request is seen; the reward runs only while an advert is "ready".
    NAVO_Adverts::rewardReadyHook() = [] { return true; };
    NAVO_Adverts::rewardHook() = [this](std::function<void()> reward, const std::string& placement,
                                        std::function<void()>) {
      placements.push_back(placement);
      if (advertReady && reward) reward();
    };
    NAVO_Adverts::interstitialHook() = [this](std::function<void()>) { ++interstitials; };
    gm = &MakeGameplay();
    hud->TaskPanel.Reset(&world.CreateObject("TaskPanel"));
    world.CreateObject("EventSystem").AddComponent<engine::EventSystem>();
    canvas = &testing_support::ScreenCanvas(world);
    Seconds(0.3f);  // the player car is spawned
  }
  void TearDown() override {
    NAVO_Adverts::rewardReadyHook() = nullptr;
    NAVO_Adverts::rewardHook() = nullptr;
    NAVO_Adverts::interstitialHook() = nullptr;
  }

  // A layout of assets/ui placed on the canvas, switched off until a test opens it.
  engine::SceneObject& Layout(const std::string& name, bool active = false) {
    auto t = engine::Assets::Template("ui/" + name);
    EXPECT_TRUE(t) << name;
    engine::SceneObject* o = world.Instantiate(*t, canvas);
    o->SetActive(active);
    return *o;
  }
  bool Click(const std::string& path) { return engine::UIDriver::Click(world, "Canvas/" + path); }

  NAVO_GameplayManager* gm = nullptr;
  engine::SceneObject* canvas = nullptr;
  bool advertReady = true;
  std::vector<std::string> placements;
  int interstitials = 0;
};

}  // namespace panels_test
