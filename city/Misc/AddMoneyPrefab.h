#pragma once
// Money pickups along the tutorial route: the player's car drives through one and collects 100, once.
#include "city/Base/ANAVO_Component.h"

namespace engine {
class Collider;
}

class AddMoneyPrefab : public ANAVO_Component {
 public:
  CD_COMPONENT(AddMoneyPrefab, ANAVO_Component)

  static constexpr int kMoney = 100;

  void OnTriggerEnter(engine::Collider& other) override;

  // Pays and removes the pickup when `other` belongs to the player's car and it was not collected yet.
  bool Collect(engine::Collider& other);
  bool Collectable(engine::Collider& other) const;

 private:
  bool collected_ = false;  // the removal waits for the frame's end; other colliders of the car may touch first
};

// The tutorial's numbered pickups, which also report the odd numbers collected during the tutorial.
class AddMoneyPrefabGuide : public AddMoneyPrefab {
 public:
  CD_COMPONENT(AddMoneyPrefabGuide, AddMoneyPrefab)

  int Id = 0;  ///< position along the tutorial route

  CD_FIELDS(Id)

  void OnTriggerEnter(engine::Collider& other) override;
};
