/*
 * Decides each frame whether the mission arrow is visible, aims it at the current mission's target
 * and pulls it closer as the lens widens. Update reads the player and mission from the gameplay
 * manager, reached through the scene manager. The camera and the arrow are looked up on first need
 * and then kept in references.
 */
#include "city/Cameras/NAVO_Camera.h"

#include "city/Base/ANAVO_Mission.h"
#include "city/Base/NAVO_TemplateCopy.h"
#include "city/Managers/NAVO_GameplayManager.h"
#include "city/Managers/NAVO_SceneManager.h"
#include "city/Misc/NAVO_ArrowIndicator.h"
#include "city/Player/NAVO_Player.h"
#include "city/Settings/NAVO_Settings.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/math/Mathf.h"
#include "engine/render/Camera.h"
#include "vehicle/Camera/VEKO_Camera.h"
#include "vehicle/Vehicle/VEKO_CarController.h"

CD_REGISTER(NAVO_Camera)

namespace {
// Compared with a squared length, so a target within 0.00001 of the world origin counts as not set
// and shows no arrow.
constexpr float kZeroSqr = 1e-10f;
// The chase camera widens from 40 to 60 degrees with speed; the arrow comes up to 1 m closer over that range.
constexpr float kNarrowFov = 40, kFovSpan = 20;
}  // namespace

VEKO_Camera* NAVO_Camera::VEKOCamera() {
  if (!vekoCamera) vekoCamera.Reset(GetComponent<VEKO_Camera>());
  return vekoCamera.get();
}

NAVO_ArrowIndicator* NAVO_Camera::ArrowIndicator() {
  if (arrowIndicator) return arrowIndicator.get();
  NAVO_Settings* s = NAVO_Settings::Instance();
  if (!s) return nullptr;
  engine::Camera* cam = sceneObject().GetComponentInChildren<engine::Camera>(true);
  engine::SceneObject& parent = cam ? cam->sceneObject() : sceneObject();
  NAVO_ArrowIndicator* arrow = NAVO_CopyTemplate<NAVO_ArrowIndicator>(s->arrowForPlayer, parent);
  if (!arrow) return nullptr;
  // The cache is filled only after a successful copy, so a failed attempt is repeated at the next
  // call.
  arrow->root.Reset(&parent.transform());
  arrowIndicator.Reset(arrow);
  return arrow;
}

void NAVO_Camera::Update() {
  NAVO_Settings* s = NAVO_Settings::Instance();
  if (!s || !s->showArrowIndicator) return;
  NAVO_SceneManager* sm = SceneManager();
  if (!sm) return;
  NAVO_GameplayManager* gm = sm->GameplayManager();
  NAVO_Player* player = gm ? gm->player.get() : nullptr;
  if (!player) {
    // Goes through the cached reference and not ArrowIndicator(), which would create an arrow just
    // to hide it.
    if (arrowIndicator) arrowIndicator->sceneObject().SetActive(false);
    return;
  }
  VEKO_CarController* car = player->CarController();
  ANAVO_Mission* mission = gm->currentMission.get();
  const bool show = car && car->canControl && player->OnMission() && mission &&
                    mission->missionTargetPosition.sqrMagnitude() >= kZeroSqr;
  // Asked for only when it would be shown, so a scene without missions never makes one.
  NAVO_ArrowIndicator* arrow = show ? ArrowIndicator() : arrowIndicator.get();
  if (!arrow) return;
  arrow->sceneObject().SetActive(show);
  if (!show) {
    arrow->CleanTarget();
    return;
  }
  arrow->SetTarget(mission->missionTargetPosition);
  // A field of view of 50 gives (50 - 40) / 20 = 0.5, so the arrow comes 0.5 m closer; 70 is
  // clamped to 1 m. Without a chase camera the narrow value applies and the offset is zero.
  const float fov = VEKOCamera() ? VEKOCamera()->targetFieldOfView : kNarrowFov;
  arrow->extraOffset = {0, 0, -engine::Mathf::Clamp01((fov - kNarrowFov) / kFovSpan)};
}
