#pragma once
// The car's customization part: keeps the loadout and stores it as JSON text in the key-value store.
#include <memory>
#include <string>

#include "vehicle/Base/VEKO_Component.h"
#include "vehicle/Customization/VEKO_CustomizationLoadout.h"

class VEKO_Customizer : public VEKO_Component {
 public:
  CD_COMPONENT(VEKO_Customizer, VEKO_Component)

  std::string saveFileName;  ///< key-value store key of the loadout

  CD_FIELDS(saveFileName)

  // Never null: an empty loadout is made when there is none.
  VEKO_CustomizationLoadout* GetLoadout();
  void Save();
  void Load();
  using VEKO_Component::Initialize;
  // Applies the loadout through the car's upgrade managers.
  void Initialize();
  void Reload() {}

 private:
  std::unique_ptr<VEKO_CustomizationLoadout> loadout_;
};
