/*
 * Registers the demo material record, hands it out through a static cache and resolves default
 * shader names lazily.
 */
#include "vehicle/Settings/VEKO_DemoMaterials.h"

#include "vehicle/Settings/VEKO_SettingsRecord.h"

CD_REGISTER(VEKO_DemoMaterials)

VEKO_DemoMaterials* VEKO_DemoMaterials::Instance() {
  static std::shared_ptr<VEKO_DemoMaterials> cache;
  return veko_detail::LoadRecord(cache);
}

// A stored name wins over the material's; with neither, the result is empty and the next call
// tries again.
const std::string& VEKO_DemoMaterials::MaterialStructure::DefaultShader() {
  if (defaultShader.empty() && material) defaultShader = material->shader;
  return defaultShader;
}
