/*
 * Matches an entering collider to the player's car by walking up to its NAVO_Player and comparing
 * scene objects with the gameplay manager's player.
 */
#include "city/Misc/NAVO_MarkerSign.h"

#include "city/Managers/NAVO_GameplayManager.h"
#include "city/Player/NAVO_Player.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/render/Camera.h"

namespace navo_marker {

NAVO_Player* PlayerOf(engine::Collider& other, NAVO_GameplayManager& gm) {
  NAVO_Player* p = other.GetComponentInParent<NAVO_Player>(true);
  if (!p || !gm.player || &p->sceneObject() != &gm.player->sceneObject()) return nullptr;
  return p;
}

void FaceCamera(engine::Transform* sign) {
  if (!sign) return;
  // Copying the rotation, rather than looking at the camera, keeps the sign parallel to the screen
  // even at its edges.
  if (engine::Camera* cam = engine::Camera::main()) sign->SetRotation(cam->transform().rotation());
}

bool PlayerEnters(engine::Collider& other, engine::Ref<NAVO_Player>& entered) {
  NAVO_GameplayManager* gm = NAVO_GameplayManager::Instance();
  if (!gm) {
    engine::Log::ErrorText(
        "NAVO_GameplayManager couldn't found, can't start the mission! Create NAVO_SceneManager and check the "
        "scene setup. Tools --> OVEX --> NAVO --> Create --> Scene Managers --> Gameplay --> NAVO Scene Manager.");
    return false;
  }
  if (!gm->player) return false;
  // Written before the verdict, so it may be null or another car when the result is false; the
  // early returns leave it unchanged. Callers must go by the return value.
  entered.Reset(other.GetComponentInParent<NAVO_Player>(true));
  return IsThePlayer(other, *gm);
}

}  // namespace navo_marker
