#include "vehicle/AI/VEKO_AI.h"

#include "vehicle/Event/VEKO_Events.h"
#include "vehicle/Vehicle/VEKO_CarController.h"

CD_REGISTER(VEKO_AI)

void VEKO_AI::ReloadOnEnable() {
  VEKO_Component::ReloadOnEnable();
  if (VEKO_CarController* car = CarController()) VEKO_Events::Event_OnVEKOAISpawned(car);
}

void VEKO_AI::ReloadOnDisable() {
  VEKO_Component::ReloadOnDisable();
  if (VEKO_CarController* car = CarController()) VEKO_Events::Event_OnVEKOAIDestroyed(car);
}
