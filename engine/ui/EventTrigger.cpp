#include "engine/ui/EventTrigger.h"

namespace engine {

EventTrigger::Entry& EventTrigger::AddEntry(EventTriggerType type, std::function<void(PointerEventData)> fn) {
  triggers.emplace_back();
  Entry& e = triggers.back();
  e.eventID = type;
  if (fn) e.callback.AddListener(std::move(fn));
  return e;
}

void EventTrigger::Run(EventTriggerType type, PointerEventData& e) {
  // By index: a listener may append entries.
  for (size_t i = 0; i < triggers.size(); ++i)
    if (triggers[i].eventID == type) {
      auto callback = triggers[i].callback;  // shares listeners; safe if the list grows meanwhile
      callback.Invoke(e);
    }
}

}  // namespace engine

CD_REGISTER(engine::EventTrigger)
