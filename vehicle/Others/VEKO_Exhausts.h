#pragma once
// The exhaust add-on: lists the car's exhaust pipes; the sound part reads the first one's pops.
#include <vector>

#include "vehicle/Base/VEKO_Component.h"

class VEKO_Exhaust;

class VEKO_Exhausts : public VEKO_Component {
 public:
  CD_COMPONENT(VEKO_Exhausts, VEKO_Component)

  std::vector<engine::Ref<VEKO_Exhaust>> _exhausts;  ///< the list last collected

  // Every exhaust below the car, collected afresh on each read (inactive ones included, hierarchy order).
  const std::vector<engine::Ref<VEKO_Exhaust>>& Exhaust();
  // Every exhaust below this add-on's own object.
  void GetAllExhausts();
};
