#pragma once
// What the garage screens (prize wheel, upgrade rows, refit panel) ask of the main menu hub. The hub sits in the
// framework and comes with the menu scene, so it fills these in while it lives; an empty entry means there is
// no hub and the step is skipped.
#include <functional>

namespace engine {
class SceneObject;
}

struct GarageMenuLink {
  static inline std::function<void()> showCarShopPanel;  ///< back to the car shop page
  static inline std::function<void()> resetAdInterval;   ///< restart the menu's timed-interstitial wait
  static inline std::function<engine::SceneObject*()> shopPanel;      ///< the hub's `ShopPanel` object
  static inline std::function<engine::SceneObject*()> carRefitPanel;  ///< the hub's `CarRefitPanel` object

  static void Clear() {
    showCarShopPanel = nullptr;
    resetAdInterval = nullptr;
    shopPanel = nullptr;
    carRefitPanel = nullptr;
  }
};
