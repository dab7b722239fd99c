#pragma once
// A painter: recolours this car's own instances of one body material, never the shared material.
#include <memory>
#include <string>
#include <vector>

#include "engine/math/Color.h"
#include "engine/render/AssetField.h"
#include "engine/render/Material.h"
#include "vehicle/Base/VEKO_Component.h"

class VEKO_VehicleUpgrade_Paint : public VEKO_Component {
 public:
  CD_COMPONENT(VEKO_VehicleUpgrade_Paint, VEKO_Component)

  std::shared_ptr<engine::Material> paintMaterial;                         ///< the body material this painter recolours
  std::string id = "_DiffuseColor";                                        ///< colour property set on the instances
  std::vector<std::shared_ptr<engine::Material>> instancedPaintMaterials;  ///< gathered on first use

  CD_FIELDS(paintMaterial, id)

  void UpdatePaint(engine::Color newColor);
};
