#pragma once
// A free car for one advert: offered by the HUD from time to time and by the car markers of the city. The
// game stands still while it is open.
#include <vector>

#include "city/Base/ANAVO_Component.h"
#include "engine/ui/Image.h"

class MarkerRewardCarPanel : public ANAVO_Component {
 public:
  CD_COMPONENT(MarkerRewardCarPanel, ANAVO_Component)

  engine::Ref<engine::Image> CarImage;  ///< the offered car's picture

  CD_FIELDS(CarImage)

  int rewardVehicleIndex = -1;
  std::vector<int> unownedVehicles;

  void OnClickGetCar();
  void OnClickClose();

  CD_METHODS(OnClickGetCar, OnClickClose)

  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;
};
