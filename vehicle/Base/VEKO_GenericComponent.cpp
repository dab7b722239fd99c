/*
 * Looks up the shared settings, scene manager and ground table when each is first asked for and
 * keeps what it finds, asking again on the next call after a null result.
 */
#include "vehicle/Base/VEKO_GenericComponent.h"

#include "vehicle/Manager/VEKO_SceneManager.h"
#include "vehicle/Settings/VEKO_GroundMaterials.h"
#include "vehicle/Settings/VEKO_Settings.h"

CD_REGISTER(VEKO_GenericComponent)

VEKO_Settings* VEKO_GenericComponent::VEKOSettings() {
  if (!settings_) settings_ = VEKO_Settings::Instance();
  return settings_;
}

VEKO_SceneManager* VEKO_GenericComponent::VEKSceneManager() {
  if (!sceneManager_) sceneManager_.Reset(VEKO_SceneManager::Instance());
  return sceneManager_.get();
}

VEKO_GroundMaterials* VEKO_GenericComponent::VEKOGroundMaterials() {
  if (!groundMaterials_) groundMaterials_ = VEKO_GroundMaterials::Instance();
  return groundMaterials_;
}
