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
// The error both the car and the garage marker write without a gameplay manager.
void LogNoGameplayManager();

}  // namespace navo_marker
