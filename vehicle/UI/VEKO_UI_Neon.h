#pragma once
// A neon choice button.
#include <memory>

#include "engine/render/AssetField.h"
#include "engine/render/Material.h"
#include "vehicle/Base/VEKO_UIComponent.h"

class VEKO_UI_Neon : public VEKO_UIComponent {
 public:
  CD_COMPONENT(VEKO_UI_Neon, VEKO_UIComponent)
  std::shared_ptr<engine::Material> material;  ///< the neon light's material
  CD_FIELDS(material)
  void Upgrade();
  CD_METHODS(Upgrade)
};
