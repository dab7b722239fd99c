#pragma once
// The count both mission offers run before they accept on their own: one step a second of game time, each
// step shown on the offer's text, one count at a time per offer.
#include <functional>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Routine.h"
#include "engine/ui/Text.h"

class NAVO_Marker;

class NAVO_UI_OfferCountdown {
 public:
  static std::string StepText(int n) { return "AUTOMATICALLY ACCEPT QUEST IN " + std::to_string(n) + " SECONDS"; }

  // Starts the count of `steps` on `owner`; a count already running starts over. `onEnd` runs after the
  // last step.
  void Start(engine::Component& owner, int steps, engine::Ref<engine::Text> text, std::function<void()> onEnd);
  void Stop(engine::Component& owner);
  // The owner was switched off, which already ended its routines.
  void Forget() { handle_ = {}; }
  bool running() const { return static_cast<bool>(handle_); }

  // Accepting an offer: the panel goes and the marker's mission starts (which gives the game its speed back).
  static void Enter(NAVO_Marker* marker);

 private:
  engine::Routine Count(int steps, engine::Ref<engine::Text> text, std::function<void()> onEnd);
  engine::RoutineHandle handle_;
};
