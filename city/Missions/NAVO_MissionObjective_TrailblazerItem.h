#pragma once
// One cone of a cone run: a kinematic trigger while standing, thrown off the car when the player hits it.
#include <string>

#include "city/Base/ANAVO_Component.h"
#include "engine/physics/Collider.h"
#include "engine/physics/RigidBody.h"

class NAVO_MissionObjective_TrailblazerItem : public ANAVO_Component {
 public:
  CD_COMPONENT(NAVO_MissionObjective_TrailblazerItem, ANAVO_Component)

  static constexpr int kMoneyPerHit = 100;
  static constexpr float kLift = 3;   ///< N·s of the upward impulse
  static constexpr float kThrow = 2;  ///< N·s per metre between car and cone

  std::string collisionClip;  ///< audio clip asset name
  bool collided = false;
  engine::Ref<engine::RigidBody> rigidBody;
  engine::Ref<engine::Collider> itemCollider;
  bool addSeconds = true;
  int seconds = 1;
  int moneyCount = 0;  ///< the stored count of rewarded cone hits after this cone's last hit

  CD_FIELDS(collisionClip, addSeconds, seconds)

  void Restart();
  void Collide(engine::Transform& playerTransform);
  static void AddMoneyCount(int& count, const std::string& storeKey, const std::string& eventPrefix);

  void OnEnable() override;
  void OnTriggerEnter(engine::Collider& other) override;

 private:
  void FindParts();
};
