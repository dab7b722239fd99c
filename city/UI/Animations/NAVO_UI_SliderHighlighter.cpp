/*
 * Moves a band across the button in a routine that Update starts when the pointer flags allow it.
 * The band is hidden before and after a sweep, and enabling or disabling the component resets
 * everything.
 */
#include "city/UI/Animations/NAVO_UI_SliderHighlighter.h"

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"

CD_REGISTER(NAVO_UI_SliderHighlighter)

void NAVO_UI_SliderHighlighter::Awake() {
  if (!slider) {
    engine::Log::ErrorText("Image is not selected on this component named " + sceneObject().name() + "!");
    SetEnabled(false);
    return;
  }
  defaultPosition = slider->sceneObject().transform().localPosition();
}

void NAVO_UI_SliderHighlighter::ResetSweep() {
  // A sweep stopped halfway never reaches its own end, so animating has to be cleared here or no
  // later sweep could start.
  highlighting = animating = animatedOnce = false;
  if (engine::Image* band = slider.get()) band->sceneObject().SetActive(false);
}

void NAVO_UI_SliderHighlighter::OnDisable() {
  StopAllRoutines();
  ResetSweep();
}

void NAVO_UI_SliderHighlighter::Update() {
  // If the pointer leaves and returns during a sweep, the next one waits until the running one has
  // ended.
  if (!animating && highlighting && !animatedOnce) StartRoutine(Highlight());
}

engine::Routine NAVO_UI_SliderHighlighter::Highlight() {
  animating = animatedOnce = true;
  engine::Ref<engine::Image> band = slider;
  if (!band) co_return;
  band->sceneObject().SetActive(true);
  // Each sweep starts 300 units left of the recorded position, not from where the last one ended.
  band->sceneObject().transform().SetLocalPosition(defaultPosition - engine::Vector3{300, 0, 0});
  // The sweep's length and speed both run on real time, so a paused game still finishes (and hides) it.
  float t = 1;
  while (t > 0) {
    t -= engine::Time::unscaledDeltaTime();
    if (!band) co_return;
    engine::Transform& tr = band->sceneObject().transform();
    // The step follows the band's own x axis, so a tilted band moves along its tilt; at 60
    // frames/s it is 75 units.
    tr.SetLocalPosition(tr.localPosition() +
                        tr.localRotation() * engine::Vector3{4500 * engine::Time::unscaledDeltaTime(), 0, 0});
    co_await engine::NextFrame();
  }
  if (band) band->sceneObject().SetActive(false);
  animating = false;
  co_await engine::NextFrame();
}
