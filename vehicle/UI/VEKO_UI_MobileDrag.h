#pragma once
// The showroom's drag area: every pointer drag turns the showroom camera.
#include "engine/ui/EventHandlers.h"
#include "vehicle/Base/VEKO_UIComponent.h"

class VEKO_ShowroomCamera;

class VEKO_UI_MobileDrag : public VEKO_UIComponent, public engine::IDragHandler, public engine::IEndDragHandler {
 public:
  CD_COMPONENT(VEKO_UI_MobileDrag, VEKO_UIComponent)
  void Awake() override;
  void OnDrag(engine::PointerEventData& eventData) override;
  void OnEndDrag(engine::PointerEventData&) override {}

 private:
  engine::Ref<VEKO_ShowroomCamera> showroomCamera_;
};
