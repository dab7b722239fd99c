/*
 * Writes this button's slot into the decal choices it finds, so their next click uses it.
 */
#include "vehicle/UI/VEKO_UI_DecalSetLocation.h"

#include "engine/core/World.h"
#include "vehicle/UI/VEKO_UI_Decal.h"

CD_REGISTER(VEKO_UI_DecalSetLocation)

void VEKO_UI_DecalSetLocation::Upgrade() {
  for (VEKO_UI_Decal* d : world().FindObjectsOfType<VEKO_UI_Decal>(true)) d->SetLocation(location);
}
