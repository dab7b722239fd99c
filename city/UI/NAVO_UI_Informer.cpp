/*
 * Shows a short message and hides it when its timer runs out. Info sets the text and restarts the
 * 5 seconds; Update counts down and switches the visible part on or off to match.
 */
#include "city/UI/NAVO_UI_Informer.h"

#include "engine/core/World.h"

CD_REGISTER(NAVO_UI_Informer)

NAVO_UI_Informer* NAVO_UI_Informer::Instance() {
  static engine::Ref<NAVO_UI_Informer> cache;
  // An empty cache is looked up again on the next call, so an informer that appears later is still
  // found.
  if (!cache)
    if (engine::World* w = engine::World::CurrentOrNull()) cache.Reset(w->FindObjectOfType<NAVO_UI_Informer>());
  return cache.get();
}

void NAVO_UI_Informer::Info(const std::string& info) {
  displayTimer = 5;
  text = info;
  if (engine::Text* t = infoText.get()) t->text = info;
  if (engine::Animator* a = animator.get()) a->Play(0, -1, 0);
}

void NAVO_UI_Informer::Show(const std::string& info) {
  if (NAVO_UI_Informer* i = Instance()) i->Info(info);
}

void NAVO_UI_Informer::Update() {
  engine::SceneObject* c = content.get();
  if (displayTimer > 0) {
    displayTimer -= engine::Time::deltaTime();
    if (c && !c->activeSelf()) c->SetActive(true);
    return;
  }
  displayTimer = 0;
  text.clear();
  if (c && c->activeSelf()) c->SetActive(false);
}
