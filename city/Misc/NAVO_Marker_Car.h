#pragma once
// A marker that offers the player a free car: entering it opens the free-car offer panel.
#include "engine/core/Component.h"
#include "engine/core/Transform.h"

class NAVO_Player;

class NAVO_Marker_Car : public engine::Component {
 public:
  CD_COMPONENT(NAVO_Marker_Car, engine::Component)

  engine::Ref<NAVO_Player> enteredPlayer;
  engine::Ref<engine::Transform> UI;

  CD_FIELDS(UI)

  void OnTriggerEnter(engine::Collider& other) override;
  void Update() override;
};
