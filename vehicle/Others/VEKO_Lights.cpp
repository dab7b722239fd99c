/*
 * Keeps the list of the car's lamps and updates the switches and blink timer that each lamp reads
 * in its own Update. Lamps enter through RegisterLight or a full rebuild by GetAllLights, and the
 * group getters filter that list by type into new vectors, skipping empty handles.
 */
#include "vehicle/Others/VEKO_Lights.h"

#include <algorithm>

#include "engine/core/Time.h"
#include "vehicle/Others/VEKO_Light.h"
#include "vehicle/Vehicle/VEKO_CarController.h"

CD_REGISTER(VEKO_Lights)

namespace {

template <class Pred>
std::vector<VEKO_Light*> Select(const std::vector<engine::Ref<VEKO_Light>>& lights, Pred pred) {
  std::vector<VEKO_Light*> out;
  for (const auto& ref : lights)
    if (VEKO_Light* l = ref.get(); l && pred(l->lightType)) out.push_back(l);
  return out;
}

using T = VEKO_Light::LightType;

}  // namespace

void VEKO_Lights::RegisterLight(VEKO_Light* newLight) {
  if (!newLight) return;
  if (std::any_of(lights.begin(), lights.end(), [&](const engine::Ref<VEKO_Light>& l) { return l.get() == newLight; }))
    return;
  lights.emplace_back(newLight);
  // Brake lamps read this flag to decide whether they must double as tail lights. GetAllLights
  // does not touch it.
  if (newLight->lightType == T::Taillight) tailLightFound = true;
}

void VEKO_Lights::GetAllLights() {
  lights.clear();
  for (VEKO_Light* l : sceneObject().GetComponentsInChildren<VEKO_Light>(true)) lights.emplace_back(l);
}

std::vector<VEKO_Light*> VEKO_Lights::Headlights() const {
  return Select(lights, [](T t) { return t == T::Headlight_LowBeam || t == T::Headlight_HighBeam; });
}
// Tail lights count as brake lights in this group.
std::vector<VEKO_Light*> VEKO_Lights::Brakelights() const {
  return Select(lights, [](T t) { return t == T::Brakelight || t == T::Taillight; });
}
std::vector<VEKO_Light*> VEKO_Lights::Reverselights() const {
  return Select(lights, [](T t) { return t == T::Reverselight; });
}
std::vector<VEKO_Light*> VEKO_Lights::Indicatorlights() const {
  return Select(lights, [](T t) { return t == T::IndicatorLeftLight || t == T::IndicatorRightLight; });
}

void VEKO_Lights::Update() {
  VEKO_CarController* car = CarController();
  // Seven handles a car every frame for lamps that hardly ever go: swept only after something in the car did.
  const uint64_t stamp = car ? car->sceneObject().subtreeChangeCount() : ~uint64_t{0};
  // Without a car there is no stamp to compare, so the list is swept on every call.
  if (!car || stamp != sweptAt_) {
    std::erase_if(lights, [](const engine::Ref<VEKO_Light>& l) { return !l; });
    sweptAt_ = stamp;
  }
  if (car) {
    brakeLights = car->brakeInput_V >= 0.1f;
    reverseLights = car->reversingNow;
  }
  if (indicatorsLeft || indicatorsRight || indicatorsAll) {
    indicatorTimer += engine::Time::deltaTime();
    // The overshoot is dropped, not carried over: 0.99 plus a 0.02 s frame gives 1.01 and restarts
    // at 0.
    if (indicatorTimer >= 1) indicatorTimer = 0;
  } else {
    // Holding the timer at 0 makes the indicators start in their lit half when switched on.
    indicatorTimer = 0;
  }
}
