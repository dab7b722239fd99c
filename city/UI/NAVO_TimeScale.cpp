/*
 * Keeps one requested time scale per holder and writes the smallest to the engine clock. With the
 * clock at 1, A holding 0 and B holding 0.5 give 0; when A releases, 0.5 applies, and when B
 * releases, 1 returns.
 */
#include "city/UI/NAVO_TimeScale.h"

#include <algorithm>

#include "engine/core/Time.h"

float NAVO_TimeScale::base_ = 1;

std::map<const void*, float>& NAVO_TimeScale::holds() {
  static std::map<const void*, float> h;
  return h;
}

void NAVO_TimeScale::Hold(const void* holder, float scale) {
  // Taken for the first hold only: a later one would read a clock that is already slowed and bring
  // that back at the end.
  if (holds().empty()) base_ = engine::Time::timeScale();
  holds()[holder] = scale;
  Apply();
}

void NAVO_TimeScale::Hold(const void* holder, float scale, float base) {
  if (holds().empty()) base_ = base;
  holds()[holder] = scale;
  Apply();
}

void NAVO_TimeScale::Release(const void* holder) {
  // An unknown holder must not touch the clock, since panels release on both disable and destroy.
  if (holds().erase(holder) == 0) return;
  if (holds().empty()) {
    engine::Time::SetTimeScale(base_);
    return;
  }
  Apply();
}

void NAVO_TimeScale::Resume(const void* holder) {
  holds().erase(holder);
  Apply();
}

bool NAVO_TimeScale::Held(const void* holder) { return holds().count(holder) != 0; }
bool NAVO_TimeScale::AnyHeld() { return !holds().empty(); }
void NAVO_TimeScale::Clear() { holds().clear(); }

void NAVO_TimeScale::Apply() {
  // Starting from 1 means a hold above 1 has no effect, and no hold at all gives full speed.
  float s = 1;
  for (const auto& [who, scale] : holds()) s = std::min(s, scale);
  engine::Time::SetTimeScale(s);
}
