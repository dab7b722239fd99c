#pragma once
// A decal slot button: points every decal choice of the scene at its slot.
#include "vehicle/Base/VEKO_UIComponent.h"

class VEKO_UI_DecalSetLocation : public VEKO_UIComponent {
 public:
  CD_COMPONENT(VEKO_UI_DecalSetLocation, VEKO_UIComponent)
  int location = 0;
  CD_FIELDS(location)
  void Upgrade();
  void SetLocation(int newLocation) { location = newLocation; }
  CD_METHODS(Upgrade, SetLocation)
};
