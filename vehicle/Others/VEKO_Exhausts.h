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

  // Every exhaust below the car (inactive ones included, hierarchy order). Collected again only after some
  // hierarchy gained or lost a component or child: a walk of the whole car every frame showed in profiles.
  const std::vector<engine::Ref<VEKO_Exhaust>>& Exhaust();
  // Every exhaust below this add-on's own object.
  void GetAllExhausts();

 private:
  bool collected_ = false;
  uint64_t collectedAt_ = 0;  // structure change count of the last collection
};
