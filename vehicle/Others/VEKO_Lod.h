#pragma once
// The level-of-detail part: switches vehicle parts off with distance; level 0 keeps every part on.
#include <vector>

#include "vehicle/Base/VEKO_Component.h"

class VEKO_Lod : public VEKO_Component {
 public:
  CD_COMPONENT(VEKO_Lod, VEKO_Component)

  int currentLODLevel = 0;
  int lastLODLevel = 0;

  void Reload();
  // Level 0 switches back on every part a higher level switched off.
  void ApplyLevel(int level);

 private:
  std::vector<engine::Ref<VEKO_Component>> switchedOff_;
};
