/*
 * Registers the swappable-wheel list type and hands out its shared record through one static
 * cache.
 */
#include "vehicle/Settings/VEKO_ChangableWheels.h"

#include "vehicle/Settings/VEKO_SettingsRecord.h"

CD_REGISTER(VEKO_ChangableWheels)

VEKO_ChangableWheels* VEKO_ChangableWheels::Instance() {
  static std::shared_ptr<VEKO_ChangableWheels> cache;
  return veko_detail::LoadRecord(cache);
}
