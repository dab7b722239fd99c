/*
 * Registers the type; the static cache shares ownership of the record behind the returned pointer.
 */
#include "traffic/Base/ZELM_VehicleTypes.h"

#include "traffic/Base/ZELM_Record.h"

CD_REGISTER(ZELM_VehicleTypes)

ZELM_VehicleTypes* ZELM_VehicleTypes::Instance() {
  static std::shared_ptr<ZELM_VehicleTypes> cache;
  return zelm_detail::LoadRecord(cache);
}
