/*
 * Each update either advances a wrapping timer that decides which lamp group is lit or resets it,
 * then writes the intensity of both groups.
 */
#include "vehicle/Others/VEKO_PoliceLights.h"

#include <cmath>

#include "engine/core/Time.h"

CD_REGISTER(VEKO_PoliceLights)

void VEKO_PoliceLights::Update() {
  bool redLit = false, blueLit = false;
  if (sirenMode == SirenMode::On) {
    // At 0.6 s the remainder is 0.1, so red lights again.
    timer_ = std::fmod(timer_ + engine::Time::deltaTime(), kFlashPeriod);
    redLit = timer_ < kFlashPeriod / 2;
    blueLit = !redLit;
  } else {
    timer_ = 0;
  }
  for (const auto& l : redLights)
    if (engine::Light* light = l.get()) light->intensity = redLit ? intensity : 0;
  for (const auto& l : blueLights)
    if (engine::Light* light = l.get()) light->intensity = blueLit ? intensity : 0;
}
