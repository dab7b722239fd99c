/*
 * Plans a straight line from the object to its destination and derives the wanted velocity from
 * it.
 */
#include "vehicle/AI/VEKO_NavAgent.h"

#include <cmath>

#include "engine/core/Transform.h"

CD_REGISTER(VEKO_NavAgent)

using engine::Vector3;

void VEKO_NavAgent::SetDestination(Vector3 point) {
  // A point with a NaN or infinite coordinate is ignored, leaving the previous destination in
  // force.
  if (!std::isfinite(point.x) || !std::isfinite(point.y) || !std::isfinite(point.z)) return;
  destination_ = point;
  hasDestination_ = true;
}

std::vector<Vector3> VEKO_NavAgent::corners() const {
  if (!hasDestination_) return {};
  return {transform().position(), destination_};
}

Vector3 VEKO_NavAgent::desiredVelocity() const {
  if (!hasDestination_) return Vector3::zero();
  const Vector3 to = destination_ - transform().position();
  const float length = to.magnitude();
  // Stopping here also keeps the division below away from a zero length.
  if (length < kArrivedDistance) return Vector3::zero();
  return to * (speed / length);
}
