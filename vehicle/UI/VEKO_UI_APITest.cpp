/*
 * Forwards the demo's button presses to VEKO for the car last spawned here. Until SpawnVEK has
 * succeeded, the other methods find no car and do nothing.
 */
#include "vehicle/UI/VEKO_UI_APITest.h"

#include "engine/render/Camera.h"
#include "vehicle/Interface/VEKO.h"
#include "vehicle/Vehicle/VEKO_CarController.h"

CD_REGISTER(VEKO_UI_APITest)

void VEKO_UI_APITest::SpawnVEK() {
  auto tmpl = engine::Assets::Template(spawnableVehicle);
  engine::Camera* main = engine::Camera::main();
  // The camera gives the spawn position and rotation, so without it, or without the template, the
  // earlier car stays the target.
  if (!tmpl || !main) return;
  spawnedVehicle.Reset(
      VEKO::SpawnVEK(*tmpl, main->transform().position(), main->transform().rotation(), false, false, false));
}

void VEKO_UI_APITest::SetCanControl(bool state) {
  if (VEKO_CarController* car = spawnedVehicle.get()) VEKO::SetControl(car, state);
}

void VEKO_UI_APITest::SetEngine(bool state) {
  if (VEKO_CarController* car = spawnedVehicle.get()) VEKO::SetEngine(car, state);
}

void VEKO_UI_APITest::Register(bool state) {
  VEKO_CarController* car = spawnedVehicle.get();
  if (!car) return;
  if (state) VEKO::RegisterPlayerVehicle(car, false);
  else
    VEKO::DeRegisterPlayerVehicle();
}
