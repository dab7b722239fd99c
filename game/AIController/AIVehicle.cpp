#include "game/AIController/AIVehicle.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/math/Mathf.h"
#include "engine/physics/RigidBody.h"
#include "game/AIController/AIControl.h"
#include "game/AIController/AINode.h"

CD_REGISTER(AIVehicle)

using engine::Vector3;

void AIVehicle::Start() {
  currentNode = nextNode;
  currentLap = 0;
}

void AIVehicle::Update() {
  playerCurrentTime += engine::Time::deltaTime();
  AICarControl();
}

void AIVehicle::AICarControl() {
  // Laps: counted once as the first node is reached, armed again only once the vehicle has moved on from it
  // (re-arming on "current node is not the start" would count the same pass every other frame).
  if (AIControl* control = AIControl::manage()) {
    engine::Transform* first = control->firstAINode.get();
    if (first && first == wrongNode.get()) {
      if (!lapCounted_) {
        ++currentLap;
        playerLastTime = playerCurrentTime;
        if (playerBestTime == 0 || playerBestTime > playerCurrentTime) playerBestTime = playerCurrentTime;
        playerCurrentTime = 0;
        lapCounted_ = true;
      }
    } else if (control->startPoint.get() != currentNode.get()) {
      lapCounted_ = false;
    }
  }

  engine::Transform* front = frontPoint.get();
  const Vector3 here = front ? front->position() : transform().position();
  if (engine::Transform* next = nextNode.get()) {
    const float d = Vector3::Distance(here, next->position());
    if (d < nextNodeDistance && next != currentNode.get()) {
      currentNode.Reset(next);
      wrongNode.Reset(next);
      advanceNode_ = true;
    }
    // Strayed: back onto the last node reached; before any node is reached there is nowhere to go back to.
    if (d > kStrayFactor * nextNodeDistance)
      if (engine::Transform* back = wrongNode.get()) {
        if (engine::RigidBody* body = GetComponent<engine::RigidBody>()) body->Sleep();
        transform().SetPositionAndRotation(back->position() + Vector3{0, kPutBackHeight, 0}, back->rotation());
        currentNode.Reset(back);
      }
  }

  if (engine::Transform* cur = currentNode.get())
    if (AINode* node = cur->sceneObject().GetComponent<AINode>(); node && advanceNode_) {
      nextNode = node->nextNode;
      advanceNode_ = false;
    }

  if (engine::Transform* next = nextNode.get()) {
    const Vector3 local = transform().InverseTransformPoint(next->position());
    const float angle =
        std::clamp(std::atan2(local.x, local.z) * engine::Mathf::Rad2Deg, -kMaxSteerAngle, kMaxSteerAngle);
    const float t = engine::Mathf::Clamp01(steerSpeed / 3);
    const float s = 3 * t * t - 2 * t * t * t;
    AISteer = angle / kFullLockAngle * s + AISteer * (1 - s);
  }
}
