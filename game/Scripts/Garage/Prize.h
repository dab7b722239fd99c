#pragma once
// One sector of the prize wheel: its draw weight. The object also carries the highlight image, a blink
// animator, the icon (child 0) and the label (child 1).
#include <string>

#include "engine/core/Component.h"

class Prize : public engine::Component {
 public:
  CD_COMPONENT(Prize, engine::Component)

  std::string Name;  ///< label for the scene author
  int Weight = 0;    ///< draw weight

  CD_FIELDS(Name, Weight)

  Prize() { SetReceivesUpdates(false); }
};
