#pragma once
// A text that takes its highlight colour while the pointer is over it.
#include "city/Base/ANAVO_Component.h"
#include "engine/ui/EventHandlers.h"
#include "engine/ui/Text.h"

class NAVO_UI_TextHighlighter : public ANAVO_Component,
                                public engine::IPointerEnterHandler,
                                public engine::IPointerExitHandler {
 public:
  CD_COMPONENT(NAVO_UI_TextHighlighter, ANAVO_Component)

  engine::Ref<engine::Text> text;
  engine::Color defaultColor{1, 1, 1, 1};
  engine::Color highlightColor{0, 0, 0, 1};
  bool highlighting = false;

  CD_FIELDS(text, defaultColor, highlightColor)

  void OnPointerEnter(engine::PointerEventData&) override { highlighting = true; }
  void OnPointerExit(engine::PointerEventData&) override { highlighting = false; }

  void Awake() override;
  void OnEnable() override { ShowDefault(); }
  void OnDisable() override { ShowDefault(); }
  void Update() override;
  // Design time: the first text below, with both colours taken from it.
  void Reset() override;

 private:
  void ShowDefault();
};
