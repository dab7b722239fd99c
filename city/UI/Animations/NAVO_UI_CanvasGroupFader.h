#pragma once
// Fades its panel in from transparent each time the panel is shown, over about a second of real time.
#include "city/Base/ANAVO_Component.h"
#include "engine/core/Routine.h"
#include "engine/ui/CanvasGroup.h"

class NAVO_UI_CanvasGroupFader : public ANAVO_Component {
 public:
  CD_COMPONENT(NAVO_UI_CanvasGroupFader, ANAVO_Component)

  engine::Ref<engine::CanvasGroup> canvasGroup;  ///< on the same object, looked up when missing

  CD_FIELDS(canvasGroup)

  engine::Routine Fade();

  void OnEnable() override;
  void OnDisable() override;
};
