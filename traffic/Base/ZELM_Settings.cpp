/*
 * Registers the settings type; Instance loads again if the cached record was destroyed.
 */
#include "traffic/Base/ZELM_Settings.h"

#include "traffic/Base/ZELM_Record.h"

CD_REGISTER(ZELM_Settings)

ZELM_Settings* ZELM_Settings::Instance() {
  static std::shared_ptr<ZELM_Settings> cache;
  return zelm_detail::LoadRecord(cache);
}
