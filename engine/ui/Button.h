#pragma once
// A selectable that raises onClick when clicked while interactable.
#include "engine/core/SceneEvent.h"
#include "engine/ui/Selectable.h"

namespace engine {

class Button : public Selectable, public IPointerClickHandler {
 public:
  CD_COMPONENT(Button, Selectable)
  SceneEvent<> onClick;
  CD_FIELDS(onClick)

  Button() = default;
  void OnPointerClick(PointerEventData& e) override;
  // Clicks from code (keyboard submit, tools): the same checks as a pointer click.
  void Press();
};

}  // namespace engine
