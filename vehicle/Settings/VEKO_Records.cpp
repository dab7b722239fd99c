/*
 * Registers the recorded-clip store and hands it out through one static cache.
 */
#include "vehicle/Settings/VEKO_Records.h"

#include "vehicle/Settings/VEKO_SettingsRecord.h"

CD_REGISTER(VEKO_Records)

VEKO_Records* VEKO_Records::Instance() {
  static std::shared_ptr<VEKO_Records> cache;
  return veko_detail::LoadRecord(cache);
}
