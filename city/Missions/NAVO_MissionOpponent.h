#pragma once
// What the race and pursuit opponents share: set-up of their AI driver, damage from hard hits, bar and smoke.
#include "city/Base/ANAVO_Vehicle.h"

namespace engine {
class Collision;
}

namespace navo_opponent {

// Relative speed (m/s) below which a contact does no damage.
inline constexpr float kHarmlessSpeed = 5;

void Enable(ANAVO_Vehicle& vehicle);
void Disable(ANAVO_Vehicle& vehicle);
void Collide(ANAVO_Vehicle& vehicle, const engine::Collision& collision);
void Clamp(ANAVO_Vehicle& vehicle);

}  // namespace navo_opponent
