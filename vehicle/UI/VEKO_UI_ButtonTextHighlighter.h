/*
 * Declares a component that finds its own text and animator in Awake and takes its highlight state
 * from pointer enter and exit events.
 */
#pragma once
// Tints a button's text while the pointer is over it.
#include "engine/anim/Animator.h"
#include "engine/ui/EventHandlers.h"
#include "engine/ui/Text.h"
#include "vehicle/Base/VEKO_UIComponent.h"

class VEKO_UI_ButtonTextHighlighter : public VEKO_UIComponent,
                                      public engine::IPointerEnterHandler,
                                      public engine::IPointerExitHandler {
 public:
  CD_COMPONENT(VEKO_UI_ButtonTextHighlighter, VEKO_UIComponent)

  engine::Ref<engine::Text> text;
  engine::Ref<engine::Animator> animator;
  // Replaced in Awake by the text's own colour; white remains only when no text was found.
  engine::Color defaultTextColor = engine::Color::white();
  engine::Color targetTextColor{0, 0, 0, 1};
  float speed = 10;
  bool highlighted = false;

  CD_FIELDS(targetTextColor, speed)

  void OnPointerEnter(engine::PointerEventData& eventData) override;
  void OnPointerExit(engine::PointerEventData& eventData) override;

  void Awake() override;
  // Settling at both ends keeps a button that was disabled under the pointer from coming back
  // tinted.
  void OnEnable() override { Settle(); }
  void OnDisable() override { Settle(); }
  void Update() override;

 private:
  void Settle();
};
