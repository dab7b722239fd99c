/*
 * Finds the showroom camera once in Awake and forwards drags to it; while there is none, drags
 * have no effect.
 */
#include "vehicle/UI/VEKO_UI_MobileDrag.h"

#include "engine/core/World.h"
#include "vehicle/Camera/VEKO_ShowroomCamera.h"

CD_REGISTER(VEKO_UI_MobileDrag)

void VEKO_UI_MobileDrag::Awake() { showroomCamera_.Reset(world().FindObjectOfType<VEKO_ShowroomCamera>(true)); }

void VEKO_UI_MobileDrag::OnDrag(engine::PointerEventData& eventData) {
  if (VEKO_ShowroomCamera* cam = showroomCamera_.get()) cam->OnDrag(eventData);
}
