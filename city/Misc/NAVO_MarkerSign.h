#pragma once
// What the three marker kinds share: who may trigger them and how their sign faces the camera.
#include "engine/core/Component.h"

class NAVO_GameplayManager;
class NAVO_Player;

namespace navo_marker {

// The NAVO_Player of the entering collider's object or nearest ancestor; nullptr when it is not the player car.
NAVO_Player* PlayerOf(engine::Collider& other, NAVO_GameplayManager& gm);
inline bool IsThePlayer(engine::Collider& other, NAVO_GameplayManager& gm) { return PlayerOf(other, gm) != nullptr; }
// Copies the main camera's world rotation onto the sign.
void FaceCamera(engine::Transform* sign);
// The car and garage markers' trigger check: remembers the entering car's NAVO_Player in `entered` and
// says whether it is the player's car (logging the set-up error when there is no gameplay manager).
bool PlayerEnters(engine::Collider& other, engine::Ref<NAVO_Player>& entered);

}  // namespace navo_marker
