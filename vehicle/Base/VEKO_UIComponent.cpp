/*
 * Gives interface widgets the shared settings and the scene manager, each fetched on first use.
 */
#include "vehicle/Base/VEKO_UIComponent.h"

#include "vehicle/Manager/VEKO_SceneManager.h"
#include "vehicle/Settings/VEKO_Settings.h"

CD_REGISTER(VEKO_UIComponent)

VEKO_Settings* VEKO_UIComponent::VEKOSettings() {
  if (!settings_) settings_ = VEKO_Settings::Instance();
  return settings_;
}

VEKO_SceneManager* VEKO_UIComponent::VEKSceneManager() {
  // The handle reads empty once the manager is destroyed, which fetches it again.
  if (!sceneManager_) sceneManager_.Reset(VEKO_SceneManager::Instance());
  return sceneManager_.get();
}
