/*
 * Fetches the scene's manager directory through the singleton accessor and keeps the reference.
 */
#include "city/Base/ANAVO_Component.h"

#include "city/Managers/NAVO_SceneManager.h"

NAVO_SceneManager* ANAVO_Component::SceneManager() {
  if (!sceneManagerCache) sceneManagerCache.Reset(NAVO_Singleton<NAVO_SceneManager>::Instance());
  return sceneManagerCache.get();
}
