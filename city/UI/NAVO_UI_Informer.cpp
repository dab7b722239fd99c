#include "city/UI/NAVO_UI_Informer.h"

#include "engine/core/World.h"

CD_REGISTER(NAVO_UI_Informer)

NAVO_UI_Informer* NAVO_UI_Informer::Instance() {
  static engine::Ref<NAVO_UI_Informer> cache;
  if (!cache)
    if (engine::World* w = engine::World::CurrentOrNull()) cache.Reset(w->FindObjectOfType<NAVO_UI_Informer>());
  return cache.get();
}

void NAVO_UI_Informer::Info(const std::string& info) {
  text = info;
  remainingTime = 5;
}

void NAVO_UI_Informer::Show(const std::string& info) {
  if (NAVO_UI_Informer* i = Instance()) i->Info(info);
}

void NAVO_UI_Informer::Update() {
  if (remainingTime <= 0) return;
  remainingTime -= engine::Time::deltaTime();
  if (remainingTime <= 0) {
    remainingTime = 0;
    text.clear();
  }
}
