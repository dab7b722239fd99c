#pragma once
// The demo materials and their default shaders (no run-time reader).
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Assets.h"
#include "engine/render/AssetField.h"
#include "engine/render/Material.h"

class VEKO_DemoMaterials : public engine::Asset {
 public:
  CD_TYPE(VEKO_DemoMaterials, engine::Asset)

  struct MaterialStructure {
    std::shared_ptr<engine::Material> material;
    std::string defaultShader;
    CD_PLAIN_FIELDS(material, defaultShader)
    // Fills the shader name from the material on first read.
    const std::string& DefaultShader();
    void DefaultShader(std::string shader) { defaultShader = std::move(shader); }
  };

  int instanceId = 0;
  std::vector<MaterialStructure> demoMaterials;
  std::vector<std::shared_ptr<engine::Material>> vehicleBodyMaterials;
  std::vector<std::shared_ptr<engine::Material>> wheelBlurMaterials;

  CD_FIELDS(instanceId, demoMaterials, vehicleBodyMaterials, wheelBlurMaterials)

  static VEKO_DemoMaterials* Instance();
};
