/*
 * Runs the count as a routine on the owner's component, with handle_ marking the one in progress.
 * Start cancels an earlier count first, and on an inactive owner it starts none, so onEnd is not
 * called.
 */
#include "city/UI/NAVO_UI_OfferCountdown.h"

#include "city/Managers/NAVO_GameplayManager.h"
#include "city/Misc/NAVO_Marker.h"

void NAVO_UI_OfferCountdown::Start(engine::Component& owner, int steps, engine::Ref<engine::Text> text,
                                   std::function<void()> onEnd) {
  Stop(owner);
  if (!owner.sceneObject().activeInHierarchy()) return;
  handle_ = owner.StartRoutine(Count(steps, std::move(text), std::move(onEnd)));
}

void NAVO_UI_OfferCountdown::Stop(engine::Component& owner) {
  if (handle_) owner.StopRoutine(handle_);
  handle_ = {};
}

engine::Routine NAVO_UI_OfferCountdown::Count(int steps, engine::Ref<engine::Text> text,
                                              std::function<void()> onEnd) {
  for (int n = steps; n >= 1; --n) {
    if (engine::Text* t = text.get()) t->text = StepText(n);
    co_await engine::WaitForSeconds(1);
  }
  // Cleared before the callback, so an onEnd that calls Stop does not try to stop the routine it
  // is running in.
  handle_ = {};
  if (onEnd) onEnd();
}

void NAVO_UI_OfferCountdown::Enter(NAVO_Marker* marker) {
  NAVO_GameplayManager* gm = NAVO_GameplayManager::Instance();
  if (marker && gm) gm->EnteredMarker(marker);
}
