#pragma once
// The exhaust add-on: lists the car's exhaust pipes; the sound part reads the first one's pops.
#include <cstdint>
#include <vector>

#include "vehicle/Base/VEKO_Component.h"

class VEKO_Exhaust;

class VEKO_Exhausts : public VEKO_Component {
 public:
  CD_COMPONENT(VEKO_Exhausts, VEKO_Component)

  std::vector<engine::Ref<VEKO_Exhaust>> _exhausts;  ///< the list last collected

  // Every exhaust below the car (inactive ones included, hierarchy order), collected afresh once per frame:
  // the sound part reads it several times a frame, and a walk of the whole car each time showed in profiles.
  const std::vector<engine::Ref<VEKO_Exhaust>>& Exhaust();
  // Every exhaust below this add-on's own object.
  void GetAllExhausts();

 private:
  int64_t collectedInFrame_ = -1;
};
