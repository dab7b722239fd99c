#pragma once
// Follows a path of numbered nodes: a smoothed steering output, laps and lap times, and a put-back onto the
// last node reached when it strays too far. Whatever drives the vehicle reads the outputs.
#include "engine/core/Component.h"
#include "engine/core/Transform.h"

class AIVehicle : public engine::Component {
 public:
  CD_COMPONENT(AIVehicle, engine::Component)

  static constexpr float kMaxSteerAngle = 65;  ///< degrees
  static constexpr float kFullLockAngle = 60;  ///< degrees that give a steering of 1
  static constexpr float kStrayFactor = 5;     ///< of nextNodeDistance beyond which the vehicle is put back
  static constexpr float kPutBackHeight = 1;   ///< m above the node

  float carRestTime = 5;
  float forwardSpeed = 1;
  float steerSpeed = 1;        ///< steering response, 0..3
  float nextNodeDistance = 5;  ///< m at which the next node counts as reached
  engine::Ref<engine::Transform> frontPoint;
  engine::Ref<engine::Transform> currentNode;
  engine::Ref<engine::Transform> nextNode;
  engine::Ref<engine::Transform> wrongNode;
  int currentLap = 0;
  float playerCurrentTime = 0;  ///< s of the running lap
  float playerBestTime = 0;     ///< s; 0 = no lap yet
  float playerLastTime = 0;     ///< s
  float AIAccel = 0;
  float AISteer = 0;  ///< about -1.08..1.08
  bool AIBrake = false;

  CD_FIELDS(carRestTime, forwardSpeed, steerSpeed, nextNodeDistance, frontPoint, currentNode, nextNode, wrongNode,
            currentLap, playerCurrentTime, playerBestTime, playerLastTime, AIAccel, AISteer, AIBrake)

  void AICarControl();

  void Start() override;
  void Update() override;

 private:
  bool advanceNode_ = true;
  bool lapCounted_ = false;
};
