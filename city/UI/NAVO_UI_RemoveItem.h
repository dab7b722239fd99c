#pragma once
// A button that takes its item's kind out of the showroom's cart and hides itself (the no-spoiler choice).
#include "city/Base/ANAVO_Component.h"
#include "city/Managers/NAVO_CartItem.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventHandlers.h"
#include "vehicle/Base/IVEKO_PurchaseTag.h"

class NAVO_UI_RemoveItem : public ANAVO_Component, public IVEKO_CartRemover, public engine::IPointerClickHandler {
 public:
  CD_COMPONENT(NAVO_UI_RemoveItem, ANAVO_Component)

  NAVO_CartItem item;
  engine::Ref<engine::Button> button;  ///< the button on the same object, looked up when missing

  CD_FIELDS(item, button)

  // Only while the button is shown and interactable.
  void OnClick() override;
  void OnPointerClick(engine::PointerEventData&) override { OnClick(); }

  CD_METHODS(OnClick)
};
