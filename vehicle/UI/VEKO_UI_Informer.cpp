/*
 * Texts raised on the informer event reach Display, which shows the group and restarts a countdown
 * that Update runs down before hiding the group again. The event subscription lasts from OnEnable
 * to OnDisable.
 */
#include "vehicle/UI/VEKO_UI_Informer.h"

#include "engine/anim/Animator.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "vehicle/Event/VEKO_Events.h"

CD_REGISTER(VEKO_UI_Informer)

engine::Ref<VEKO_UI_Informer>& VEKO_UI_Informer::instance() {
  static engine::Ref<VEKO_UI_Informer> cache;
  return cache;
}

VEKO_UI_Informer* VEKO_UI_Informer::Instance() {
  // The scene is searched only while the cached reference is empty; without a world or an informer
  // the result is null.
  if (!instance()) {
    engine::World* w = engine::World::CurrentOrNull();
    instance().Reset(w ? w->FindObjectOfType<VEKO_UI_Informer>() : nullptr);
  }
  return instance().get();
}

void VEKO_UI_Informer::OnEnable() {
  // The handler captures a Ref and tests it before use, so it does not rely on a raw pointer to
  // this component.
  engine::Ref<VEKO_UI_Informer> self(this);
  subscription_ = VEKO_Events::OnVEKOUIInformer.Subscribe([self](const std::string& text) {
    if (auto* i = self.get()) i->Display(text);
  });
}

void VEKO_UI_Informer::OnDisable() {
  VEKO_Events::OnVEKOUIInformer.Unsubscribe(subscription_);
  subscription_ = 0;
}

void VEKO_UI_Informer::Display(const std::string& textToDisplay) {
  engine::Text* text = informerText.get();
  engine::CanvasGroup* group = cGroup.get();
  if (!text || !group) return;
  // The countdown is reset and not extended: a text arriving with 1 second left of 3 gets 3
  // seconds, not 4.
  remainingTime = timer;
  if (!group->sceneObject().activeSelf()) group->sceneObject().SetActive(true);
  if (auto* anim = text->GetComponent<engine::Animator>()) anim->Play(0, -1, 0);
  text->text = textToDisplay;
}

void VEKO_UI_Informer::Update() {
  remainingTime -= engine::Time::deltaTime();
  if (remainingTime > 0) return;
  // Stops the countdown at zero, as it would otherwise sink further on each idle update.
  remainingTime = 0;
  if (engine::CanvasGroup* group = cGroup.get(); group && group->sceneObject().activeSelf())
    group->sceneObject().SetActive(false);
}
