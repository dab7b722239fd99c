/*
 * Waits for the end of the frame, then resolves the layer name; an unknown name logs a warning and
 * leaves the object's layer as it was.
 */
#include "traffic/Base/ZELM_SetLayer.h"

#include "engine/core/Layers.h"
#include "engine/core/Log.h"

CD_REGISTER(ZELM_SetLayer)

void ZELM_SetLayer::Start() { StartRoutine(SetLayer()); }

engine::Routine ZELM_SetLayer::SetLayer() {
  co_await engine::WaitForEndOfFrame();
  const int layer = engine::LayerMask::NameToLayer(layerName);
  if (layer < 0) {
    engine::Log::Warning("{}: no layer named \"{}\"", name(), layerName);
    co_return;
  }
  sceneObject().SetLayer(layer);
}
