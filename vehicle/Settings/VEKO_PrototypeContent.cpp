/*
 * Registers the prototype car list type and hands out its record through one static cache.
 */
#include "vehicle/Settings/VEKO_PrototypeContent.h"

#include "vehicle/Settings/VEKO_SettingsRecord.h"

CD_REGISTER(VEKO_PrototypeContent)

VEKO_PrototypeContent* VEKO_PrototypeContent::Instance() {
  static std::shared_ptr<VEKO_PrototypeContent> cache;
  return veko_detail::LoadRecord(cache);
}
