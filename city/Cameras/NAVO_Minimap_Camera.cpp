/*
 * Finds the engine camera beside it on first request and keeps the reference.
 */
#include "city/Cameras/NAVO_Minimap_Camera.h"

#include "engine/render/Camera.h"

CD_REGISTER(NAVO_Minimap_Camera)

engine::Camera* NAVO_Minimap_Camera::Cam() {
  if (!cameraCache) cameraCache.Reset(GetComponent<engine::Camera>());
  return cameraCache.get();
}
