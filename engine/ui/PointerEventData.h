#pragma once
// What one pointer (mouse button or finger) is doing, handed to every pointer handler.
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Serialization.h"
#include "engine/math/Vector.h"

namespace engine {

class SceneObject;
class Graphic;
class Canvas;

// One UI hit; valid for the frame it was made in.
struct RaycastResult {
  Ref<SceneObject> gameObject;
  Ref<Graphic> graphic;
  Canvas* canvas = nullptr;
  int sortingOrder = 0;
  int depth = 0;  ///< drawing order within the canvas; higher is on top
  Vector2 screenPosition;
  bool isValid() const { return static_cast<bool>(gameObject); }
};

class PointerEventData {
 public:
  enum class InputButton { Left, Right, Middle };

  int pointerId = -1;  ///< mouse -1 (left), -2 (right), -3 (middle); touches their finger id
  Vector2 position;    ///< screen pixels, origin bottom-left
  Vector2 delta;       ///< since the previous event of this pointer
  Vector2 pressPosition;
  Vector2 scrollDelta;
  InputButton button = InputButton::Left;
  bool dragging = false;
  bool eligibleForClick = false;
  bool useDragThreshold = true;
  int clickCount = 0;
  float clickTime = 0;   ///< unscaled seconds of the last click
  bool pressed = false;  ///< down and not yet up

  Ref<SceneObject> pointerEnter;     ///< the object the pointer is over (the hit itself)
  Ref<SceneObject> pointerPress;     ///< the object that took the press (down or click handler)
  Ref<SceneObject> rawPointerPress;  ///< the hit under the press, handler or not
  Ref<SceneObject> pointerDrag;      ///< the object that takes drag events
  Ref<SceneObject> pointerClick;     ///< the object that took the last click
  RaycastResult pointerCurrentRaycast;
  RaycastResult pointerPressRaycast;
  std::vector<Ref<SceneObject>> hovered;  ///< pointerEnter and its ancestors that got an enter

  bool used() const { return used_; }
  void Use() { used_ = true; }
  void Reset() { used_ = false; }
  bool IsPointerMoving() const { return delta.sqrMagnitude() > 0; }

 private:
  bool used_ = false;
};

// Event data is never stored in data; this lets data-wired methods take it as their argument.
template <>
struct FieldIO<PointerEventData> {
  static bool Read(const Json&, PointerEventData&, SerialContext&) { return true; }
  static Json Write(const PointerEventData&, SerialContext&) { return nullptr; }
};

}  // namespace engine
