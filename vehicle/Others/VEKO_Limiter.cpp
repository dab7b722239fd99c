/*
 * Compares the car's speed with the current gear's limit each frame and passes the result to the
 * engine through cutFuel. Reset builds the table from the gearbox, so entries share its gear
 * indices.
 */
#include "vehicle/Others/VEKO_Limiter.h"

#include <cmath>

#include "engine/core/Log.h"
#include "vehicle/Vehicle/VEKO_CarController.h"
#include "vehicle/Vehicle/VEKO_Engine.h"
#include "vehicle/Vehicle/VEKO_Gearbox.h"

CD_REGISTER(VEKO_Limiter)

void VEKO_Limiter::Reset() {
  VEKO_CarController* car = GetComponentInParent<VEKO_CarController>(true);
  VEKO_Gearbox* gearbox = car ? car->GetComponentInChildren<VEKO_Gearbox>(true) : nullptr;
  if (!gearbox) {
    engine::Log::ErrorText(
        "Gearbox couldn't found in your vehicle. VEKO_Limiter needs it to limit the speed per gear.");
    SetEnabled(false);
    return;
  }
  // Replaces the whole table, so limits entered earlier are lost.
  limitSpeedAtGear.assign(gearbox->gearRatios.size(), 999.0f);
}

void VEKO_Limiter::Update() {
  VEKO_CarController* car = CarController();
  if (!car) return;
  VEKO_Gearbox* gearbox = car->Gearbox();
  VEKO_Engine* eng = car->Engine();
  if (!gearbox || !eng) return;
  int gear = gearbox->currentGear;
  // A gear without an entry in the table is not limited.
  if (gear < 0 || gear >= static_cast<int>(limitSpeedAtGear.size())) {
    limitingNow = false;
    return;
  }
  float limit = limitSpeedAtGear[static_cast<size_t>(gear)];
  // The absolute value makes the limit hold in reverse too: with a limit of 50, -51 cuts the fuel
  // while exactly 50 does not.
  limitingNow = std::fabs(car->speed) > limit;
  eng->cutFuel = limitingNow;
}
