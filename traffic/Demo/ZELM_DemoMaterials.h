#pragma once
// Materials the traffic demo scene offers.
#include <memory>
#include <vector>

#include "engine/core/Assets.h"
#include "engine/render/AssetField.h"
#include "engine/render/Material.h"

class ZELM_DemoMaterials : public engine::Asset {
 public:
  CD_TYPE(ZELM_DemoMaterials, engine::Asset)

  std::vector<std::shared_ptr<engine::Material>> demoMaterials;
  CD_FIELDS(demoMaterials)

  // Loaded once by type name; nullptr while the record is missing, looked for again on the next call.
  static ZELM_DemoMaterials* Instance();
};
