#include "vehicle/Demo/VEKO_DemoScript.h"

#include <cmath>

#include "engine/core/InputScript.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "vehicle/Manager/VEKO_SceneManager.h"
#include "vehicle/Vehicle/VEKO_CarController.h"

// The demo scene names this script in its file; a headless run of that scene feeds it.
[[maybe_unused]] static const bool kRegistered =
    engine::InputScripts::Register("VEKO_DemoScript", &VEKO_DemoScript::Feed);

void VEKO_DemoScript::Feed(int frame, int totalFrames) {
  using engine::Input;
  using engine::KeyCode;
  if (totalFrames <= 0) return;
  const float f = static_cast<float>(frame) / static_cast<float>(totalFrames);
  float speed = 0;
  if (engine::World* w = engine::World::CurrentOrNull())
    if (auto* registry = w->FindObjectOfType<VEKO_SceneManager>())
      if (VEKO_CarController* car = registry->activePlayerVehicle.get()) speed = car->speed;
  const bool stopping = f >= 0.6f;
  Input::FeedKey(KeyCode::W, !stopping);
  Input::FeedKey(KeyCode::D, f >= 0.35f && !stopping);
  // Brake while rolling; once nearly still only the handbrake, so the automatic box does not take a
  // held brake at standstill as a wish to reverse.
  Input::FeedKey(KeyCode::S, stopping && std::fabs(speed) > 5);
  Input::FeedKey(KeyCode::Space, stopping);
}
