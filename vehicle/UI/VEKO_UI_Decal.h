#pragma once
// A decal choice button for the body slot in `location` (0 front, 1 back, 2 left, 3 right).
#include <memory>

#include "engine/render/AssetField.h"
#include "engine/render/Material.h"
#include "vehicle/Base/VEKO_UIComponent.h"

class VEKO_UI_Decal : public VEKO_UIComponent {
 public:
  CD_COMPONENT(VEKO_UI_Decal, VEKO_UIComponent)
  int location = 0;
  std::shared_ptr<engine::Material> material;
  CD_FIELDS(location, material)
  void Upgrade();
  void SetLocation(int newLocation) { location = newLocation; }
  CD_METHODS(Upgrade, SetLocation)
};
