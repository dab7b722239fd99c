/*
 * Pointer events only set flags here; Update reads them and starts the sweep, so an event never
 * touches the band itself.
 */
#pragma once
// A highlight band that sweeps once across a button each time the pointer comes over it.
#include "city/Base/ANAVO_Component.h"
#include "engine/core/Routine.h"
#include "engine/ui/EventHandlers.h"
#include "engine/ui/Image.h"

class NAVO_UI_SliderHighlighter : public ANAVO_Component,
                                  public engine::IPointerEnterHandler,
                                  public engine::IPointerExitHandler {
 public:
  CD_COMPONENT(NAVO_UI_SliderHighlighter, ANAVO_Component)

  engine::Ref<engine::Image> slider;  ///< the band
  // The band's resting place, recorded in Awake.
  engine::Vector3 defaultPosition;
  // In order: the pointer is over the button, a sweep is running, this visit has already had its
  // sweep.
  bool highlighting = false, animating = false, animatedOnce = false;

  CD_FIELDS(slider)

  engine::Routine Highlight();

  void OnPointerEnter(engine::PointerEventData&) override { highlighting = true; }
  // Leaving allows a new sweep for the next visit but does not cut short a running one.
  void OnPointerExit(engine::PointerEventData&) override { highlighting = false, animatedOnce = false; }

  void Awake() override;
  void OnEnable() override { ResetSweep(); }
  void OnDisable() override;
  void Update() override;

 private:
  void ResetSweep();
};
