#pragma once
// How a body's weight is shared among its wheels.
#include <span>

#include "engine/math/Vector.h"

namespace engine {

// Writes each wheel's share of `mass` (kg) to `shares`, so that the shares add up to `mass` and balance
// about the centre of mass `com` on the ground plane (x and z of the body frame, where `wheels` are given
// too). Shares are never negative; where the wheels cannot balance the centre of mass (all on one line, all
// on one spot) the nearest balance along the directions they do span is used. Any number of wheels; no
// allocation. Non-finite input gives equal shares; a mass that is not above 0 gives zeros.
void ComputeSprungMasses(float mass, Vector3 com, std::span<const Vector3> wheels, std::span<float> shares);

}  // namespace engine
