/*
 * Keeps a table of holders with the time scale each asked for, and writes the lowest to the
 * engine. Holders are compared by address and never dereferenced, so one must let go before it is
 * destroyed or its entry stays in force.
 */
#include "city/UI/NAVO_UI_TimeHold.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "engine/core/Time.h"

namespace {

std::vector<std::pair<const void*, float>>& Table() {
  static std::vector<std::pair<const void*, float>> h;
  return h;
}

void Apply() {
  // Starting at 1 gives full speed for an empty table and caps larger requests: holds of 0.5 and 2
  // give 0.5.
  float scale = 1;
  for (const auto& [who, s] : Table()) scale = std::min(scale, s);
  engine::Time::SetTimeScale(scale);
}

}  // namespace

void NAVO_UI_TimeHold::Hold(const void* holder, float scale) {
  auto& h = Table();
  auto it = std::find_if(h.begin(), h.end(), [&](const auto& e) { return e.first == holder; });
  if (it != h.end()) it->second = scale;
  else
    h.emplace_back(holder, scale);
  Apply();
}

void NAVO_UI_TimeHold::Release(const void* holder) {
  auto& h = Table();
  auto it = std::find_if(h.begin(), h.end(), [&](const auto& e) { return e.first == holder; });
  if (it == h.end()) return;
  h.erase(it);
  Apply();
}

void NAVO_UI_TimeHold::Resume(const void* holder) {
  auto& h = Table();
  h.erase(std::remove_if(h.begin(), h.end(), [&](const auto& e) { return e.first == holder; }), h.end());
  // Applied even when nothing was removed, unlike Release, so a scale written elsewhere is
  // replaced too.
  Apply();
}

bool NAVO_UI_TimeHold::Holds(const void* holder) {
  const auto& h = Table();
  return std::any_of(h.begin(), h.end(), [&](const auto& e) { return e.first == holder; });
}
