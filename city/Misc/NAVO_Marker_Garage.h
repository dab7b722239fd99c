#pragma once
// A marker that pays 500 money for a rewarded advert, and sends a player who stays in the garage to the menu.
#include "city/Base/ANAVO_Component.h"
#include "engine/core/Transform.h"

class NAVO_Player;

class NAVO_Marker_Garage : public ANAVO_Component {
 public:
  CD_COMPONENT(NAVO_Marker_Garage, ANAVO_Component)

  static constexpr int kReward = 500;             ///< money per rewarded advert
  static constexpr const char* kPlacement = "3";  ///< rewarded advert placement
  static constexpr float kGarageSeconds = 3;

  engine::Ref<NAVO_Player> enteredPlayer;
  engine::Ref<engine::Transform> UI;

  CD_FIELDS(UI)

  // The shared reward handler: pays, tells the player and pushes the next interstitial back.
  static void OnGarageAdRewarded();

  void OnTriggerEnter(engine::Collider& other) override;
  void Update() override;
};
