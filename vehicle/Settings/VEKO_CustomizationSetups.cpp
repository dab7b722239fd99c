/*
 * Registers the set-up name record and hands it out through a static cache passed to LoadRecord.
 */
#include "vehicle/Settings/VEKO_CustomizationSetups.h"

#include "vehicle/Settings/VEKO_SettingsRecord.h"

CD_REGISTER(VEKO_CustomizationSetups)

VEKO_CustomizationSetups* VEKO_CustomizationSetups::Instance() {
  static std::shared_ptr<VEKO_CustomizationSetups> cache;
  return veko_detail::LoadRecord(cache);
}
