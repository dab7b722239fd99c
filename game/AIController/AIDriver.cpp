/*
 * Drives a rigid body straight ahead and moves it to a neighbouring lane when a ray finds an
 * obstacle. Update lays the lane markers out ahead and then, unless a lane change is running,
 * casts the ray; a hit leads through ChooseLaneToChange to StartLaneChange or SlowDown.
 * FixedUpdate sets the forward velocity and pulls the body down when no ground is near. The two
 * are tied by isChangingLane_ and slowedDown_: MoveForward does nothing while either is set, so
 * the routine or the stop keeps control of the velocity.
 */
#include "game/AIController/AIDriver.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/math/Quaternion.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"

CD_REGISTER(AIDriver)

using engine::Vector3;

int AIDriver::ClampedLane(int index) const {
  const int count = static_cast<int>(laneMarkers.size());
  // The empty case comes first because std::clamp needs its upper bound not to be below the lower
  // one. With 3 markers, 5 becomes 2 and -1 becomes 0.
  return count == 0 ? 0 : std::clamp(index, 0, count - 1);
}

engine::Transform* AIDriver::Marker(int index) const {
  // Null stands both for an index out of range and for an empty marker reference, so callers need
  // a single check.
  if (index < 0 || index >= static_cast<int>(laneMarkers.size())) return nullptr;
  return laneMarkers[index].get();
}

void AIDriver::Start() {
  body_.Reset(GetComponent<engine::RigidBody>());
  if (engine::RigidBody* b = body_.get()) {
    b->mass = 1000;
    b->drag = 0.5f;
    b->angularDrag = 0.5f;
    // Physics does not turn the body; its heading changes only where LaneChangeRoutine sets the
    // rotation.
    b->constraints = engine::RigidBody::Constraints::FreezeRotation;
  }
  // A lane index beyond the markers (the default 2 with fewer than three lanes) means the last lane.
  currentLaneIndex_ = ClampedLane(currentLaneIndex_);
}

void AIDriver::Update() {
  // Markers move first, so that the lane spheres are tested at this frame's positions.
  UpdateLaneMarkers();
  if (!isChangingLane_) CheckForObstacles();
}

void AIDriver::FixedUpdate() {
  MoveForward();
  if (!IsGrounded()) {
    engine::Log::Info("Vehicle is not grounded!");
    PullToGround();
  }
}

void AIDriver::UpdateLaneMarkers() {
  engine::Transform* current = Marker(currentLaneIndex());
  if (!current) return;
  const Vector3 origin = current->position();
  const Vector3 ahead = transform().position() + transform().forward() * detectionDistance;
  std::vector<Vector3> offsets;
  offsets.reserve(laneMarkers.size());
  // Offsets are relative to the current lane's marker, which therefore lands exactly on the point
  // ahead. With markers at x = -3, 0, 3 and lane 2 current, they are -6, -3 and 0. An empty
  // reference still takes a slot to keep the indexes aligned.
  for (const auto& m : laneMarkers) offsets.push_back(m ? m->position() - origin : Vector3::zero());
  for (size_t i = 0; i < laneMarkers.size(); ++i)
    if (engine::Transform* m = laneMarkers[i].get()) m->SetPosition(ahead + offsets[i]);
}

void AIDriver::CheckForObstacles() {
  engine::RaycastHit hit;
  if (engine::Physics::Raycast(transform().position(), transform().forward(), hit, detectionDistance, obstacleLayer)) {
    ChooseLaneToChange(hit.collider ? &hit.collider->sceneObject() : nullptr);
  } else {
    // A clear ray ends the stop; the next FixedUpdate sets the speed again.
    slowedDown_ = false;
  }
}

bool AIDriver::IsLaneOccupied(const engine::Transform* marker) const {
  // A null marker counts as not occupied here, so ChooseLaneToChange tests for null itself.
  return marker && engine::Physics::CheckSphere(marker->position(), kLaneCheckRadius, obstacleLayer);
}

void AIDriver::ChooseLaneToChange(engine::SceneObject* obstacle) {
  if (laneMarkers.empty()) {
    SlowDown();
    return;
  }
  const int lane = currentLaneIndex();
  const int left = std::max(lane - 1, 0);
  const int right = std::min(lane + 1, static_cast<int>(laneMarkers.size()) - 1);
  engine::Transform* leftMarker = Marker(left);
  engine::Transform* rightMarker = Marker(right);
  const bool leftBusy = !leftMarker || IsLaneOccupied(leftMarker);
  const bool rightBusy = !rightMarker || IsLaneOccupied(rightMarker);
  int chosen = lane;
  if (!leftBusy && !rightBusy) {
    // With both sides free, the marker farther from the obstacle wins and a tie goes right.
    // Without an obstacle object the distances are taken from the vehicle itself.
    const Vector3 at = obstacle ? obstacle->transform().position() : transform().position();
    chosen =
        Vector3::Distance(leftMarker->position(), at) > Vector3::Distance(rightMarker->position(), at) ? left : right;
  } else if (leftBusy && !rightBusy) {
    chosen = right;
  } else if (!leftBusy && rightBusy) {
    chosen = left;
  } else {
    SlowDown();
    return;
  }
  StartLaneChange(chosen);
}

void AIDriver::StartLaneChange(int newLaneIndex) {
  const int from = currentLaneIndex();
  newLaneIndex = ClampedLane(newLaneIndex);
  if (newLaneIndex == from) return;
  engine::Transform* fromMarker = Marker(from);
  engine::Transform* toMarker = Marker(newLaneIndex);
  if (!fromMarker || !toMarker) return;
  // Set only after all the early returns: without a routine to clear it, this flag would keep both
  // the obstacle check and MoveForward switched off.
  isChangingLane_ = true;
  slowedDown_ = false;
  // The target lies detectionDistance ahead plus the gap between the two markers. From the origin
  // facing +z, with a distance of 5 and markers 3 apart along x, it is (3, 0, 5).
  laneChangeTarget_ = transform().position() + transform().forward() * detectionDistance +
                      (toMarker->position() - fromMarker->position());
  currentLaneIndex_ = newLaneIndex;
  if (laneChangeRoutine_) StopRoutine(laneChangeRoutine_);
  laneChangeRoutine_ = StartRoutine(LaneChangeRoutine());
}

engine::Routine AIDriver::LaneChangeRoutine() {
  const Vector3 start = transform().position();
  float elapsed = 0;
  while (elapsed < laneChangeDuration && Vector3::Distance(transform().position(), laneChangeTarget_) > 0.1f) {
    const float dt = engine::Time::deltaTime();
    // Each step is measured from the fixed start by elapsed time, so uneven frames do not add up
    // to an error: at speed 10, 0.1 s gives 1 m. MoveTowards does not go past the target.
    const Vector3 stepTo = Vector3::MoveTowards(start, laneChangeTarget_, speed * std::max(elapsed + dt, 0.0f));
    if (engine::RigidBody* b = body_.get()) b->MovePosition(stepTo);
    const Vector3 to = laneChangeTarget_ - transform().position();
    const float length = to.magnitude();
    // Almost on the target there is no usable direction, so the division and the turn are skipped.
    const Vector3 dir = length < 0.00001f ? Vector3::zero() : to / length;
    if (length >= 0.00001f)
      transform().SetRotation(
          engine::Quaternion::Slerp(transform().rotation(), engine::Quaternion::LookRotation(dir), 5 * dt));
    const float t = laneChangeDuration > 0 ? std::clamp(elapsed / laneChangeDuration, 0.0f, 1.0f) : 1.0f;
    // Rises linearly from the reduced speed to the full one: speed 10 with a multiplier of 0.5
    // gives 5 at the start and 7.5 halfway.
    const float v = speed * laneChangeSpeedMultiplier + (speed - speed * laneChangeSpeedMultiplier) * t;
    if (engine::RigidBody* b = body_.get()) b->SetVelocity(dir * v);
    elapsed += dt;
    co_await engine::NextFrame();
  }
  // The loop may end on time before the target is reached, so the vehicle is placed on it here.
  if (engine::RigidBody* b = body_.get()) {
    b->SetPosition(laneChangeTarget_);
    b->SetVelocity(transform().forward() * speed);
  } else {
    transform().SetPosition(laneChangeTarget_);
  }
  laneChangeRoutine_ = {};
  // Hands control back: Update looks for obstacles again and MoveForward sets the velocity.
  isChangingLane_ = false;
}

void AIDriver::SlowDown() {
  // Held until the way ahead clears; otherwise the next physics step would push it on again at once.
  slowedDown_ = true;
  if (engine::RigidBody* b = body_.get()) b->SetVelocity(Vector3::zero());
}

void AIDriver::MoveForward() {
  if (isChangingLane_ || slowedDown_) return;
  if (engine::RigidBody* b = body_.get()) b->SetVelocity(transform().forward() * speed);
}

bool AIDriver::IsGrounded() const {
  return engine::Physics::Raycast(transform().position(), Vector3::down(), groundCheckDistance, groundLayer);
}

// Looks twice as far down as IsGrounded. With a distance of 0.1, ground 0.15 below fails that
// check but is found here, and the vehicle is set 0.1 above it. With no ground in reach nothing
// changes.
void AIDriver::PullToGround() {
  engine::RaycastHit hit;
  if (!engine::Physics::Raycast(transform().position(), Vector3::down(), hit, groundCheckDistance * 2, groundLayer))
    return;
  const Vector3 p = hit.point + Vector3::up() * groundCheckDistance;
  if (engine::RigidBody* b = body_.get()) b->SetPosition(p);
  else
    transform().SetPosition(p);
}
