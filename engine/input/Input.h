#pragma once
// The polled input API (keys, named axes, mouse, touches, tilt) and the feeding side the app and tests use.
//
// Frame contract: feed events any time (SDL2 in the app, directly in tests), then call
// Input::BeginFrame(dt) once before the world steps. Edges (GetKeyDown/Up) and per-frame deltas refer to
// what happened between the last two BeginFrame calls; actions and rebinds are evaluated there too.
#include <memory>
#include <string>
#include <string_view>

#include "engine/input/Gamepad.h"
#include "engine/input/InputAxes.h"
#include "engine/input/KeyCode.h"
#include "engine/input/Mouse.h"
#include "engine/input/Touch.h"
#include "engine/math/Vector.h"

namespace engine {

class Input {
 public:
  // ---- polled ----
  static bool GetKey(KeyCode key);
  static bool GetKeyDown(KeyCode key);
  static bool GetKeyUp(KeyCode key);
  static bool anyKey();
  static bool anyKeyDown();
  // Smoothed (gravity, sensitivity, snap) and raw (-1, 0 or 1 for buttons) axis values; an unknown
  // name logs once and reads 0.
  static float GetAxis(std::string_view name);
  static float GetAxisRaw(std::string_view name);
  static Vector3 mousePosition();
  static Vector2 mouseScrollDelta();
  static bool mousePresent();
  static bool GetMouseButton(int button);
  static bool GetMouseButtonDown(int button);
  static bool GetMouseButtonUp(int button);
  static int touchCount();
  // Touch `i` of this frame; a default touch (with a log line) when out of range.
  static Touch GetTouch(int index);
  static bool touchSupported();
  static Vector3 acceleration();
  // Text typed during the last frame (UTF-8).
  static const std::string& inputString();

  // The axes table: the given one, else settings/InputAxes.json, else the defaults.
  static void SetAxes(std::shared_ptr<InputAxes> axes);
  static const InputAxes& axes();

  // ---- feeding ----
  static void FeedKey(KeyCode key, bool down);
  static void FeedText(std::string_view utf8);
  static void FeedMousePosition(Vector2 screenPixels);
  static void FeedMouseButton(int button, bool down);
  static void FeedMouseScroll(Vector2 delta);
  static void FeedTouch(int fingerId, TouchPhase phase, Vector2 position);
  static void FeedAcceleration(Vector3 g);                      // adds an accelerometer on first use
  static void FeedGamepadButton(Gamepad::Button b, bool down);  // adds a gamepad on first use
  static void FeedGamepadAxis(Gamepad::Axis a, float value);

  // Advances a frame: latches edges, runs the axes with `unscaledDeltaTime` (negative: the current
  // world's unscaled frame time), evaluates actions and rebinds.
  static void BeginFrame(float unscaledDeltaTime = -1);
  // Clears every device, axis and the table (tests).
  static void Reset();
};

}  // namespace engine
