/*
 * Declares the joystick, whose two-axis value is written by the drag and release handlers and read
 * by other code through the two input accessors.
 */
#pragma once
// An on-screen joystick: a two-axis value inside the unit circle from a finger dragged around its centre.
#include "engine/ui/EventHandlers.h"
#include "engine/ui/RectTransform.h"
#include "vehicle/Base/VEKO_UIComponent.h"

class VEKO_UI_Joystick : public VEKO_UIComponent,
                         public engine::IDragHandler,
                         public engine::IPointerUpHandler,
                         public engine::IPointerDownHandler {
 public:
  CD_COMPONENT(VEKO_UI_Joystick, VEKO_UIComponent)

  engine::Ref<engine::RectTransform> backgroundSprite;
  engine::Ref<engine::RectTransform> handleSprite;
  engine::Vector2 inputVector;           ///< inside the unit circle
  engine::Vector2 centerScreenPosition;  ///< screen pixels

  CD_FIELDS(backgroundSprite, handleSprite)

  float inputHorizontal() const { return inputVector.x; }
  float inputVertical() const { return inputVector.y; }

  virtual void OnDrag(engine::PointerEventData& eventData) override;
  virtual void OnPointerUp(engine::PointerEventData& eventData) override;
  // A press alone changes nothing; the value moves only once a drag arrives.
  virtual void OnPointerDown(engine::PointerEventData& eventData) override;

  void Start() override;
  // Centring on both enable and disable means a drag cut short by switching the joystick off
  // leaves no input held.
  void OnEnable() override { Release(); }
  void OnDisable() override { Release(); }

 private:
  void Release();
  // Limits the missing-width warning to one per joystick, since OnDrag can run many times in one
  // gesture.
  bool warnedRadius_ = false;
};
