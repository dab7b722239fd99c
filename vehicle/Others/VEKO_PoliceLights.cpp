#include "vehicle/Others/VEKO_PoliceLights.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Time.h"

CD_REGISTER(VEKO_PoliceLights)

namespace {

void Fade(std::vector<engine::Ref<engine::Light>>& lamps, float target, float k) {
  for (auto& ref : lamps)
    if (engine::Light* l = ref.get()) l->intensity += (target - l->intensity) * k;
}

}  // namespace

void VEKO_PoliceLights::Update() { Strobe(engine::Time::time(), engine::Time::deltaTime()); }

void VEKO_PoliceLights::Strobe(double time, float dt) {
  float k = std::clamp(dt * 50, 0.0f, 1.0f);
  switch (sirenMode) {
    case SirenMode::Off:
      Fade(redLights, 0, k);
      Fade(blueLights, 0, k);
      break;
    case SirenMode::On: {
      auto s = static_cast<long long>(time);
      auto phase = static_cast<long long>(time * 20) % 3;
      if (s % 2 == 0 && phase == 0) {
        Fade(redLights, 1, k);
      } else {
        Fade(redLights, 0, k);
        Fade(blueLights, phase == 0 ? 1.0f : 0.0f, k);
      }
      break;
    }
  }
}
