#pragma once
// Base of upgrade and refit components: reaches the car's loadout through its customizer.
#include "vehicle/Base/VEKO_Component.h"

class VEKO_CustomizationLoadout;
class VEKO_Customizer;

class VEKO_UpgradeComponent : public VEKO_Component {
 public:
  CD_COMPONENT(VEKO_UpgradeComponent, VEKO_Component)

  // The car's loadout; nullptr (with an error line) when the car has no customizer.
  VEKO_CustomizationLoadout* Loadout();
  void Save();
  void Load();
  void Refresh(engine::Component* component);

 private:
  VEKO_Customizer* CustomizerOrError();
};
