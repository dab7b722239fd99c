/*
 * A component that implements the pointer handler interfaces and forwards each call, tagged with
 * its type, to Run. Run goes through the entries in order and invokes the callbacks whose type
 * matches, so behaviour can be attached without writing a component class.
 */
#pragma once
// Routes pointer events of its object to data-wired or code-added listeners, one entry per event type.
#include <functional>
#include <vector>

#include "engine/core/SceneEvent.h"
#include "engine/ui/EventHandlers.h"

namespace engine {

// The order must match the name list at the end of this header, which is positional.
enum class EventTriggerType {
  PointerEnter,
  PointerExit,
  PointerDown,
  PointerUp,
  PointerClick,
  PointerMove,
  BeginDrag,
  Drag,
  EndDrag,
  Scroll
};

// Because it implements these interfaces whatever its entries are, an enabled trigger counts as a
// handler for all of them. With only a PointerClick entry it still ends the upward search for a
// scroll handler, so an object above it gets no OnScroll.
class EventTrigger : public Component,
                     public IPointerEnterHandler,
                     public IPointerExitHandler,
                     public IPointerDownHandler,
                     public IPointerUpHandler,
                     public IPointerClickHandler,
                     public IPointerMoveHandler,
                     public IBeginDragHandler,
                     public IDragHandler,
                     public IEndDragHandler,
                     public IScrollHandler {
 public:
  CD_COMPONENT(EventTrigger, Component)
  struct Entry {
    EventTriggerType eventID = EventTriggerType::PointerClick;
    SceneEvent<PointerEventData> callback;
    CD_PLAIN_FIELDS(eventID, callback)
  };
  // Several entries may share a type, and all of them run. The reference AddEntry returns is good
  // only until this vector next grows.
  std::vector<Entry> triggers;
  CD_FIELDS(triggers)

  EventTrigger() { SetReceivesUpdates(false); }

  // Appends an entry with one run-time listener.
  Entry& AddEntry(EventTriggerType type, std::function<void(PointerEventData)> fn);

  void OnPointerEnter(PointerEventData& e) override { Run(EventTriggerType::PointerEnter, e); }
  void OnPointerExit(PointerEventData& e) override { Run(EventTriggerType::PointerExit, e); }
  void OnPointerDown(PointerEventData& e) override { Run(EventTriggerType::PointerDown, e); }
  void OnPointerUp(PointerEventData& e) override { Run(EventTriggerType::PointerUp, e); }
  void OnPointerClick(PointerEventData& e) override { Run(EventTriggerType::PointerClick, e); }
  void OnPointerMove(PointerEventData& e) override { Run(EventTriggerType::PointerMove, e); }
  void OnBeginDrag(PointerEventData& e) override { Run(EventTriggerType::BeginDrag, e); }
  void OnDrag(PointerEventData& e) override { Run(EventTriggerType::Drag, e); }
  void OnEndDrag(PointerEventData& e) override { Run(EventTriggerType::EndDrag, e); }
  void OnScroll(PointerEventData& e) override { Run(EventTriggerType::Scroll, e); }

 private:
  void Run(EventTriggerType type, PointerEventData& e);
};

}  // namespace engine

CD_ENUM_NAMES(engine::EventTriggerType, "PointerEnter", "PointerExit", "PointerDown", "PointerUp", "PointerClick",
              "PointerMove", "BeginDrag", "Drag", "EndDrag", "Scroll")
