/*
 * Registers the demo car list type and hands out its record through one static cache.
 */
#include "vehicle/Settings/VEKO_DemoVehicles.h"

#include "vehicle/Settings/VEKO_SettingsRecord.h"

CD_REGISTER(VEKO_DemoVehicles)

VEKO_DemoVehicles* VEKO_DemoVehicles::Instance() {
  static std::shared_ptr<VEKO_DemoVehicles> cache;
  return veko_detail::LoadRecord(cache);
}
