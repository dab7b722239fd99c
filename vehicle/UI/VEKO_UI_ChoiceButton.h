#pragma once
// The look shared by the paint, wheel and spoiler choice buttons, and their paid-or-preview decision through
// the shop's price tag on `buyButton`.
#include <memory>
#include <vector>

#include "engine/core/SceneObject.h"
#include "engine/render/AssetField.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Image.h"
#include "vehicle/Base/IVEKO_PurchaseTag.h"
#include "vehicle/Base/VEKO_UIComponent.h"

class VEKO_UI_ChoiceButton : public VEKO_UIComponent {
 public:
  CD_COMPONENT(VEKO_UI_ChoiceButton, VEKO_UIComponent)

  engine::Ref<engine::SceneObject> lockObj;          ///< lock mark, owned by the refit screen
  engine::Ref<engine::Image> Bg;                     ///< background image
  std::vector<std::shared_ptr<engine::Sprite>> Bgs;  ///< [0] normal, [1] selected
  engine::Ref<engine::SceneObject> selectObj;        ///< selection mark
  engine::Ref<engine::SceneObject> buyButton;        ///< carries the price tag

  CD_FIELDS(lockObj, Bg, Bgs, selectObj, buyButton)

 protected:
  IVEKO_PurchaseTag* PriceTag();
  // Ownership as the price tag reads it now; a button without a price tag only previews.
  bool IsPay();
  void AfterFit();
  void MarkSelected();
};
