#pragma once
// Writes the package's credits into its text when shown.
#include "engine/ui/Text.h"
#include "vehicle/Base/VEKO_UIComponent.h"

class VEKO_UI_CreditsText : public VEKO_UIComponent {
 public:
  CD_COMPONENT(VEKO_UI_CreditsText, VEKO_UIComponent)
  engine::Ref<engine::Text> text;
  CD_FIELDS(text)
  void OnEnable() override;
};
