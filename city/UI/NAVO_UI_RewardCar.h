#pragma once
// What the two reward-car panels share: the cars the player does not own, the draw of one of them, and
// handing the drawn car over as the new player car.
#include <memory>
#include <string>
#include <vector>

#include "engine/render/Sprite.h"
#include "engine/ui/Image.h"

class NAVO_UI_RewardCar {
 public:
  static constexpr const char* kGetCarPlacement = "4";

  // Catalogue indices of the cars not owned, in catalogue order.
  static std::vector<int> UnownedVehicles();
  // One of `cars` drawn uniformly; -1 when there is none.
  static int Draw(const std::vector<int>& cars);
  // The car's picture from the catalogue; none when the catalogue names none.
  static std::shared_ptr<engine::Sprite> Picture(int vehicleIndex);
  // Puts the car's picture on `image`; without a picture the image is not drawn (no blank box).
  static void ShowPicture(engine::Image* image, int vehicleIndex);
  // The car becomes owned, selected and the player's car at the last recorded pose; the old car goes.
  static void Give(int vehicleIndex);
  // After the panel went: the HUD's advert wait starts over and the task list counts the unlock.
  static void Finish();
  // Tells the task list of the layer above (reached by its type name) of one more car owned.
  static void CountUnlock();
};
