#pragma once
// A map marker that offers one mission: driving the player car into it opens the offer and slows time.
#include "city/Base/ANAVO_Component.h"
#include "city/Base/ANAVO_Mission.h"
#include "engine/core/Transform.h"

class NAVO_Marker : public ANAVO_Component {
 public:
  CD_COMPONENT(NAVO_Marker, ANAVO_Component)

  static constexpr float kOfferTimeScale = 0.1f;

  engine::Ref<ANAVO_Mission> connectedMission;
  engine::Ref<engine::Transform> UI;  ///< the floating sign, turned to the camera

  CD_FIELDS(connectedMission, UI)

  void OnTriggerEnter(engine::Collider& other) override;
  void Update() override;
};
