#pragma once
// The menu's drag area: pointer drags over it turn the showroom camera through one shared input.
#include "city/Base/ANAVO_Component.h"
#include "engine/math/Vector.h"
#include "engine/ui/EventHandlers.h"

class NAVO_UI_Drag : public ANAVO_Component, public engine::IDragHandler {
 public:
  CD_COMPONENT(NAVO_UI_Drag, ANAVO_Component)

  // Drag since the orbit camera last read it: x follows the pointer, y against it (screen y is up).
  static engine::Vector2 dragInput;
  static void ResetInputs() { dragInput = engine::Vector2{}; }

  void OnDrag(engine::PointerEventData& eventData) override;
  void OnEnable() override { ResetInputs(); }
  void OnDisable() override { ResetInputs(); }
};
