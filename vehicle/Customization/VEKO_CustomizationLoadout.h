#pragma once
// A car's stored loadout: chosen paint, parts and wheels by index (-1 = none) and upgrade levels.
#include "engine/core/Serialization.h"
#include "vehicle/Base/IVEKO_LoadoutComponent.h"

class VEKO_CustomizationLoadout : public IVEKO_LoadoutComponent {
 public:
  int paint = -1, wheel = -1, spoiler = -1, siren = -1, decal = -1, neon = -1, customization = -1;
  int engineLevel = 0, handlingLevel = 0, brakeLevel = 0, speedLevel = 0, nosLevel = 0;

  CD_PLAIN_FIELDS(paint, wheel, spoiler, siren, decal, neon, customization, engineLevel, handlingLevel, brakeLevel,
                  speedLevel, nosLevel)

  // The upgrade and refit components that report here come with the customization issue.
  void UpdateLoadout(engine::Component*) override {}
};
