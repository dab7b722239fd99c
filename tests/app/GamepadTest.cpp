// A game controller drives the demo car through SDL's game-controller events, as a player's pad would:
// SDL's virtual joystick stands in for the device, and the events go through the app's own feed.
#include <SDL.h>
#include <gtest/gtest.h>

#include "app/SdlInput.h"
#include "engine/math/Mathf.h"
#include "vehicle/Camera/VEKO_Camera.h"
#include "vehicle/Inputs/VEKO_Input.h"
#include "vehicle/Manager/VEKO_SceneManager.h"
#include "vehicle/UI/VEKO_UILayouts.h"
#include "vehicle/controls/ControlsTestSupport.h"

namespace {

class VirtualPad {
 public:
  VirtualPad() {
    SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
    ok_ = SDL_Init(SDL_INIT_GAMECONTROLLER | SDL_INIT_EVENTS) == 0;
    if (!ok_) return;
    index_ = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, SDL_CONTROLLER_AXIS_MAX,
                                       SDL_CONTROLLER_BUTTON_MAX, 0);
    joystick_ = index_ >= 0 ? SDL_JoystickOpen(index_) : nullptr;
    ok_ = joystick_ != nullptr;
  }
  ~VirtualPad() {
    if (joystick_) SDL_JoystickClose(joystick_);
    if (index_ >= 0) SDL_JoystickDetachVirtual(index_);
    SDL_Quit();
  }
  bool ok() const { return ok_; }
  void Axis(SDL_GameControllerAxis a, Sint16 v) { SDL_JoystickSetVirtualAxis(joystick_, a, v); }
  void Button(SDL_GameControllerButton b, bool down) { SDL_JoystickSetVirtualButton(joystick_, b, down ? 1 : 0); }
  // Hands every pending SDL event to the app's feed.
  void Pump(citydrive::SdlInput& feed) {
    SDL_JoystickUpdate();
    SDL_Event ev;
    while (SDL_PollEvent(&ev)) feed.Handle(ev, 800, 600);
  }

 private:
  bool ok_ = false;
  int index_ = -1;
  SDL_Joystick* joystick_ = nullptr;
};

class GamepadDriveTest : public controls_test::ControlsTest {
 protected:
  GamepadDriveTest() {
    VEKO_UILayouts::RegisterAll();
    engine::Json scene;
    EXPECT_TRUE(engine::Assets::ReadJsonFile(veko_test::AssetsRoot() + "/scenes/DemoBlank.json", scene));
    w.world.LoadSceneFromJson(scene, "DemoBlank", 0, "scenes/DemoBlank.json");
    registry = VEKO_SceneManager::Instance();
    Frames(10);
  }
  // Frames with the pad's events fed before each, as the app's loop does.
  void Drive(int frames) {
    for (int i = 0; i < frames; ++i) {
      pad.Pump(feed);
      Frames(1);
    }
  }
  VEKO_CarController* Car() { return registry->activePlayerVehicle.get(); }

  VirtualPad pad;
  citydrive::SdlInput feed;
  VEKO_SceneManager* registry = nullptr;
};

TEST_F(GamepadDriveTest, TriggersStickAndButtonsDriveTheCarThroughTheControllerPath) {
  ASSERT_TRUE(pad.ok()) << SDL_GetError();
  ASSERT_NE(Car(), nullptr);
  const auto* input = Car()->GetComponentInChildren<VEKO_Input>();
  ASSERT_NE(input, nullptr);
  const engine::Vector3 start = Car()->transform().position();

  pad.Axis(SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 32767);
  Drive(150);
  EXPECT_NEAR(input->inputs->throttleInput, 1, 0.01f);
  EXPECT_GT(engine::Vector3::Dot(Car()->transform().position() - start, Car()->transform().forward()), 5);
  EXPECT_GT(Car()->speed, 15);

  // The stick steers: the heading turns right.
  pad.Axis(SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 0);
  pad.Axis(SDL_CONTROLLER_AXIS_LEFTX, 32767);
  const float heading = Car()->transform().eulerAngles().y;
  Drive(50);
  EXPECT_GT(input->inputs->steerInput, 0.5f);
  EXPECT_GT(engine::Mathf::DeltaAngle(heading, Car()->transform().eulerAngles().y), 3);

  // The left trigger brakes, the south button pulls the handbrake.
  pad.Axis(SDL_CONTROLLER_AXIS_LEFTX, 0);
  pad.Axis(SDL_CONTROLLER_AXIS_TRIGGERLEFT, 32767);
  pad.Button(SDL_CONTROLLER_BUTTON_A, true);
  const float before = Car()->speed;
  Drive(25);
  EXPECT_GT(input->inputs->brakeInput, 0.9f);

  EXPECT_NEAR(input->inputs->handbrakeInput, 1, 0.01f);
  EXPECT_LT(Car()->speed, before - 5);

  // Select changes the camera.
  auto* camera = registry->activePlayerCamera.get();
  ASSERT_NE(camera, nullptr);
  const auto mode = camera->cameraMode;
  pad.Button(SDL_CONTROLLER_BUTTON_BACK, true);
  Drive(1);
  pad.Button(SDL_CONTROLLER_BUTTON_BACK, false);
  Drive(2);
  EXPECT_NE(camera->cameraMode, mode);
}

}  // namespace
