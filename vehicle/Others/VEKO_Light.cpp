#include "vehicle/Others/VEKO_Light.h"

#include "engine/render/Light.h"

CD_REGISTER(VEKO_Light)

void VEKO_Light::Reload() {
  intensity = 0;
  flareBrightness = 0;
  if (auto* lamp = GetComponent<engine::Light>()) lamp->intensity = 0;
}
