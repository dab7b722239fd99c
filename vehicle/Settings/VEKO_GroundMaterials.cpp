/*
 * Registers the ground-friction table type and hands out its record through one static cache.
 */
#include "vehicle/Settings/VEKO_GroundMaterials.h"

#include "vehicle/Settings/VEKO_SettingsRecord.h"

CD_REGISTER(VEKO_GroundMaterials)

VEKO_GroundMaterials* VEKO_GroundMaterials::Instance() {
  static std::shared_ptr<VEKO_GroundMaterials> cache;
  return veko_detail::LoadRecord(cache);
}
