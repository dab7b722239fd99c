/*
 * Asks the price tag on the buy button whether a choice is paid for, and marks the button as
 * selected after the part is fitted.
 */
#include "vehicle/UI/VEKO_UI_ChoiceButton.h"

#include "engine/core/Log.h"
#include "vehicle/UI/VEKO_UI_PlayerCustomizer.h"

CD_REGISTER(VEKO_UI_ChoiceButton)

IVEKO_PurchaseTag* VEKO_UI_ChoiceButton::PriceTag() {
  IVEKO_PurchaseTag* tag = veko_ui::FindOn<IVEKO_PurchaseTag>(buyButton.get());
  if (!tag)
    engine::Log::Warning("{}: the buy button carries no price tag; the choice is only previewed.",
                         sceneObject().name());
  return tag;
}

bool VEKO_UI_ChoiceButton::IsPay() {
  IVEKO_PurchaseTag* tag = PriceTag();
  return tag && tag->CheckPurchase();
}

void VEKO_UI_ChoiceButton::AfterFit() {
  // Looks the tag up directly, not through PriceTag, so a missing tag doesn't log the warning
  // again.
  if (IVEKO_PurchaseTag* tag = veko_ui::FindOn<IVEKO_PurchaseTag>(buyButton.get())) tag->CheckOnclickPurchase();
  MarkSelected();
}

void VEKO_UI_ChoiceButton::MarkSelected() {
  // The size check guards index 1, the selected look.
  if (engine::Image* bg = Bg.get(); bg && Bgs.size() > 1) bg->sprite = Bgs[1];
  if (engine::SceneObject* s = selectObj.get()) s->SetActive(true);
}
