/*
 * Adds pointer drags to one shared input at 0.02 per pixel: 50 pixels right adds 1 to x.
 */
#include "city/UI/NAVO_UI_Drag.h"

#include "engine/ui/PointerEventData.h"

CD_REGISTER(NAVO_UI_Drag)

engine::Vector2 NAVO_UI_Drag::dragInput;

void NAVO_UI_Drag::OnDrag(engine::PointerEventData& eventData) {
  constexpr float kPixelsToInput = 0.02f;
  dragInput.x += eventData.delta.x * kPixelsToInput;
  dragInput.y -= eventData.delta.y * kPixelsToInput;
}
