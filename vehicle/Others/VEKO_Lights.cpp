#include "vehicle/Others/VEKO_Lights.h"

#include <algorithm>

#include "engine/core/Time.h"
#include "vehicle/Others/VEKO_Light.h"

CD_REGISTER(VEKO_Lights)

void VEKO_Lights::RegisterLight(VEKO_Light* light) {
  if (!light) return;
  if (std::any_of(lights.begin(), lights.end(), [&](const engine::Ref<VEKO_Light>& l) { return l.get() == light; }))
    return;
  lights.emplace_back(light);
  if (light->lightType == VEKO_Light::LightType::HeadLight_HighBeam) highBeamLightFound = true;
  if (light->lightType == VEKO_Light::LightType::TailLight) tailLightFound = true;
}

void VEKO_Lights::Update() {
  indicatorTimer += engine::Time::deltaTime();
  if (indicatorTimer >= 1) indicatorTimer = 0;
}
