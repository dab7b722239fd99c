#pragma once
// A button that puts every listed binding back to its default.
#include <vector>

#include "vehicle/Base/VEKO_UIComponent.h"
#include "vehicle/UI/VEKO_UI_RebindInput.h"

class VEKO_UI_RebindInputReset : public VEKO_UIComponent {
 public:
  CD_COMPONENT(VEKO_UI_RebindInputReset, VEKO_UIComponent)

  std::vector<engine::Ref<VEKO_UI_RebindInput>> rebindInputs;

  CD_FIELDS(rebindInputs)

  void OnClick();
  CD_METHODS(OnClick)
};
