/*
 * Records the hierarchy's transforms and their scales on the first enable, then starts one Pop
 * routine per element on each enable. OnDisable stops the routines and restores the recorded
 * scales.
 */
#include "city/UI/Animations/NAVO_UI_LayoutGroupElementPopper.h"

#include "city/UI/Animations/NAVO_UI_Ease.h"
#include "engine/core/SceneObject.h"

CD_REGISTER(NAVO_UI_LayoutGroupElementPopper)

void NAVO_UI_LayoutGroupElementPopper::OnEnable() {
  if (!initialized) {
    // The list is taken once, so elements added to the hierarchy later are not popped.
    initialized = true;
    elements.clear();
    for (engine::Transform* t : sceneObject().GetComponentsInChildren<engine::Transform>(false))
      elements.emplace_back(t);
    defaultScales.assign(elements.size(), engine::Vector3{});
    for (size_t i = 0; i < elements.size(); ++i) {
      engine::Transform* e = elements[i].get();
      if (!e) continue;  // an element removed since
      if (navo_ui::IsZero(defaultScales[i])) defaultScales[i] = e->localScale();
      StartRoutine(Pop(elements[i], static_cast<float>(i), defaultScales[i]));
    }
    return;
  }
  for (size_t i = 0; i < elements.size(); ++i) {
    engine::Transform* e = elements[i].get();
    if (!e) continue;
    e->SetLocalScale(defaultScales[i]);
    StartRoutine(Pop(elements[i], static_cast<float>(i), defaultScales[i]));
  }
}

void NAVO_UI_LayoutGroupElementPopper::OnDisable() {
  StopAllRoutines();
  if (!initialized) return;
  // A stopped Pop leaves its element at some scale in between, and the next one grows from
  // whatever scale it finds.
  for (size_t i = 0; i < elements.size(); ++i)
    if (engine::Transform* e = elements[i].get()) e->SetLocalScale(defaultScales[i]);
}

engine::Routine NAVO_UI_LayoutGroupElementPopper::Pop(engine::Ref<engine::Transform> element, float waitForSeconds,
                                                      engine::Vector3 scale) {
  // Element 3 waits 3 / 25 = 0.12 s; element 0 starts without a wait.
  if (waitForSeconds > 0) co_await engine::WaitForSeconds(waitForSeconds / 25.0);
  if (!element) co_return;
  element->SetLocalScale(element->localScale() * 1.1f);
  float t = 1.5f;
  while (t > 0) {
    // The duration counts game time while the easing uses unscaled time, so in a pause the scale
    // still settles but the routine lasts until the game resumes.
    t -= engine::Time::deltaTime();
    if (!element) co_return;
    element->SetLocalScale(navo_ui::Ease(element->localScale(), scale, 5));
    co_await engine::NextFrame();
  }
  if (element) element->SetLocalScale(scale);
}
