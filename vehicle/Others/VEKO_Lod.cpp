#include "vehicle/Others/VEKO_Lod.h"

CD_REGISTER(VEKO_Lod)

void VEKO_Lod::Reload() {
  currentLODLevel = lastLODLevel = 0;
  ApplyLevel(0);
}

void VEKO_Lod::ApplyLevel(int level) {
  if (level != 0) return;
  for (auto& part : switchedOff_)
    if (VEKO_Component* p = part.get()) p->SetEnabled(true);
  switchedOff_.clear();
}
