#pragma once
// A screen area whose drags orbit the chase camera.
#include "engine/ui/EventHandlers.h"
#include "vehicle/Base/VEKO_UIComponent.h"

class VEKO_UI_Drag : public VEKO_UIComponent, public engine::IDragHandler, public engine::IEndDragHandler {
 public:
  CD_COMPONENT(VEKO_UI_Drag, VEKO_UIComponent)
  void OnDrag(engine::PointerEventData& eventData) override;
  void OnEndDrag(engine::PointerEventData& eventData) override;
};
