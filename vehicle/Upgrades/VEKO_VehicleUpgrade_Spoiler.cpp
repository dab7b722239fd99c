/*
 * Paints one material slot of the spoiler's renderer.
 */
#include "vehicle/Upgrades/VEKO_VehicleUpgrade_Spoiler.h"

#include "engine/core/Log.h"

CD_REGISTER(VEKO_VehicleUpgrade_Spoiler)

void VEKO_VehicleUpgrade_Spoiler::UpdatePaint(engine::Color newColor) {
  // Tested before the renderer, so a spoiler that is not painted needs no renderer and logs no
  // error.
  if (index == -1) return;
  engine::MeshRenderer* r = bodyRenderer.get();
  if (!r) {
    engine::Log::ErrorText("Body renderer of this spoiler is not selected!");
    return;
  }
  if (auto m = r->MaterialInstance(index)) m->SetColor(id, newColor);
}

void VEKO_VehicleUpgrade_Spoiler::Reset() { bodyRenderer.Reset(GetComponentInChildren<engine::MeshRenderer>(true)); }
