#pragma once
// A world for the controls tests: the game's assets, a clean input system, an 800x600 screen, a fed-only
// event system, and the settings the controls read put back after each test.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/input/InputSystem.h"
#include "engine/render/Screen.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "vehicle/Inputs/VEKO_InputActionAsset.h"
#include "vehicle/Inputs/VEKO_InputManager.h"
#include "vehicle/Settings/VEKO_Settings.h"
#include "vehicle/UI/VEKO_UIController.h"
#include "vehicle/VekoTestCar.h"
#include "support/ScreenRect.h"

namespace controls_test {

class ControlsTest : public ::testing::Test {
 protected:
  ControlsTest() {
    engine::Input::Reset();
    engine::Screen::SetSize(800, 600);
    VEKO_Settings* s = VEKO_Settings::Instance();
    saved_ = *s;
    VEKO_UIController::activePointers().clear();
  }
  ~ControlsTest() override {
    VEKO_Settings* s = VEKO_Settings::Instance();
    s->mobileControllerEnabled = saved_.mobileControllerEnabled;
    s->useNewInputSystem = saved_.useNewInputSystem;
    s->useInputDebugger = saved_.useInputDebugger;
    s->gyroSensitivity = saved_.gyroSensitivity;
    s->mobileController = saved_.mobileController;
    s->autoSaveLoadInputRebind = saved_.autoSaveLoadInputRebind;
    if (auto asset = VEKO_InputActionAsset::Get()) asset->RemoveAllBindingOverrides();
    VEKO_UIController::activePointers().clear();
    engine::Input::Reset();
  }

  // One frame as the app runs it: devices first, then the world.
  void Frames(int n, float dt = 0.02f) {
    for (int i = 0; i < n; ++i) {
      engine::Input::BeginFrame(dt);
      w.world.Step(dt);
    }
  }

  VEKO_Settings& settings() { return *VEKO_Settings::Instance(); }

  veko_test::VekoWorld w;
  engine::LogCapture log;

 private:
  struct Saved {
    bool mobileControllerEnabled = false, useNewInputSystem = true, useInputDebugger = false,
         autoSaveLoadInputRebind = true;
    float gyroSensitivity = 2.5f;
    VEKO_Settings::MobileController mobileController{};
    Saved& operator=(const VEKO_Settings& s) {
      mobileControllerEnabled = s.mobileControllerEnabled;
      useNewInputSystem = s.useNewInputSystem;
      useInputDebugger = s.useInputDebugger;
      autoSaveLoadInputRebind = s.autoSaveLoadInputRebind;
      gyroSensitivity = s.gyroSensitivity;
      mobileController = s.mobileController;
      return *this;
    }
  } saved_;
};

// Adds a screen canvas and an event system fed only by the test.
struct Ui {
  engine::SceneObject* canvasObj = nullptr;
  engine::EventSystem* events = nullptr;

  explicit Ui(engine::World& world) {
    canvasObj = &world.CreateObject("Canvas");
    canvasObj->AddComponent<engine::Canvas>();
    events = &world.CreateObject("EventSystem").AddComponent<engine::EventSystem>();
    events->readInput = false;
  }
  // A raycast-target rectangle with its bottom-left corner at `pos`, in screen pixels.
  engine::SceneObject& Box(engine::SceneObject& parent, const std::string& name, engine::Vector2 pos,
                           engine::Vector2 size) {
    engine::SceneObject& o = parent.CreateChild(name);
    testing_support::PlaceInPixels(o, pos, size);
    o.AddComponent<engine::Image>();
    return o;
  }
};

}  // namespace controls_test
