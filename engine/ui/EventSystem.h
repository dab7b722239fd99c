#pragma once
// Turns pointers into UI events: raycasts the canvases and sends down, up, click, enter, exit, move
// and drag events to the topmost hit, bubbling up to the first object that handles each event.
//
// In play it reads engine::Input every Update (the mouse as pointer -1, touches by finger id). Tests
// and tools feed pointers directly with PointerDown/PointerMove/PointerUp, which act at once.
#include <map>
#include <vector>

#include "engine/core/Component.h"
#include "engine/ui/EventHandlers.h"
#include "engine/ui/PointerEventData.h"

namespace engine {

class EventSystem final : public Component {
 public:
  CD_COMPONENT(EventSystem, Component)
  int pixelDragThreshold = 10;  ///< pixels a pressed pointer travels before dragging starts
  bool readInput = true;        ///< false: only fed pointers are processed
  CD_FIELDS(pixelDragThreshold, readInput)

  EventSystem();
  ~EventSystem() override;

  // The most recently enabled event system, or nullptr.
  static EventSystem* current();

  // Every UI hit under `screenPosition`, topmost first.
  std::vector<RaycastResult> RaycastAll(Vector2 screenPosition) const;
  void RaycastAll(const PointerEventData& eventData, std::vector<RaycastResult>& out) const;
  // Whether the pointer (mouse by default) is over a raycast target.
  bool IsPointerOverGameObject(int pointerId = -1) const;

  // Synthetic pointers; the same path the input feed takes.
  void PointerDown(int pointerId, Vector2 position,
                   PointerEventData::InputButton button = PointerEventData::InputButton::Left);
  void PointerMove(int pointerId, Vector2 position);
  void PointerUp(int pointerId, Vector2 position);
  // A touch that ends without a release on its target (cancelled): up without click, then exit.
  void PointerCancel(int pointerId);
  void Scroll(Vector2 position, Vector2 delta);
  // The live data of a pointer, or nullptr when it is not known.
  const PointerEventData* GetPointer(int pointerId) const;

  SceneObject* currentSelectedGameObject() const { return selected_.get(); }
  void SetSelectedGameObject(SceneObject* obj);

  void Update() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  PointerEventData& Pointer(int id);
  RaycastResult Hit(Vector2 position) const;
  void ProcessEnterExit(PointerEventData& p, SceneObject* newEnter);
  void ProcessMoveAndDrag(PointerEventData& p);
  void Release(PointerEventData& p, bool allowClick);
  void ReadInput();

  std::map<int, PointerEventData> pointers_;
  Ref<SceneObject> selected_;
  std::vector<int> touchesDown_;
  bool mouseKnown_ = false;
  Vector2 lastMouse_;
  mutable std::vector<RaycastResult> scratch_;
};

}  // namespace engine
