#pragma once
// Customization manager of the body paint: recolours the car through its painters and remembers the
// stock colours to paint it back.
#include <vector>

#include "engine/math/Color.h"
#include "vehicle/Base/IVEKO_UpgradeComponent.h"
#include "vehicle/Base/VEKO_UpgradeComponent.h"

#include "vehicle/Upgrades/VEKO_VehicleUpgrade_Paint.h"

class VEKO_VehicleUpgrade_PaintManager : public VEKO_UpgradeComponent, public IVEKO_UpgradeComponent {
 public:
  CD_COMPONENT(VEKO_VehicleUpgrade_PaintManager, VEKO_UpgradeComponent)

  std::vector<engine::Ref<VEKO_VehicleUpgrade_Paint>> paints;  ///< the painters of this car
  engine::Color color{1, 1, 1, 1};                             ///< the colour last applied
  std::vector<engine::Color> defaultColors;                    ///< stock colour per painter with a material

  CD_FIELDS(paints)

  // The part's own registration serves both interfaces.
  void Initialize(VEKO_CarController* car) override { VEKO_UpgradeComponent::Initialize(car); }
  void Initialize();
  // Paints the body; with `IsPay` the colour is also recorded (and saved with the customizer's autoSave).
  void Paint(engine::Color newColor, bool IsPay);
  void PaintWithoutSave(engine::Color newColor);
  void Restore();
  void GetAllPainters();

 private:
  void PaintAll(engine::Color newColor);
};
