/*
 * Passes drags to the active player camera and keeps its orbitHolding flag raised until the drag
 * ends. The camera is looked up for each event and not stored, so the active one at that moment is
 * used.
 */
#include "vehicle/UI/VEKO_UI_Drag.h"

#include "vehicle/Camera/VEKO_Camera.h"
#include "vehicle/Manager/VEKO_SceneManager.h"

CD_REGISTER(VEKO_UI_Drag)

void VEKO_UI_Drag::OnDrag(engine::PointerEventData& eventData) {
  VEKO_SceneManager* registry = VEKSceneManager();
  VEKO_Camera* cam = registry ? registry->activePlayerCamera.get() : nullptr;
  if (!cam) return;
  cam->OnDrag(eventData);
  cam->orbitHolding = true;
}

void VEKO_UI_Drag::OnEndDrag(engine::PointerEventData&) {
  VEKO_SceneManager* registry = VEKSceneManager();
  if (VEKO_Camera* cam = registry ? registry->activePlayerCamera.get() : nullptr) cam->orbitHolding = false;
}
